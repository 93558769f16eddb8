// The report for a person on standard output: one line per pair, aligned in
// columns, then the summary.
#ifndef CAMPAIGN_POSITIONS_TEXT_REPORT_H_
#define CAMPAIGN_POSITIONS_TEXT_REPORT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "campaign/positions/pair_reduction.h"
#include "campaign/positions/pair_statistics.h"
#include "campaign/tables/observation_table.h"
#include "toolkit/output_stream.h"

namespace campaign {

// The widest a name column grows: a longer name is cut to this many
// characters, its last three "...".  The CSV holds every name whole.
constexpr std::size_t MaxNameWidth = 40;

// The widths of the name columns, from the widest name of the table, at
// most MaxNameWidth.
struct PairLineLayout {
  std::size_t NameWidth = 0;  // characters (code points)
};

PairLineLayout MakePairLineLayout(const ObservationTable& table);

// WritePairHeader: the line that names the columns.
void WritePairHeader(toolkit::OutputStream& out, const PairLineLayout& layout);

// WritePairLine: one pair: its time, the observers as sites 1 and 2, and
// Delta, Delta sin w (Earth radii), beta, piS (arcseconds) and the AU (Earth
// radii) with the decimals of transit's report; for a pair left out, its
// reason in place of the numbers, and for an Outlier its reason after them.
void WritePairLine(toolkit::OutputStream& out, const PairLineLayout& layout,
                   const ObservationTable& table, std::string_view time, const PairResult& pair);

// What the summary counts besides the statistics.
struct CampaignCounts {
  std::size_t Pairs = 0;  // every pair of the rows in pairs, used or not
  std::size_t Times = 0;
  std::size_t Observers = 0;
};

// WriteSummary: the statistics of the pairs used.
void WriteSummary(toolkit::OutputStream& out, const CampaignCounts& counts,
                  const CampaignSummary& summary);

// The heading of the pairs' part of the report, before their column heads.
constexpr std::string_view PairsHeading =
    "Pairs: every two observers at one instant, each pair reduced as transit reduces it";

// WriteLoneRowLine: a row of an instant that no other row shares, in the
// place of its pairs: its time, its observer and LoneRowReason.
void WriteLoneRowLine(toolkit::OutputStream& out, const PairLineLayout& layout,
                      const ObservationTable& table, std::string_view time, std::size_t row);

// WriteRowInNoPairLine: as WriteLoneRowLine, with the reason given.
void WriteRowInNoPairLine(toolkit::OutputStream& out, const PairLineLayout& layout,
                          const ObservationTable& table, std::string_view time, std::size_t row,
                          std::string_view reason);

// The line in the place of the pairs when only their statistics are written.
constexpr std::string_view PairsSummarizedNote =
    "(every pair reduced; only their statistics are written: --pairs all lists each one)";

// The pieces of the summaries, for every reduction's summary alike.
constexpr std::string_view AstronomicalUnitLabel = "Astronomical unit:";
constexpr std::string_view ArcsecondMark = "\"";
constexpr std::size_t ParallaxDecimals = 3;  // of a summary's parallax, arcseconds

// WriteSummaryLine: the label padded to the summary's column, the text, a
// line end.
void WriteSummaryLine(toolkit::OutputStream& out, std::string_view label, const std::string& text);

// SummaryQuantity: value with decimals and its unit, or "undefined".
std::string SummaryQuantity(long double value, std::size_t decimals, std::string_view unit);

// SummaryWithError: "value unit +/- error unit", each as SummaryQuantity.
std::string SummaryWithError(long double value, long double error, std::size_t decimals,
                             std::string_view unit);

// IauComparison: the IAU value of piS and how many errors the estimate
// (named as "the weighted mean") lies above or below it.
std::string IauComparison(long double deviation, std::string_view estimate);

// WritePaddedRight, WritePaddedLeft: text and blanks after or before it
// to width characters (none when it is wider).
void WritePaddedRight(toolkit::OutputStream& out, std::string_view text, std::size_t width);
void WritePaddedLeft(toolkit::OutputStream& out, std::string_view text, std::size_t width);

// WriteNameColumn: a name as its column shows it: whole and padded to
// width, or cut to MaxNameWidth characters.
void WriteNameColumn(toolkit::OutputStream& out, std::string_view name, std::size_t width);

// DisplayWidth: the characters of a UTF-8 text (its code points).
std::size_t DisplayWidth(std::string_view text);

}  // namespace campaign

#endif  // CAMPAIGN_POSITIONS_TEXT_REPORT_H_
