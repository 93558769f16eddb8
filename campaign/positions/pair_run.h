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
};

// StartPairs: the sums for the pairs of the table, their memory taken at
// once: a campaign too large for it ends here, before anything is written.
void StartPairs(const ObservationTable& table, PairSums& sums);

// RunCampaign: reduces every pair of the table.
// Given:    table; setups, one per time group; outputs; sums, as StartPairs
//           made them.
// Returned: the sums of the pairs used (outputs hold the lines written:
//           PairsHeading, the column heads, then each pair, and in the place
//           of its pairs each row alone at its instant); false as soon as a
//           write to an output has failed.
// Notes:    The pairs of a time are taken in the order of the file: each row
//           with every later row.  Memory: the table, the per-observer sums
//           and one parallax per pair for the median.
bool RunCampaign(const ObservationTable& table, const std::vector<InstantSetup>& setups,
                 CampaignOutputs& outputs, PairSums& sums);

// CampaignFits: whether the memory the pairs take (one parallax each, for
// the median) is there to be had: within the process's limits (ulimit -v,
// ulimit -d) and the machine's memory.
// Returned: error, empty when it fits, else "N pairs would take M MiB for
//           their parallaxes, more than the K MiB of memory available".
bool CampaignFits(const ObservationTable& table, std::string& error);

}  // namespace campaign

#endif  // CAMPAIGN_POSITIONS_PAIR_RUN_H_
