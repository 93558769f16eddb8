// Each contact timing of a site against the site's own predicted contact,
// at entry: a timing far from it is most likely a mistake of a kind the
// campaign's diagnoses name (a time zone, a minute typed wrong, a day off,
// one contact for another, the site typed wrong), and the observer is told
// so on the receipt, while the entry is still fresh, rather than once the
// whole campaign rejects it.
#ifndef SERVER_ENTRY_FORECAST_H_
#define SERVER_ENTRY_FORECAST_H_

#include <optional>
#include <string>
#include <vector>

#include "server/campaign_store.h"
#include "server/entry_fields.h"

namespace server {

// A timing further than this from its site's prediction is warned of, s:
// an observer's timing, the black drop and the almanac's prediction at the
// IAU's parallax together, lie well within a minute of it.
constexpr double EntryWarningSeconds = 60.0;

// The standard deviation a timing at entry is judged with, s (a school's
// timing of a contact is good to a few seconds): a mistake
// explains it when it leaves DiagnosisSigmas of these (15 s).
constexpr double EntrySigmaSeconds = 5.0;

// What a timing entered is against its site's prediction.
struct EntryForecast {
  std::string Predicted;         // the site's contact, hh:mm:ss.s UT; "" for none
  std::optional<double> Offset;  // s: the timing less the prediction
  std::string Warning;           // "" when nothing is to be said
};

// EntryForecasts: each timing against its site's predicted contact.
// Given:    record, the campaign (its rows are made as its export's);
//           campaign, its transit; entries, their fields as given
//           (CheckEntry reads each again, a decimal comma as stored).
// Returned: one per entry, in order; all empty for a campaign of positions
//           or an entry whose fields do not read.
// Notes:    The predictions are the almanac's at the IAU's parallax, with
//           the campaign's own model of a timing (StartTimingModel), each
//           entry a row of its own.  A timing beyond EntryWarningSeconds of
//           its contact, or of a contact the site does not see, is judged
//           by the campaign's diagnoses (DiagnoseTiming, DiagnoseUnseen) as
//           in a fit at k = 1 with no offsets and a unit sigma of
//           EntrySigmaSeconds; the warning names what explains it: "an
//           hour later than predicted for your site: local time? In UT
//           that is 11:07:43.7.", "2 minutes later than predicted for your
//           site (11:07:48.9 UT): a minute typed wrong? 11:07:46.0 would
//           fit.", "at the time predicted for contact III at your site, not
//           for IV: contact III entered as IV?", ..., or only how far it is
//           and what to check.  The warnings are in the page's language
//           (page_catalog.h); the API, outside any page, has them in
//           English.
std::vector<EntryForecast> EntryForecasts(const CampaignRecord& record,
                                          const CampaignTransit& campaign,
                                          const std::vector<EntryFields>& entries);

}  // namespace server

#endif  // SERVER_ENTRY_FORECAST_H_
