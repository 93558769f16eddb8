/*
 * Turns a stored site's texts into an almanac place and lists the almanac's contacts for it as
 * page rows, one per site event, in the almanac's order. A row keeps NoEventTime and no altitude
 * unless the transit crosses, the event exists and both texts come out finite.
 */
#include "server/site_forecast.h"

#include <optional>

#include "almanac/decimal_text.h"
#include "almanac/site_contacts_report.h"
#include "toolkit/field_values.h"

namespace server {

namespace {

double Degrees(const std::string& text) {
  // Any text that does not read becomes 0, so an empty height counts as sea level.
  const std::optional<long double> value = toolkit::ReadFieldNumber(text, false);
  return value ? static_cast<double>(*value) : 0.0;
}

}  // namespace

std::vector<ForecastEvent> SiteForecast(const almanac::ContactGeometry& geometry,
                                        const almanac::CivilDate& day, const StoredSite& site) {
  const almanac::Site place{.LatitudeDeg = Degrees(site.Latitude),
                            .LongitudeDeg = Degrees(site.Longitude),
                            .DistanceRe = 1.0,
                            .HeightMetres = Degrees(site.Height)};
  const almanac::SiteContacts contacts = almanac::FastSiteContacts(geometry, place, 1.0);
  std::vector<ForecastEvent> rows;
  for (int kind = 0; kind < almanac::SiteEventCount; ++kind) {
    const almanac::SiteEvent& event = contacts.Events[kind];
    ForecastEvent row{.Event = almanac::SiteEventNames[kind],
                      .Ut = std::string(NoEventTime),
                      .SunAltitude = "",
                      .Visible = false};
    // finite is passed to both text calls, and the row is filled only if it is still true after
    // both.
    bool finite = true;
    if (contacts.Crosses && event.Exists) {
      const std::string ut = almanac::ContactClockText(event.UtMjd, day, finite);
      const std::string altitude =
          almanac::FixedText(event.SunAltitudeDeg, almanac::AngleDecimals, finite);
      if (finite) {
        row.Ut = ut + " UT";
        row.SunAltitude = altitude;
        row.Visible = event.Visible;
      }
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace server
