#include "campaign/positions/csv_report.h"

#include <cmath>

#include <gtest/gtest.h>

#include "geometry/real_constants.h"

namespace campaign {

namespace {

TEST(CsvReportTest, QuotesWhereNeeded) {
  const std::pair<const char*, const char*> cases[] = {
      {"Paris", "Paris"},
      {"Smith, J.", "\"Smith, J.\""},
      {"the \"Great\" one", "\"the \"\"Great\"\" one\""},
      {" padded", "\" padded\""},  // kept blanks survive a reader that trims
      {"Zürich", "Zürich"},
      {"", ""},
  };
  for (const auto& [text, field] : cases) EXPECT_EQ(CsvField(text), field);
}

TEST(CsvReportTest, TwentyOneSignificantDigits) {
  // The extended reals nearest to 0.1 and 1/3, and 2^64 (exact), by hand:
  // 0.1 is 0xCCCCCCCCCCCCCCCD / 2^67 = 0.1000000000000000000013553...
  EXPECT_EQ(CsvNumber(0.1L), "0.100000000000000000001");
  EXPECT_EQ(CsvNumber(1.0L / 3.0L), "0.333333333333333333342");
  EXPECT_EQ(CsvNumber(18446744073709551616.0L), "18446744073709551616");
  EXPECT_EQ(CsvNumber(-8.75L), "-8.75");
  EXPECT_EQ(CsvNumber(std::nanl("")), "");
  EXPECT_EQ(CsvNumber(HUGE_VALL), "");
}

TEST(CsvReportTest, Row) {
  ObservationTable table;
  table.Observers = {"Cape, the", "Lima"};
  table.Rows = {{.Observer = 0}, {.Observer = 1}};
  OutputStream out;
  WriteCsvHeader(out);
  WriteCsvPair(out, table, "05:00:00",
               {.Site1Row = 1,
                .Site2Row = 0,
                .Reduction = {.Delta = 1.5L,
                              .W = 30.0L * Deg,
                              .Projected = 0.75L,
                              .Beta = 20.25L,
                              .SunParallax = 8.75L,
                              .AstronomicalUnit = 23571.5L}});
  WriteCsvPair(out, table, "05:00:00",
               {.Site1Row = 0,
                .Site2Row = 1,
                .Status = PairStatus::ReductionFault,
                .Reduction = {.Delta = 1.5L,
                              .W = 90.0L * Deg,
                              .Projected = 0.75L,
                              .Beta = 20.25L,
                              .SunParallax = std::nanl(""),
                              .AstronomicalUnit = std::nanl(""),
                              .Status = {.Fault = ReductionFault::PlanetDistanceZero}}});
  EXPECT_EQ(out.Buffer,
            "time,observer1,observer2,delta_re,projected_re,w_deg,beta_arcsec,pi_arcsec,au_re,"
            "reason\n"
            "05:00:00,Lima,\"Cape, the\",1.5,0.75,30,20.25,8.75,23571.5,\n"
            "05:00:00,\"Cape, the\",Lima,1.5,0.75,90,20.25,,,"
            "The distance ratio rVenus/rEarth is zero.\n");
}

}  // namespace

}  // namespace campaign
