// The transit a campaign is of: its date read and its planet chosen, with
// the messages transit-campaign gives for --date.
#ifndef CAMPAIGN_COMMON_TRANSIT_DATE_H_
#define CAMPAIGN_COMMON_TRANSIT_DATE_H_

#include <optional>
#include <string>
#include <string_view>

#include "almanac/calendar.h"
#include "almanac/planet.h"
#include "almanac/request_resolution.h"

namespace campaign {

// ReadTransitOfDate: the date of --date and the planet in transit on it.
// Given:    text, as --date gives it; planet, as --planet names it, if at all.
// Returned: true, date and resolved (InTransit true); else false and error:
//           "--date TEXT: why" for a date that does not read, "DATE: neither
//           Mercury nor Venus transits on that date: give --planet", or
//           "DATE: Venus is not in transit on that date".
bool ReadTransitOfDate(std::string_view text, std::optional<almanac::Planet> planet,
                       almanac::CivilDate& date, almanac::ResolvedRequest& resolved,
                       std::string& error);

}  // namespace campaign

#endif  // CAMPAIGN_COMMON_TRANSIT_DATE_H_
