/*
 * Formats the campaign's plain-text report: an aligned line per pair, lines for rows that belong
 * to no pair, and a summary of labelled statistics. MakePairLineLayout is run once over the whole
 * table so that WritePairHeader and every WritePairLine, WriteLoneRowLine and WriteRowInNoPairLine
 * share one name-column width. Names are measured in UTF-8 code points rather than bytes, so a
 * name with accented letters lines up with ASCII names. Any non-finite number is written as
 * "undefined" instead of digits, both in the pair columns and in the summary.
 */
#include "campaign/positions/text_report.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/astronomical_constants.h"
#include "reduction/fixed_format.h"
#include "reduction/result_decimals.h"

namespace campaign {

namespace {

// Two blanks go between every pair of columns, so each column's width excludes this gap.
constexpr std::string_view Gap = "  ";
constexpr std::string_view Undefined = "undefined";
constexpr std::string_view Ellipsis = "...";

// A number column: its heading, its width, and transit's decimals.
struct NumberColumn {
  std::string_view Heading;
  std::size_t Width;
  std::size_t Decimals;
};
constexpr NumberColumn DeltaColumn = {"Delta RE", 8, reduction::ResultDecimals.Delta};
constexpr NumberColumn ProjectedColumn = {"Delta sin w RE", 14,
                                          reduction::ResultDecimals.Projected};
constexpr NumberColumn BetaColumn = {"beta \"", 7, reduction::ResultDecimals.Beta};
constexpr NumberColumn ParallaxColumn = {"piS \"", 7, reduction::ResultDecimals.SunParallax};
constexpr NumberColumn AuColumn = {"AU RE", 7, reduction::ResultDecimals.AstronomicalUnit};
// It is 8 characters wide because times are written as given, without padding, and "05:00:00" has
// 8 characters.
constexpr std::string_view TimeHeading = "time    ";
constexpr std::string_view Site1Heading = "observer 1";
constexpr std::string_view Site2Heading = "observer 2";

// The summary's labels are padded to this width.
constexpr std::size_t SummaryLabelWidth = 48;
// Decimals of the "errors above/below" count in IauComparison; for example, -0.0325 is written as
// 0.03.
constexpr std::size_t DeviationDecimals = 2;
constexpr std::size_t IauDecimals = 6;

// Writes the gap, then the value right-aligned in the column's width, so the decimal points line
// up down the column; NaN or infinity becomes "undefined".
void WriteNumber(toolkit::OutputStream& out, const NumberColumn& column, long double value) {
  toolkit::Write(out, Gap);
  WritePaddedLeft(
      out, std::isfinite(value) ? reduction::FormatFixed(value, 0, column.Decimals) : Undefined,
      column.Width);
}

}  // namespace

// Pads by code points, so "Zürich" (7 bytes, 6 characters) gets 4 blanks in a column 10 wide.
void WritePaddedRight(toolkit::OutputStream& out, std::string_view text, std::size_t width) {
  toolkit::Write(out, text);
  const std::size_t shown = DisplayWidth(text);
  if (shown < width) toolkit::Write(out, std::string(width - shown, ' '));
}

// Pads by bytes, which equals the character count for the ASCII numbers and headings it is given.
void WritePaddedLeft(toolkit::OutputStream& out, std::string_view text, std::size_t width) {
  if (text.size() < width) toolkit::Write(out, std::string(width - text.size(), ' '));
  toolkit::Write(out, text);
}

// A name that fits is padded to width. A longer one is not padded, because the cut text is exactly
// MaxNameWidth characters and the layout's width never exceeds that.
void WriteNameColumn(toolkit::OutputStream& out, std::string_view name, std::size_t width) {
  if (DisplayWidth(name) <= MaxNameWidth) {
    WritePaddedRight(out, name, width);
    return;
  }
  // With MaxNameWidth 40 this keeps 37 characters, and the "..." brings the total to 40.
  const std::size_t kept = MaxNameWidth - Ellipsis.size();
  std::size_t bytes = 0;
  // Counts only lead bytes, so the loop stops at the first byte of character number kept+1 and
  // never splits a multi-byte letter. For 36 "a", then "ü" twice, then "b"s, it stops at byte 38:
  // 36 a's and one ü are kept.
  for (std::size_t characters = 0; bytes < name.size(); ++bytes) {
    if ((static_cast<unsigned char>(name[bytes]) & 0xC0) != 0x80 && characters++ == kept) break;
  }
  toolkit::Write(out, name.substr(0, bytes));
  toolkit::Write(out, Ellipsis);
}

// A non-finite value gives "undefined" with no unit, so a missing statistic never prints a stray
// unit mark.
std::string SummaryQuantity(long double value, std::size_t decimals, std::string_view unit) {
  if (!std::isfinite(value)) return std::string(Undefined);
  return reduction::FormatFixed(value, 0, decimals) + std::string(unit);
}

std::string SummaryWithError(long double value, long double error, std::size_t decimals,
                             std::string_view unit) {
  // The two halves are formatted separately: a NaN error alone gives "8.500\" +/- undefined".
  return SummaryQuantity(value, decimals, unit) + " +/- " + SummaryQuantity(error, decimals, unit);
}

void WriteSummaryLine(toolkit::OutputStream& out, std::string_view label, const std::string& text) {
  // The label is padded to 48 characters, so every summary value starts in the same column; an
  // empty label leaves only blanks.
  WritePaddedRight(out, label, SummaryLabelWidth);
  toolkit::Write(out, text);
  toolkit::Write(out, '\n');
}

std::string IauComparison(long double deviation, std::string_view estimate) {
  // The IAU value is always written with 6 decimals; the comparison is added only when the
  // deviation is finite.
  std::string text = SummaryQuantity(geometry::IauSunParallax, IauDecimals, ArcsecondMark);
  if (!std::isfinite(deviation)) return text;
  // The magnitude is written without its sign, and the sign selects the wording. Because signbit
  // is used, -0.0 reads "below".
  return text + "; " + std::string(estimate) + " is " +
         reduction::FormatFixed(std::fabs(deviation), 0, DeviationDecimals) +
         (std::signbit(deviation) ? " errors below it" : " errors above it");
}

std::size_t DisplayWidth(std::string_view text) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), which is one per code
  // point: "東京" has 6 bytes and counts as 2.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

