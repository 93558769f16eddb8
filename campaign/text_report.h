// The report for a person on standard output: one line per pair, aligned in
// columns, then the summary.
#ifndef CAMPAIGN_TEXT_REPORT_H_
#define CAMPAIGN_TEXT_REPORT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "campaign/campaign_statistics.h"
#include "campaign/observation_table.h"
#include "campaign/output_stream.h"
#include "campaign/pair_reduction.h"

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
void WritePairHeader(OutputStream& out, const PairLineLayout& layout);

// WritePairLine: one pair: its time, the observers as sites 1 and 2, and
// Delta, Delta sin w (Earth radii), beta, piS (arcseconds) and the AU (Earth
// radii) with the decimals of transit's report; for a pair left out, its
// reason in place of the numbers.
void WritePairLine(OutputStream& out, const PairLineLayout& layout, const ObservationTable& table,
                   std::string_view time, const PairResult& pair);

// What the summary counts besides the statistics.
struct CampaignCounts {
  std::size_t Pairs = 0;  // every pair, used or not
  std::size_t Times = 0;
  std::size_t Observers = 0;
};

// WriteSummary: the statistics of the pairs used.
void WriteSummary(OutputStream& out, const CampaignCounts& counts, const CampaignSummary& summary);

// DisplayWidth: the characters of a UTF-8 text (its code points).
std::size_t DisplayWidth(std::string_view text);

#endif  // CAMPAIGN_TEXT_REPORT_H_
