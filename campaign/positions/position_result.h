// The result record of a positions campaign: the fit's, each row it did
// not use, and the pairs' statistics.
#ifndef CAMPAIGN_POSITIONS_POSITION_RESULT_H_
#define CAMPAIGN_POSITIONS_POSITION_RESULT_H_

#include <optional>
#include <string>

#include "campaign/common/campaign_result.h"
#include "campaign/positions/fit.h"
#include "campaign/positions/instant_setups.h"
#include "campaign/positions/model.h"
#include "campaign/positions/pair_statistics.h"
#include "campaign/tables/observation_table.h"

namespace campaign {

// PositionResult: the record of a positions campaign reduced.
// Given:    name, the table's as messages give it; table, model and fit, of
//           FitPositions; ephemeris, with --date; pairs, their summary
//           when they were reduced, with what the report showed of them
//           ("all" or "summary").
// Returned: the record, Kind "positions": the fit's parallax and errors,
//           offsets (x and y per window), counts per coordinate and
//           status, each row not fully used with RowStatus as its reason.
CampaignResult PositionResult(const std::string& name, const ObservationTable& table,
                              const PositionModel& model, const PositionFit& fit,
                              const std::optional<CampaignEphemeris>& ephemeris,
                              const std::optional<CampaignSummary>& pairs,
                              const std::string& shown);

// ParallaxOfPairs: the pairs' summary as a record.
PairsResult ParallaxOfPairs(const CampaignSummary& summary, const std::string& shown);

}  // namespace campaign

#endif  // CAMPAIGN_POSITIONS_POSITION_RESULT_H_
