// The setup values of every instant of a campaign: one file of answers for
// all, or the almanac's answers for each time of one date.
#ifndef CAMPAIGN_POSITIONS_INSTANT_SETUPS_H_
#define CAMPAIGN_POSITIONS_INSTANT_SETUPS_H_

#include <optional>
#include <string>
#include <vector>

#include "almanac/calendar.h"
#include "almanac/planet.h"
#include "campaign/common/campaign_request.h"
#include "campaign/positions/setup_values.h"
#include "campaign/tables/observation_table.h"

namespace campaign {

// The ephemeris of a run with --date: the planet, and the date given.
struct CampaignEphemeris {
  almanac::Planet Body;
  almanac::CivilDate Date;
};

// LoadSetups: the setup values of each time group of the table.
// Given:    request, its setup file or its date (and planet).
// Returned: setups, one per group of table.Groups; ephemeris, with --date
//           the planet and the date, else none; error, empty on success,
//           else the whole message after the program's name.
// Notes:    With --date every instant must lie within the transit, seen
//           from the geocentre (SetAsideOutsideTransit sets aside those
//           that do not first); the first row of the file at an instant
//           outside it is named.
bool LoadSetups(const CampaignRequest& request, const ObservationTable& table,
                std::vector<InstantSetup>& setups, std::optional<CampaignEphemeris>& ephemeris,
                std::string& error);

// SetAsideOutsideTransit: with --date, the rows of the instants at which
// the planet is not in front of the Sun, seen from the geocentre, set
// aside (OutsideTransit) with the reason, "Venus is not in transit on
// 2012-06-06 at 01:00:00 UT (contacts I and IV: ... UT)".
// Given:    request; table, read.
// Notes:    Nothing is set aside when the planet has no transit on the
//           date, or when no instant lies within the transit: LoadSetups
//           then refuses the run.
void SetAsideOutsideTransit(const CampaignRequest& request, ObservationTable& table);

// GroupDate: the UT date of a group's instant: its own when the table has
// dates, else the date of the run (--date).
almanac::CivilDate GroupDate(const ObservationTable& table, const TimeGroup& group,
                             const almanac::CivilDate& runDate);

}  // namespace campaign

#endif  // CAMPAIGN_POSITIONS_INSTANT_SETUPS_H_
