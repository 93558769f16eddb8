#include "almanac/earth_site.h"

#include <gtest/gtest.h>

namespace {

// From the ellipsoid's own formulas, worked independently (a = 6378137 m,
// f = 1 / 298.257223563, e^2 = f (2 - f), N = a / sqrt(1 - e^2 sin^2 phi)):
// x = (N + h) cos phi cos lambda / a, y = (N + h) cos phi sin lambda / a,
// z = (N (1 - e^2) + h) sin phi / a.
TEST(EarthSiteTest, TheEllipsoidsPlaces) {
  struct Case {
    Site Where;
    double X, Y, Z;
  };
  const Case cases[] = {
      {{0.0, 0.0, 1.0}, 1.0, 0.0, 0.0},
      {{0.0, 90.0, 1.0}, 0.0, 1.0, 0.0},
      {{90.0, 0.0, 1.0}, 0.0, 0.0, 0.996647189335},  // b / a
      {{45.0, 0.0, 1.0}, 0.708293170694, 0.0, 0.703551587065},
      {{-33.93, 18.47, 1.0}, 0.787802976357, 0.263136595989, -0.555022074937},
      // 8,848 m above Greenwich, the distance not read.
      {{51.48, -0.0015, 1.1, 8848.0}, 0.624931721686, -0.000016360674, 0.779835797985},
  };
  for (const Case& c : cases) {
    const Vector3 p = EarthFixedPlace(c.Where);
    EXPECT_NEAR(p.X, c.X, 1e-12) << c.Where.LatitudeDeg;
    EXPECT_NEAR(p.Y, c.Y, 1e-12) << c.Where.LatitudeDeg;
    EXPECT_NEAR(p.Z, c.Z, 1e-12) << c.Where.LatitudeDeg;
  }
}

}  // namespace
