#include "campaign/timings/coastline.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

bool NearCoast(double lon, double lat, double within) {
  for (std::size_t i = 0; i < CoastlinePointCount; ++i) {
    const CoastPoint& p = CoastlinePoints[i];
    if (std::fabs(p.Lon10 / 10.0 - lon) <= within && std::fabs(p.Lat10 / 10.0 - lat) <= within) {
      return true;
    }
  }
  return false;
}

// The committed coastlines: their lengths add up, every point is on the
// map, no polyline jumps across it (a segment east of 180 degrees drawn
// from the west edge), and known capes lie on them (from an atlas, to half
// a degree; Cape Horn's small island, which the crude shoreline leaves
// out, to a degree): the Cape of Good Hope, Cape Horn, the North Cape, Cape York;
// mid-ocean and mid-continent points do not.
TEST(CoastlineTest, TheWorldsShoresWhereTheyAre) {
  std::size_t points = 0;
  for (std::size_t line = 0; line < CoastlineCount; ++line) {
    ASSERT_GE(CoastlineLengths[line], 2u);
    for (std::size_t i = 1; i < CoastlineLengths[line]; ++i) {
      const CoastPoint& a = CoastlinePoints[points + i - 1];
      const CoastPoint& b = CoastlinePoints[points + i];
      EXPECT_LE(std::abs(a.Lon10 - b.Lon10), 200) << "polyline " << line;
    }
    points += CoastlineLengths[line];
  }
  EXPECT_EQ(points, CoastlinePointCount);
  for (std::size_t i = 0; i < CoastlinePointCount; ++i) {
    EXPECT_LE(std::abs(CoastlinePoints[i].Lon10), 1800);
    EXPECT_LE(std::abs(CoastlinePoints[i].Lat10), 900);
  }
  EXPECT_TRUE(NearCoast(18.5, -34.4, 0.5));   // Cape of Good Hope
  EXPECT_TRUE(NearCoast(-67.3, -56.0, 1.0));  // Cape Horn
  EXPECT_TRUE(NearCoast(25.8, 71.2, 0.5));    // the North Cape
  EXPECT_TRUE(NearCoast(142.5, -10.7, 0.5));  // Cape York
  EXPECT_FALSE(NearCoast(-30.0, 0.0, 3.0));   // the mid-Atlantic
  EXPECT_FALSE(NearCoast(90.0, 45.0, 3.0));   // Dzungaria
  std::string svg;
  DrawCoastlines(svg, {0.0L, 0.0L, 360.0L, 180.0L});
  std::size_t polylines = 0;
  for (std::size_t at = svg.find("<polyline "); at != std::string::npos;
       at = svg.find("<polyline ", at + 1)) {
    ++polylines;
  }
  EXPECT_EQ(polylines, CoastlineCount);
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
