/*
 * Tests the text report by writing into an OutputStream and comparing its buffered text with the
 * exact expected lines. A three-observer table, including a non-ASCII name, checks that columns
 * align by characters rather than bytes. Pair lines are checked for used, unreduced, faulted and
 * outlier pairs. Summary output is checked with finite and with NaN statistics. A table of cases
 * checks how long names are cut at and around MaxNameWidth, including across two-byte letters.
 * DisplayWidth is checked on its own with accented, CJK and empty text.
 */
#include "campaign/positions/text_report.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

// Three observers at one time; the numbers are chosen, not reduced.
ObservationTable Table() {
  ObservationTable table;
  // "Zürich" has 7 bytes but 6 characters, so its padding shows whether columns are measured by
  // characters.
  table.Observers = {"Zürich", "Cape Town", "Lima"};
  // Gives one row per observer, with row i belonging to observer i, so a pair's row indices double
  // as observer indices.
  for (std::size_t i = 0; i < 3; ++i) table.Rows.push_back({.Observer = i});
  return table;
}

std::string Text(const toolkit::OutputStream& out) { return out.Buffer; }

TEST(TextReportTest, PairLinesInColumns) {
  const ObservationTable table = Table();
  toolkit::OutputStream out;
  const PairLineLayout layout = MakePairLineLayout(table);
  // The names measure 6, 9 and 4 characters, all narrower than the 10-character heading.
  EXPECT_EQ(layout.NameWidth, 10u);  // the heading "observer 1" is the widest
  WritePairHeader(out, layout);
  // 0.875, 20.25, 8.75 and 23571.5 are exact: transit's rounding takes them
  // half away from zero.
  WritePairLine(out, layout, table, "05:00:00",
                {.Site1Row = 0,
                 .Site2Row = 1,
                 .Reduction = {.Delta = 1.2345L,
                               .W = 1.0L,
                               .Projected = 0.875L,
                               .Beta = 20.25L,
                               .SunParallax = 8.75L,
                               .AstronomicalUnit = 23571.5L}});
  // No reduction numbers are given, because a pair with this status shows its reason in their
  // place.
  WritePairLine(out, layout, table, "05:00:00",
                {.Site1Row = 1, .Site2Row = 2, .Status = PairStatus::GeocentreBothWays});
  // The fault's reason is taken from the reduction's status, not from the pair status.
  WritePairLine(out, layout, table, "05:00:00",
                {.Site1Row = 2,
                 .Site2Row = 0,
                 .Status = PairStatus::ReductionFault,
                 .Reduction = {.Status = {.Fault = reduction::ReductionFault::SitesCoincide}}});
  EXPECT_EQ(
      Text(out),
      "time      observer 1  observer 2  Delta RE  Delta sin w RE   beta \"    piS \"    AU RE\n"
      "05:00:00  Zürich      Cape Town       1.23            0.88     20.3      8.8    23572\n"
      "05:00:00  Cape Town   Lima        Either site, as site 2, would be taken at the "
      "geocentre.\n"
      "05:00:00  Lima        Zürich      The two sites coincide: there is no baseline.\n");
}

TEST(TextReportTest, Summary) {
  toolkit::OutputStream out;
  // Of 3 pairs, 2 are used, so the expected text reads "1 left out"; Times = 1 selects the
  // singular "time".
  WriteSummary(out, {.Pairs = 3, .Times = 1, .Observers = 4},
               {.Pairs = 2,
                .Observers = 3,
                .WeightedMean = 8.7941L,
                .WeightedMeanError = 0.0123L,
                .PlainMean = 8.8009L,
                .Median = 8.79L,
                .StandardDeviation = 0.5121L,
                .AstronomicalUnit = 23455.2L,
                .AstronomicalUnitError = 32.8L,
                .AstronomicalUnitKm = 149600000.4L,
                .AstronomicalUnitKmError = 209999.6L,
                .IauDeviation = -0.0325L,
                .Outliers = 1});
  EXPECT_EQ(
      Text(out),
      "\n"
      "Pairs used:                                     2 of 3 (1 left out), at 1 time\n"
      "Pairs left out as gross outliers:               1 (|piS - median| Delta sin w beyond 5 x "
      "1.4826 MAD)\n"
      "Observers in the pairs used:                    3 of 4\n"
      "Weighted mean of piS, weights (Delta sin w)^2:  8.794\" +/- 0.012\" (jackknife over "
      "observers)\n"
      "Plain mean of piS:                              8.801\"\n"
      "Median of piS:                                  8.790\"\n"
      "Standard deviation of piS:                      0.512\"\n"
      "Astronomical unit:                              23455 RE +/- 33 RE\n"
      "                                                149600000 km +/- 210000 km\n"
      "IAU value of piS:                               8.794143\"; the weighted mean is 0.03 "
      "errors below it\n");
}

