/*
 * Turns the --date text into a civil date and the planet in transit on it, stopping at the first
 * failure with a message led by the text as given or by the date read.
 */
#include "campaign/common/transit_date.h"

#include "toolkit/shown_text.h"

namespace campaign {

bool ReadTransitOfDate(std::string_view text, std::optional<almanac::Planet> planet,
                       almanac::CivilDate& date, almanac::ResolvedRequest& resolved,
                       std::string& error) {
  std::string why;
  if (!almanac::ReadTransitDate(text, date, why)) {
    error = "--date " + toolkit::ShownUtf8Excerpt(text) + ": " + why;
    return false;
  }
  // A false result means no planet could be settled for the date, and the message asks for
  // --planet.
  if (!almanac::ResolveRequest(planet, date, std::nullopt, resolved)) {
    error = almanac::DateText(date) + ": " + std::string(almanac::NoPlanetInTransit);
    return false;
  }
  if (!resolved.InTransit) {
    error = almanac::DateText(date) + ": " + std::string(almanac::PlanetName(resolved.Body)) +
            " is not in transit on that date";
    return false;
  }
  return true;
}

}  // namespace campaign
