#include "server/coast_land.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "campaign/timings/coastline.h"
#include "geometry/astronomical_constants.h"

namespace server {

namespace {

constexpr long double TenthsPerDegree = 10.0L;
constexpr long double FullTurnDeg = 360.0L;
constexpr long double DegreesPerRadian = 57.295779513082320876798154814105L;

// The distance from the origin to the segment from a to b, in the plane.
long double SegmentDistance(long double ax, long double ay, long double bx, long double by) {
  const long double dx = bx - ax, dy = by - ay, length = dx * dx + dy * dy;
  const long double t =
      length == 0.0L ? 0.0L : std::clamp(-(ax * dx + ay * dy) / length, 0.0L, 1.0L);
  return std::hypot(ax + t * dx, ay + t * dy);
}

}  // namespace

Ground GroundAt(long double latitudeDeg, long double longitudeDeg) {
  if (latitudeDeg < LowestMappedLatitudeDeg) return Ground::Unmapped;
  // In tenths of a degree, as the map keeps its points, -1800 to 1800.
  const long double lon = std::remainder(longitudeDeg, FullTurnDeg) * TenthsPerDegree;
  const long double lat = latitudeDeg * TenthsPerDegree;
  std::size_t crossings = 0;
  std::size_t at = 0;
  for (std::size_t line = 0; line < campaign::CoastlineCount; ++line) {
    const std::size_t end = at + campaign::CoastlineLengths[line];
    for (std::size_t i = at; i + 1 < end && i + 1 < campaign::CoastlinePointCount; ++i) {
      const campaign::CoastPoint& a = campaign::CoastlinePoints[i];
      const campaign::CoastPoint& b = campaign::CoastlinePoints[i + 1];
      if ((a.Lon10 > lon) == (b.Lon10 > lon)) continue;
      const long double crossLat = a.Lat10 + (lon - a.Lon10) * (b.Lat10 - a.Lat10) /
                                                 static_cast<long double>(b.Lon10 - a.Lon10);
      if (crossLat > lat) ++crossings;
    }
    at = end;
  }
  return crossings % 2 == 1 ? Ground::Land : Ground::Sea;
}

bool NearCoast(long double latitudeDeg, long double longitudeDeg) {
  const long double kmPerDegree = geometry::EarthRadiusKm / DegreesPerRadian;
  const long double kmPerTenth = kmPerDegree / TenthsPerDegree;
  const long double scale = std::cos(latitudeDeg / DegreesPerRadian);
  const long double lon = std::remainder(longitudeDeg, FullTurnDeg) * TenthsPerDegree;
  const long double lat = latitudeDeg * TenthsPerDegree;
  // A point's place from the given one, in km, across 180 degrees too.
  const auto x = [&](const campaign::CoastPoint& p) {
    return std::remainder(p.Lon10 - lon, FullTurnDeg * TenthsPerDegree) * scale * kmPerTenth;
  };
  const auto y = [&](const campaign::CoastPoint& p) { return (p.Lat10 - lat) * kmPerTenth; };
  const long double band = CoastBandKm / kmPerTenth;  // in tenths of a degree of latitude
  std::size_t at = 0;
  for (std::size_t line = 0; line < campaign::CoastlineCount; ++line) {
    const std::size_t end = at + campaign::CoastlineLengths[line];
    for (std::size_t i = at; i + 1 < end && i + 1 < campaign::CoastlinePointCount; ++i) {
      const campaign::CoastPoint& a = campaign::CoastlinePoints[i];
      const campaign::CoastPoint& b = campaign::CoastlinePoints[i + 1];
      // A segment wholly north or south of the band is passed over at once.
      if ((a.Lat10 - lat > band && b.Lat10 - lat > band) ||
          (lat - a.Lat10 > band && lat - b.Lat10 > band)) {
        continue;
      }
      if (SegmentDistance(x(a), y(a), x(b), y(b)) <= CoastBandKm) return true;
    }
    at = end;
  }
  return false;
}

}  // namespace server
