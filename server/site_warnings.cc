#include "server/site_warnings.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "geometry/astronomical_constants.h"
#include "server/coast_land.h"
#include "server/site_forecast.h"
#include "toolkit/field_values.h"
#include "toolkit/shown_text.h"

namespace server {

namespace {

constexpr long double DegreesPerRadian = 57.295779513082320876798154814105L;
constexpr long double RightAngleDeg = 90.0L;

struct Point {
  long double Lat = 0.0L, Lon = 0.0L;
};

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
  return 2.0L * geometry::EarthRadiusKm * std::asin(std::sqrt(std::fmin(1.0L, h)));
}

// The nearest other site to a point: its distance, and its index.
struct Nearest {
  long double Km = INFINITY;
  std::size_t Index = 0;
};

Nearest NearestOf(const Point& point, const std::vector<Point>& others) {
  Nearest nearest;
  for (std::size_t i = 0; i < others.size(); ++i) {
    const long double km = DistanceKm(point, others[i]);
    if (km < nearest.Km) nearest = {km, i};
  }
  return nearest;
}

std::string Km(long double km) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0Lf km", km);
  return text;
}

// One other reading of the numbers, as text, and how the page names it.
struct Reading {
  std::string Latitude, Longitude;
  std::string What;   // "with the longitude's sign turned"
  std::string Check;  // what to check
};

std::vector<Reading> OtherReadings(const StoredSite& s) {
  const std::string lat = TurnedSign(s.Latitude), lon = TurnedSign(s.Longitude);
  return {{s.Latitude, lon, "with the longitude's sign turned",
           "the longitude's sign (east positive, west negative)"},
          {lat, s.Longitude, "with the latitude's sign turned",
           "the latitude's sign (north positive, south negative)"},
          {lat, lon, "with both signs turned", "the signs (north and east positive)"},
          {s.Longitude, s.Latitude, "with latitude and longitude swapped",
           "that the latitude comes first"}};
}

bool SunDownAtEveryContact(const std::vector<ForecastEvent>& events) {
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (i == static_cast<std::size_t>(almanac::SiteEventKind::Greatest)) continue;
    if (events[i].Visible) return false;
  }
  return true;
}

}  // namespace

std::string TurnedSign(const std::string& number) {
  if (number.starts_with('-')) return number.substr(1);
  if (number.starts_with('+')) return "-" + number.substr(1);
  return "-" + number;
}

std::vector<std::string> SiteWarnings(const almanac::ContactGeometry& geometry,
                                      const almanac::CivilDate& day, const StoredSite& site,
                                      const std::vector<StoredSite>& others) {
  std::vector<std::string> warnings;
  const std::optional<Point> point = PointOf(site.Latitude, site.Longitude);
  if (!point) return warnings;
  const std::string given = "(" + site.Latitude + ", " + site.Longitude + ")";
  if (GroundAt(point->Lat, point->Lon) == Ground::Sea && !NearCoast(point->Lat, point->Lon)) {
    warnings.push_back("The point " + given +
                       " lies at sea on the campaign's map: check the latitude and the "
                       "longitude (north and east positive).");
  }
  if (SunDownAtEveryContact(SiteForecast(geometry, day, site))) {
    warnings.push_back("The Sun is below the horizon at every contact at " + given +
                       ": the transit is not seen there. Check the longitude's sign.");
  }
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
  if (own.Km < NearerFromKm) return warnings;
  std::optional<Nearest> best;
  std::size_t bestReading = 0;
  const std::vector<Reading> readings = OtherReadings(site);
  for (std::size_t r = 0; r < readings.size(); ++r) {
    const std::optional<Point> p = PointOf(readings[r].Latitude, readings[r].Longitude);
    if (!p || (p->Lat == point->Lat && std::remainder(p->Lon - point->Lon, 360.0L) == 0.0L) ||
        (GroundAt(p->Lat, p->Lon) != Ground::Land && !NearCoast(p->Lat, p->Lon))) {
      continue;
    }
    const Nearest nearest = NearestOf(*p, places);
    if (nearest.Km <= NearerFraction * own.Km && (!best || nearest.Km < best->Km)) {
      best = nearest;
      bestReading = r;
    }
  }
  if (best) {
    const Reading& r = readings[bestReading];
    warnings.push_back("Read " + r.What + ", (" + r.Latitude + ", " + r.Longitude +
                       ") lies on land " + Km(best->Km) + " from the nearest other site ('" +
                       toolkit::ShownUtf8Excerpt(named[best->Index]->Observer) + "'), against " +
                       Km(own.Km) + " as given: check " + r.Check + ".");
  }
  return warnings;
}

}  // namespace server
