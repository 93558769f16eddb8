// The result record of a campaign as JSON, for a script or a notebook
// (--json FILE).
#ifndef CAMPAIGN_COMMON_RESULT_JSON_H_
#define CAMPAIGN_COMMON_RESULT_JSON_H_

#include "campaign/common/campaign_result.h"
#include "toolkit/output_stream.h"

namespace campaign {

// WriteResultJson: the record as one JSON object.
// Notes:    Members in snake case, in the order of the record; an
//           undefined number is null, a member the record lacks (the
//           pairs of a timings campaign, chi-squared before the fit gives
//           it) is left out.  Units are in the names: _arcsec, _re, _km,
//           or in a "unit" member.
void WriteResultJson(toolkit::OutputStream& out, const CampaignResult& result);

}  // namespace campaign

#endif  // CAMPAIGN_COMMON_RESULT_JSON_H_
