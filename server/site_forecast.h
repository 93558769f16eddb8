// A site's predicted contacts, from the almanac, for its page: so that an
// observer sees at once when to look, and a typo in the site shows.
#ifndef SERVER_SITE_FORECAST_H_
#define SERVER_SITE_FORECAST_H_

#include <string>
#include <string_view>
#include <vector>

#include "almanac/calendar.h"
#include "almanac/site_contacts.h"
#include "server/campaign_store.h"

namespace server {

// The time of an event the site does not have.
constexpr std::string_view NoEventTime = "none";

// One event of the transit as a site sees it, in the words of its page.
struct ForecastEvent {
  std::string Event;        // "I", "II", "greatest", "III", "IV"
  std::string Ut;           // hh:mm:ss.s UT, or NoEventTime
  std::string SunAltitude;  // degrees, one decimal
  bool Visible = false;
};

// SiteForecast: the five events of the transit seen from the site.
// Given:    geometry, of the campaign's transit (MakeContactGeometry); day,
//           its date; site, its latitude, longitude and height as they
//           read (numbers the site's check has passed).
// Returned: one row per event, I, II, greatest, III, IV, UT as the almanac
//           writes it (with the date when another day), the Sun's altitude
//           to 0.1 degree; "none" for an event the site does not have.
std::vector<ForecastEvent> SiteForecast(const almanac::ContactGeometry& geometry,
                                        const almanac::CivilDate& day, const StoredSite& site);

}  // namespace server

#endif  // SERVER_SITE_FORECAST_H_
