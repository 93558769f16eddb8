// What a campaign's reduction is asked to do: the table it reads, and where
// each instant's setup comes from.  The program fills it from its command
// line, the server from its campaign; the library knows no command line.
#ifndef CAMPAIGN_COMMON_CAMPAIGN_REQUEST_H_
#define CAMPAIGN_COMMON_CAMPAIGN_REQUEST_H_

#include <optional>
#include <string>

#include "almanac/planet.h"

namespace campaign {

struct CampaignRequest {
  // The table's name as messages give it: a path, or "-" for standard input
  // (toolkit InputName).
  std::string Observations;
  std::string SetupFile;                // the six setup answers for every instant, or empty
  std::string Date;                     // without a setup file: the UT date, YYYY-MM-DD as typed
  std::optional<almanac::Planet> Body;  // the planet named, else the one in transit on Date
};

}  // namespace campaign

#endif  // CAMPAIGN_COMMON_CAMPAIGN_REQUEST_H_
