// How the report and the CSV output name what became of a contact timing:
// the report in a phrase, the CSV in a few words without a comma.
#ifndef CAMPAIGN_TIMINGS_WORDS_H_
#define CAMPAIGN_TIMINGS_WORDS_H_

#include <string>
#include <string_view>

#include "campaign/timings/fit.h"

namespace campaign {

// The status of a timing used, in the CSV output.
constexpr std::string_view UsedStatus = "used";

// VerdictReason: why a timing was rejected, or why it was not seen.
// Returned: for a rejected one, "an hour off?", "2 hours off?", "a day
//           off?", "near contact III's time: contact III typed as I?", "a
//           longitude's sign?", "a latitude's sign?" or "beyond 4 sigma";
//           for one not seen, "the Sun is down there (altitude -11.2
//           degrees)", "no contact II there: the planet only grazes the
//           limb", "the planet misses the Sun seen from there" or "no
//           geocentric contact II to measure it from"; empty for one used.
std::string VerdictReason(const TimingOutcome& outcome, const TimingPrediction& prediction);

// VerdictStatus: the same for the CSV output: "used", "rejected: " and the
// reason of a rejected timing (a contact typed for another only as
// "contact III typed as I?"), or "not seen: Sun down", "not seen: no such
// contact", "not seen: no transit there", "not used: no geocentric
// contact".
std::string VerdictStatus(const TimingOutcome& outcome, const TimingPrediction& prediction);

}  // namespace campaign

#endif  // CAMPAIGN_TIMINGS_WORDS_H_
