#include "campaign/common/transit_date.h"

#include "toolkit/shown_text.h"

namespace campaign {

bool ReadTransitOfDate(std::string_view text, std::optional<Planet> planet, CivilDate& date,
                       ResolvedRequest& resolved, std::string& error) {
  std::string why;
  if (!ReadTransitDate(text, date, why)) {
    error = "--date " + ShownUtf8Excerpt(text) + ": " + why;
    return false;
  }
  if (!ResolveRequest(planet, date, std::nullopt, resolved)) {
    error = DateText(date) + ": " + std::string(NoPlanetInTransit);
    return false;
  }
  if (!resolved.InTransit) {
    error = DateText(date) + ": " + std::string(PlanetName(resolved.Body)) +
            " is not in transit on that date";
    return false;
  }
  return true;
}

}  // namespace campaign
