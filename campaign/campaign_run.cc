/*
 * Reduces a campaign's observations pair by pair, one time group at a time. The setup at index g
 * is used for table.Groups[g]. Within a group, each unordered pair of rows is reduced once. Its
 * line goes to the text report and, when present, to the CSV file and the picture. Only pairs with
 * status Used go into the sums. The output streams' errors are checked before each group and
 * before each row's pairs, so work stops soon after a write fails.
 */
#include "campaign/campaign_run.h"

#include "campaign/csv_report.h"
#include "campaign/pair_reduction.h"
#include "campaign/text_report.h"

namespace {

bool Failed(const CampaignOutputs& outputs) {
  return outputs.Text->Error != 0 || (outputs.Csv != nullptr && outputs.Csv->Error != 0);
}

// The pairs of one instant.
void RunGroup(const ObservationTable& table, const TimeGroup& group, const InstantSetup& setup,
              const PairLineLayout& layout, CampaignOutputs& outputs, PairSums& sums) {
  PairReducer reducer;
  StartInstant(reducer, setup);
  // Worked out once per row, since each row takes part in n-1 pairs: 4 rows give 6 pairs, yet only
  // 4 calls.
  std::vector<bool> toGeocentre(group.Rows.size());
  for (std::size_t i = 0; i < group.Rows.size(); ++i) {
    toGeocentre[i] = TakenToGeocentre(reducer, table.Rows[group.Rows[i]]);
  }
  for (std::size_t i = 0; i < group.Rows.size() && !Failed(outputs); ++i) {
    // Starting at i+1 gives each unordered pair exactly once and never pairs a row with itself.
    for (std::size_t j = i + 1; j < group.Rows.size(); ++j) {
      const PairResult pair =
          ReducePair(reducer, table, group.Rows[i], group.Rows[j], toGeocentre[i], toGeocentre[j]);
      WritePairLine(*outputs.Text, layout, table, group.Time, pair);
      if (outputs.Csv != nullptr) WriteCsvPair(*outputs.Csv, table, group.Time, pair);
      if (outputs.Picture != nullptr) AddPictureSample(*outputs.Picture, pair);
      // Pairs with any other status are still written out, but are left out of the sums.
      if (pair.Status == PairStatus::Used) {
        AddPair(sums, table.Rows[pair.Site1Row].Observer, table.Rows[pair.Site2Row].Observer,
                pair.Reduction.Projected, pair.Reduction.SunParallax);
      }
    }
  }
}

}  // namespace

bool RunCampaign(const ObservationTable& table, const std::vector<InstantSetup>& setups,
                 CampaignOutputs& outputs, PairSums& sums) {
  sums = StartPairSums(table.Observers.size());
  sums.Parallaxes.reserve(PairCount(table));
  const PairLineLayout layout = MakePairLineLayout(table);
  WritePairHeader(*outputs.Text, layout);
  if (outputs.Csv != nullptr) WriteCsvHeader(*outputs.Csv);
  for (std::size_t g = 0; g < table.Groups.size() && !Failed(outputs); ++g) {
    RunGroup(table, table.Groups[g], setups[g], layout, outputs, sums);
  }
  // False when any output stream recorded an error; the sums then hold only the pairs reduced
  // before it.
  return !Failed(outputs);
}
