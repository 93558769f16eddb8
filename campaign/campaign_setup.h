// The setup values of every instant of a campaign: one file of answers for
// all, or the almanac's answers for each time of one date.
#ifndef CAMPAIGN_CAMPAIGN_SETUP_H_
#define CAMPAIGN_CAMPAIGN_SETUP_H_

#include <string>
#include <vector>

#include "campaign/command_line.h"
#include "campaign/observation_table.h"
#include "campaign/setup_values.h"

// LoadSetups: the setup values of each time group of the table.
// Given:    options, --setup or --date (and --planet).
// Returned: setups, one per group of table.Groups; error, empty on
//           success, else the whole message after the program's name.
bool LoadSetups(const CommandLine& options, const ObservationTable& table,
                std::vector<InstantSetup>& setups, std::string& error);

#endif  // CAMPAIGN_CAMPAIGN_SETUP_H_
