/*
 * Builds the registration warnings for a site that may be mistyped. Each site's text numbers are
 * read into a Point, and a Point at sea away from a coast gets a warning. So does a point whose
 * forecast shows the Sun down at every contact. The last check compares distances to the other
 * sites: OtherReadings gives four other readings of the same text, NearestOf measures each against
 * the others, and only the best reading that is much nearer becomes a warning.
 */
#include "server/site_warnings.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "geometry/astronomical_constants.h"
#include "server/coast_land.h"
#include "server/page_catalog.h"
#include "server/site_forecast.h"
#include "toolkit/field_values.h"
#include "toolkit/shown_text.h"

namespace server {

namespace {

// Degrees in one radian (180 divided by pi), used to turn degrees into radians for the
// trigonometry.
constexpr long double DegreesPerRadian = 57.295779513082320876798154814105L;
constexpr long double RightAngleDeg = 90.0L;

struct Point {
  long double Lat = 0.0L, Lon = 0.0L;
};

// Only latitudes within 90 degrees either way are accepted; longitude is not limited, because
// DistanceKm and GroundAt only receive it through trigonometry or as given.
std::optional<Point> PointOf(const std::string& latitude, const std::string& longitude) {
  const std::optional<long double> lat = toolkit::ReadFieldNumber(latitude, false);
  const std::optional<long double> lon = toolkit::ReadFieldNumber(longitude, false);
  if (!lat || !lon || std::fabs(*lat) > RightAngleDeg) return std::nullopt;
  return Point{*lat, *lon};
}

// The great circle between two points, in km (haversine).
long double DistanceKm(const Point& a, const Point& b) {
  const long double la = a.Lat / DegreesPerRadian, lb = b.Lat / DegreesPerRadian;
  const long double dlat = lb - la, dlon = (b.Lon - a.Lon) / DegreesPerRadian;
  const long double h = std::sin(dlat / 2) * std::sin(dlat / 2) +
                        std::cos(la) * std::cos(lb) * std::sin(dlon / 2) * std::sin(dlon / 2);
  // fmin keeps h at most 1, so rounding can never hand asin a value beyond its domain for nearly
  // antipodal points.
  return 2.0L * geometry::EarthRadiusKm * std::asin(std::sqrt(std::fmin(1.0L, h)));
}

// The nearest other site to a point: its distance, and its index.
struct Nearest {
  // Starts at infinity, so with no others the result keeps INFINITY and index 0. SiteWarnings
  // returns early on an empty list before this can matter.
  long double Km = INFINITY;
  std::size_t Index = 0;
};

Nearest NearestOf(const Point& point, const std::vector<Point>& others) {
  Nearest nearest;
  for (std::size_t i = 0; i < others.size(); ++i) {
    const long double km = DistanceKm(point, others[i]);
    // Strictly less, so among sites at the same distance the first one listed wins.
    if (km < nearest.Km) nearest = {km, i};
  }
  return nearest;
}

// A distance in whole km, for a warning.
std::string Km(long double km) {
  char text[32];
  // Rounds to the nearest whole km, so 72.6 prints as "73" and 749.6 as "750".
  std::snprintf(text, sizeof text, "%.0Lf", km);
  return text;
}

// One other reading of the numbers, as text.
struct Reading {
  std::string Latitude, Longitude;
};

// The readings in the order of NearerWarning's kinds.
std::vector<Reading> OtherReadings(const StoredSite& s) {
  // The index of each entry is the kind NearerWarning switches on: 0 turns the longitude's sign, 1
  // the latitude's, 2 both, and 3 swaps the two numbers.
  const std::string lat = TurnedSign(s.Latitude), lon = TurnedSign(s.Longitude);
  return {{s.Latitude, lon}, {lat, s.Longitude}, {lat, lon}, {s.Longitude, s.Latitude}};
}

// The warning that reading r (of OtherReadings) of a site lies on land
// and nearer the other sites than the site as given.
std::string NearerWarning(std::size_t r, const Reading& reading, const std::string& km,
                          const std::string& other, const std::string& own) {
  const std::initializer_list<TextValue> values = {{"latitude", reading.Latitude},
                                                   {"longitude", reading.Longitude},
                                                   {"km", km},
                                                   {"other", other},
                                                   {"own", own}};
  switch (r) {
    case 0:
      return PageText("site.warning-longitude-sign", values);
    case 1:
      return PageText("site.warning-latitude-sign", values);
    case 2:
      return PageText("site.warning-both-signs", values);
    default:
      break;
  }
  // Any index past 2 gives the swapped wording, so index 3 lands here.
  return PageText("site.warning-swapped", values);
}

// Index Greatest is skipped, so only the contacts count. An empty events list returns true.
bool SunDownAtEveryContact(const std::vector<ForecastEvent>& events) {
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (i == static_cast<std::size_t>(almanac::SiteEventKind::Greatest)) continue;
    if (events[i].Visible) return false;
  }
  return true;
}

}  // namespace

