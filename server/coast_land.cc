#include "server/coast_land.h"

#include <cmath>
#include <cstddef>

#include "campaign/timings/coastline.h"

namespace server {

namespace {

constexpr long double TenthsPerDegree = 10.0L;
constexpr long double FullTurnDeg = 360.0L;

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

}  // namespace server
