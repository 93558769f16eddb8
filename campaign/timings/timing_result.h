// The result record of a timings campaign: the fit's, each timing it did
// not use, and Halley's and Delisle's methods.
#ifndef CAMPAIGN_TIMINGS_TIMING_RESULT_H_
#define CAMPAIGN_TIMINGS_TIMING_RESULT_H_

#include <string>

#include "campaign/common/campaign_result.h"
#include "campaign/timings/run.h"

namespace campaign {

// TimingResult: the record of a timings campaign reduced.
// Given:    name, the table's as messages give it; reduction, after
//           FitTimingCampaign.
// Returned: the record, Kind "timings": the fit's parallax and errors, the
//           offset of each contact (seconds), the timings per contact and
//           status (used, rejected, not seen), each timing not used with
//           VerdictReason, Halley's result and Delisle's for each contact.
CampaignResult TimingResult(const std::string& name, const TimingReduction& reduction);

}  // namespace campaign

#endif  // CAMPAIGN_TIMINGS_TIMING_RESULT_H_