PairLineLayout MakePairLineLayout(const ObservationTable& table) {
  // The width starts at the longer heading ("observer 1", 10 characters), so short names never
  // make the headings overflow.
  PairLineLayout layout{.NameWidth = std::max(Site1Heading.size(), Site2Heading.size())};
  for (const std::string& name : table.Observers) {
    // Each name counts for at most MaxNameWidth, so one very long name cannot widen the column
    // past 40.
    layout.NameWidth = std::max(layout.NameWidth, std::min(DisplayWidth(name), MaxNameWidth));
  }
  return layout;
}

void WritePairHeader(toolkit::OutputStream& out, const PairLineLayout& layout) {
  toolkit::Write(out, TimeHeading);
  toolkit::Write(out, Gap);
  WritePaddedRight(out, Site1Heading, layout.NameWidth);
  toolkit::Write(out, Gap);
  WritePaddedRight(out, Site2Heading, layout.NameWidth);
  // The order here must match the order of the WriteNumber calls in WritePairLine, or the headings
  // would sit over the wrong numbers.
  for (const NumberColumn* column :
       {&DeltaColumn, &ProjectedColumn, &BetaColumn, &ParallaxColumn, &AuColumn}) {
    toolkit::Write(out, Gap);
    WritePaddedLeft(out, column->Heading, column->Width);
  }
  toolkit::Write(out, '\n');
}

