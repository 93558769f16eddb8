// The setup values of every instant of a campaign: one file of answers for
// all, or the almanac's answers for each time of one date.
#ifndef CAMPAIGN_CAMPAIGN_SETUP_H_
#define CAMPAIGN_CAMPAIGN_SETUP_H_

#include <optional>
#include <string>
#include <vector>

#include "almanac/calendar.h"
#include "almanac/planet.h"
#include "campaign/command_line.h"
#include "campaign/observation_table.h"
#include "campaign/setup_values.h"

// The ephemeris of a run with --date: the planet, and the date given.
struct CampaignEphemeris {
  Planet Body;
  CivilDate Date;
};

// LoadSetups: the setup values of each time group of the table.
// Given:    options, --setup or --date (and --planet).
// Returned: setups, one per group of table.Groups; ephemeris, with --date
//           the planet and the date, else none; error, empty on success,
//           else the whole message after the program's name.
// Notes:    With --date every instant must lie within the transit, seen
//           from the geocentre; the first row of the file at an instant
//           outside it is named.
bool LoadSetups(const CommandLine& options, const ObservationTable& table,
                std::vector<InstantSetup>& setups, std::optional<CampaignEphemeris>& ephemeris,
                std::string& error);

// GroupDate: the UT date of a group's instant: its own when the table has
// dates, else the date of the run (--date).
CivilDate GroupDate(const ObservationTable& table, const TimeGroup& group,
                    const CivilDate& runDate);

#endif  // CAMPAIGN_CAMPAIGN_SETUP_H_