// An outlier keeps its numbers, for the reader to see how far off it is,
// and gives its reason after them; a row in no pair gives its own.
TEST(TextReportTest, AnOutlierAndARowInNoPair) {
  const ObservationTable table = Table();
  toolkit::OutputStream out;
  const PairLineLayout layout = MakePairLineLayout(table);
  // As an outlier, this pair's numbers must still appear, followed by its reason.
  WritePairLine(out, layout, table, "05:00:00",
                {.Site1Row = 0,
                 .Site2Row = 1,
                 .Status = PairStatus::Outlier,
                 .Reduction = {.Delta = 0.125L,
                               .W = 1.0L,
                               .Projected = 0.0625L,
                               .Beta = 20.25L,
                               .SunParallax = 148.75L,
                               .AstronomicalUnit = 1386.5L}});
  // Row 2 is Lima, written with a given reason and no second observer.
  WriteRowInNoPairLine(out, layout, table, "05:00:00", 2, NotFittedRowReason);
  EXPECT_EQ(
      Text(out),
      "05:00:00  Zürich      Cape Town       0.13            0.06     20.3    148.8     1387  "
      "a gross outlier among the pairs: |piS - median| Delta sin w beyond 5 x 1.4826 MAD\n"
      "05:00:00  Lima        not used by the fit: in no pair\n");
}

TEST(TextReportTest, UndefinedStatistics) {
  toolkit::OutputStream out;
  // The NaN errors and the NaN standard deviation must each print as "undefined".
  const long double nan = std::nanl("");
  WriteSummary(out, {.Pairs = 1, .Times = 1, .Observers = 2},
               {.Pairs = 1,
                .Observers = 2,
                .WeightedMean = 8.5L,
                .WeightedMeanError = nan,
                .PlainMean = 8.5L,
                .Median = 8.5L,
                .StandardDeviation = nan,
                .AstronomicalUnit = 24266.4L,
                .AstronomicalUnitError = nan,
                .AstronomicalUnitKm = 154773450.1L,
                .AstronomicalUnitKmError = nan,
                .IauDeviation = nan});
  const std::string text = Text(out);
  EXPECT_NE(text.find("8.500\" +/- undefined (jackknife"), std::string::npos) << text;
  EXPECT_NE(text.find("Standard deviation of piS:                      undefined\n"),
            std::string::npos);
  EXPECT_NE(text.find("24266 RE +/- undefined\n"), std::string::npos);
  // With a NaN deviation, the IAU line ends after the value and has no comparison.
  EXPECT_NE(text.find("IAU value of piS:                               8.794143\"\n"),
            std::string::npos);
}

// Names up to 40 characters set the column's width; a longer one is cut to
// 40, "..." its last three, whatever its bytes.
TEST(TextReportTest, LongNamesAreCut) {
  const std::string forty(40, 'n');
  // Three two-byte "ü" letters after 36 "a"s give 42 bytes but 39 characters, so the name fits
  // uncut.
  const std::string umlauts39 = std::string(36, 'a') + "\xC3\xBC\xC3\xBC\xC3\xBC";  // 39 characters
  struct Case {
    const char* Name;
    std::string Observer;
    std::size_t Width;
    std::string Shown;
  };
  const Case cases[] = {
      {"39 characters, 42 bytes", umlauts39, 39, umlauts39},
      {"40 characters", forty, 40, forty},
      {"41 characters", forty + "x", 40, std::string(37, 'n') + "..."},
      {"cut after a two-byte letter",
       std::string(36, 'a') + "\xC3\xBC\xC3\xBC" + std::string(10, 'b'), 40,
       std::string(36, 'a') + "\xC3\xBC..."},
      {"100,000 characters", std::string(100'000, 'x'), 40, std::string(37, 'x') + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ObservationTable table;
    table.Observers = {c.Observer, "Lima"};
    for (std::size_t i = 0; i < 2; ++i) table.Rows.push_back({.Observer = i});
    const PairLineLayout layout = MakePairLineLayout(table);
    EXPECT_EQ(layout.NameWidth, c.Width);
    toolkit::OutputStream out;
    WritePairLine(out, layout, table, "05:00:00",
                  {.Site1Row = 1, .Site2Row = 0, .Status = PairStatus::GeocentreBothWays});
    // Lima is padded to the width, and the shown name is padded by the width minus its character
    // count; a cut name fills the width, so it gets no padding.
    EXPECT_EQ(Text(out), "05:00:00  Lima" + std::string(c.Width - 4, ' ') + "  " + c.Shown +
                             std::string(c.Width - DisplayWidth(c.Shown), ' ') +
                             "  Either site, as site 2, would be taken at the geocentre.\n");
  }
}

TEST(TextReportTest, DisplayWidthCountsCharacters) {
  EXPECT_EQ(DisplayWidth("Zürich"), 6u);
  // Each of these CJK characters takes three bytes and counts once.
  EXPECT_EQ(DisplayWidth("東京"), 2u);
  EXPECT_EQ(DisplayWidth(""), 0u);
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