std::string TurnedSign(const std::string& number) {
  // Only the text changes, so trailing zeros stay: "-3.40" becomes "3.40" and "+3.4" becomes
  // "-3.4".
  if (number.starts_with('-')) return number.substr(1);
  if (number.starts_with('+')) return "-" + number.substr(1);
  return "-" + number;
}

std::vector<std::string> SiteWarnings(const almanac::ContactGeometry& geometry,
                                      const almanac::CivilDate& day, const StoredSite& site,
                                      const std::vector<StoredSite>& others) {
  std::vector<std::string> warnings;
  const std::optional<Point> point = PointOf(site.Latitude, site.Longitude);
  // A site whose numbers do not read, or whose latitude is beyond 90, gets no warnings at all.
  if (!point) return warnings;
  const std::initializer_list<TextValue> given = {{"latitude", site.Latitude},
                                                  {"longitude", site.Longitude}};
  if (GroundAt(point->Lat, point->Lon) == Ground::Sea && !NearCoast(point->Lat, point->Lon)) {
    warnings.push_back(PageText("site.warning-sea", given));
  }
  if (SunDownAtEveryContact(SiteForecast(geometry, day, site))) {
    warnings.push_back(PageText("site.warning-sun-down", given));
  }
  // places and named are filled together, so a Nearest's Index into places also picks the site's
  // name in named. Others whose numbers do not read are left out of both.
  std::vector<Point> places;
  std::vector<const StoredSite*> named;
  for (const StoredSite& other : others) {
    if (const std::optional<Point> p = PointOf(other.Latitude, other.Longitude)) {
      places.push_back(*p);
      named.push_back(&other);
    }
  }
  if (places.empty()) return warnings;
  const Nearest own = NearestOf(*point, places);
  // A site within NearerFromKm of some other site is never warned about another reading. For
  // example, Lagos at (6.5, 3.4) lies well within 300 km of Abeokuta.
  if (own.Km < NearerFromKm) return warnings;
  std::optional<Nearest> best;
  std::size_t bestReading = 0;
  const std::vector<Reading> readings = OtherReadings(site);
  for (std::size_t r = 0; r < readings.size(); ++r) {
    const std::optional<Point> p = PointOf(readings[r].Latitude, readings[r].Longitude);
    // A reading is skipped when it does not parse, when a swap puts a longitude beyond 90 into the
    // latitude, or when it gives the same point. A latitude "0" turned to "-0" is the same point,
    // and so are longitudes 360 degrees apart. It is also skipped when it lies neither on land nor
    // near a coast.
    if (!p || (p->Lat == point->Lat && std::remainder(p->Lon - point->Lon, 360.0L) == 0.0L) ||
        (GroundAt(p->Lat, p->Lon) != Ground::Land && !NearCoast(p->Lat, p->Lon))) {
      continue;
    }
    const Nearest nearest = NearestOf(*p, places);
    // A reading must be within NearerFraction of the own distance and beat earlier readings
    // strictly. For example, 72.6 km is less than 0.25 × 749.6 = 187.4 km, so it qualifies.
    if (nearest.Km <= NearerFraction * own.Km && (!best || nearest.Km < best->Km)) {
      best = nearest;
      bestReading = r;
    }
  }
  if (best) {
    warnings.push_back(NearerWarning(bestReading, readings[bestReading], Km(best->Km),
                                     toolkit::ShownUtf8Excerpt(named[best->Index]->Observer),
                                     Km(own.Km)));
  }
  return warnings;
}

}  // namespace server
