// The reduction of a whole campaign: every pair of every instant in one
// pass, each written as it is reduced, and the statistics gathered.
#ifndef CAMPAIGN_POSITIONS_PAIR_RUN_H_
#define CAMPAIGN_POSITIONS_PAIR_RUN_H_

#include <string>
#include <vector>

#include "campaign/positions/pair_statistics.h"
#include "campaign/positions/setup_values.h"
#include "campaign/positions/svg_picture.h"
#include "campaign/tables/observation_table.h"
#include "toolkit/output_stream.h"

namespace campaign {

// Where the pairs go: the report for a person always, the table of values
// when asked for.
struct CampaignOutputs {
  toolkit::OutputStream* Text = nullptr;
  toolkit::OutputStream* Csv = nullptr;  // none when nullptr
  PictureSamples* Picture = nullptr;     // none when nullptr
  bool EachPair = true;                  // false: the report has the statistics alone
};

// StartPairs: the sums for the pairs of the table, their memory taken at
// once: a campaign too large for it ends here, before anything is written.
void StartPairs(const ObservationTable& table, PairSums& sums);

// RunCampaign: reduces every pair of the rows the fit used.
// Given:    table; setups, one per time group; outputs; sums, as StartPairs
//           made them; inPairs, per row, whether it goes into pairs (the
//           fit's RowsFitted; empty: every row).
// Returned: the sums of the pairs used (outputs hold the lines written:
//           PairsHeading, the column heads, then each pair, and in the place
//           of its pairs each row in none: alone at its instant, not used
//           by the fit, or the only one of its instant the fit used; with
//           EachPair false, PairsSummarizedNote in their place); false as
//           soon as a write to an output has failed.
// Notes:    The pairs of a time are taken in the order of the file: each row
//           with every later row.  The pairs are reduced three times: twice
//           for the band of their parallaxes (pair_outliers.h), then to write
//           them and to gather the sums of those inside it; a pair outside
//           is an Outlier, written with its numbers and its reason.
//           Memory: the table, the per-observer sums and one parallax per
//           pair for the median.
bool RunCampaign(const ObservationTable& table, const std::vector<InstantSetup>& setups,
                 CampaignOutputs& outputs, PairSums& sums, const std::vector<bool>& inPairs = {});

// PairCountOf: the pairs of the rows that go into pairs (inPairs as for
// RunCampaign), every two of them at one instant.
std::size_t PairCountOf(const ObservationTable& table, const std::vector<bool>& inPairs);

// CampaignFits: whether the memory the pairs take (one parallax each, for
// the median) is there to be had: within the process's limits (ulimit -v,
// ulimit -d) and the machine's memory.
// Returned: error, empty when it fits, else "N pairs would take M MiB for
//           their parallaxes, more than the K MiB of memory available".
bool CampaignFits(const ObservationTable& table, std::string& error);

}  // namespace campaign

#endif  // CAMPAIGN_POSITIONS_PAIR_RUN_H_