void WritePairLine(toolkit::OutputStream& out, const PairLineLayout& layout,
                   const ObservationTable& table, std::string_view time, const PairResult& pair) {
  toolkit::Write(out, time);
  toolkit::Write(out, Gap);
  // Maps the pair's row index to the row's observer index, then to the name.
  WriteNameColumn(out, table.Observers[table.Rows[pair.Site1Row].Observer], layout.NameWidth);
  toolkit::Write(out, Gap);
  WriteNameColumn(out, table.Observers[table.Rows[pair.Site2Row].Observer], layout.NameWidth);
  // A pair that was not reduced has no numbers to show, so its reason takes their place right
  // after the names.
  if (pair.Status != PairStatus::Used && pair.Status != PairStatus::Outlier) {
    toolkit::Write(out, Gap);
    toolkit::Write(out, PairReason(pair));
    toolkit::Write(out, '\n');
    return;
  }
  WriteNumber(out, DeltaColumn, pair.Reduction.Delta);
  WriteNumber(out, ProjectedColumn, pair.Reduction.Projected);
  WriteNumber(out, BetaColumn, pair.Reduction.Beta);
  WriteNumber(out, ParallaxColumn, pair.Reduction.SunParallax);
  WriteNumber(out, AuColumn, pair.Reduction.AstronomicalUnit);
  // An outlier keeps its numbers so the reader can see how far off it is, and its reason follows
  // them.
  if (pair.Status == PairStatus::Outlier) {
    toolkit::Write(out, Gap);
    toolkit::Write(out, PairReason(pair));
  }
  toolkit::Write(out, '\n');
}

void WriteSummary(toolkit::OutputStream& out, const CampaignCounts& counts,
                  const CampaignSummary& s) {
  toolkit::Write(out, '\n');
  // The number left out is the difference between all pairs and the pairs used: with 3 and 2, it
  // reads "2 of 3 (1 left out)". "time" is singular only for exactly 1.
  WriteSummaryLine(out, "Pairs used:",
                   std::to_string(s.Pairs) + " of " + std::to_string(counts.Pairs) + " (" +
                       std::to_string(counts.Pairs - s.Pairs) + " left out), at " +
                       std::to_string(counts.Times) + (counts.Times == 1 ? " time" : " times"));
  WriteSummaryLine(
      out, "Pairs left out as gross outliers:",
      std::to_string(s.Outliers) + " (|piS - median| Delta sin w beyond 5 x 1.4826 MAD)");
  WriteSummaryLine(out, "Observers in the pairs used:",
                   std::to_string(s.Observers) + " of " + std::to_string(counts.Observers));
  WriteSummaryLine(
      out, "Weighted mean of piS, weights (Delta sin w)^2:",
      SummaryWithError(s.WeightedMean, s.WeightedMeanError, ParallaxDecimals, ArcsecondMark) +
          " (jackknife over observers)");
  WriteSummaryLine(
      out, "Plain mean of piS:", SummaryQuantity(s.PlainMean, ParallaxDecimals, ArcsecondMark));
  WriteSummaryLine(out,
                   "Median of piS:", SummaryQuantity(s.Median, ParallaxDecimals, ArcsecondMark));
  WriteSummaryLine(out, "Standard deviation of piS:",
                   SummaryQuantity(s.StandardDeviation, ParallaxDecimals, ArcsecondMark));
  WriteSummaryLine(out, AstronomicalUnitLabel,
                   SummaryWithError(s.AstronomicalUnit, s.AstronomicalUnitError, 0, " RE"));
  // The empty label leaves the kilometre value directly below the Earth-radii value of the line
  // above.
  WriteSummaryLine(out, "",
                   SummaryWithError(s.AstronomicalUnitKm, s.AstronomicalUnitKmError, 0, " km"));
  WriteSummaryLine(out, "IAU value of piS:", IauComparison(s.IauDeviation, "the weighted mean"));
}

void WriteLoneRowLine(toolkit::OutputStream& out, const PairLineLayout& layout,
                      const ObservationTable& table, std::string_view time, std::size_t row) {
  // Identical to WriteRowInNoPairLine, with LoneRowReason as the fixed reason.
  WriteRowInNoPairLine(out, layout, table, time, row, LoneRowReason);
}

void WriteRowInNoPairLine(toolkit::OutputStream& out, const PairLineLayout& layout,
                          const ObservationTable& table, std::string_view time, std::size_t row,
                          std::string_view reason) {
  toolkit::Write(out, time);
  toolkit::Write(out, Gap);
  WriteNameColumn(out, table.Observers[table.Rows[row].Observer], layout.NameWidth);
  toolkit::Write(out, Gap);
  toolkit::Write(out, reason);
  toolkit::Write(out, '\n');
}

}  // namespace campaign
