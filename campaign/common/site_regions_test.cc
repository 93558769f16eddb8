#include "campaign/common/site_regions.h"

#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

// The cells by hand: 40N to 50N is a band whose middle, 45N, makes a cell
// square at 10 / cos 45 = 14.1 degrees of longitude, nearest 15 among the
// divisors of 360; 50N to 60N: 10 / cos 55 = 17.4, so 18; 0N to 10N: 10.04,
// so 10; 80N to 90N: 10 / cos 85 = 114.7, so 120.
TEST(SiteRegionsTest, NamesTheCellOfASite) {
  const struct {
    double Latitude, Longitude;
    const char* Name;
  } cases[] = {
      {45.0, 7.5, "40N to 50N, 0E to 15E"},
      {40.0, 0.0, "40N to 50N, 0E to 15E"},  // on the south and west edges
      {51.5, -0.1, "50N to 60N, 18W to 0E"},
      {-33.9, 151.2, "40S to 30S, 144E to 156E"},  // 10 / cos 35 = 12.2: 12
      {5.0, 359.0, "0N to 10N, 10W to 0E"},        // 359E is 1W
      {5.0, -180.0, "0N to 10N, 180 to 170W"},
      {5.0, 180.0, "0N to 10N, 180 to 170W"},
      {89.0, 100.0, "80N to 90N, 60E to 180"},
      {90.0, 0.0, "80N to 90N, 60W to 60E"},
      {-90.0, 0.0, "90S to 80S, 60W to 60E"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RegionName(RegionOf(c.Latitude, c.Longitude)), c.Name)
        << c.Latitude << ", " << c.Longitude;
  }
}

// The wide regions, by the same rule with bands of 30 degrees: from 30N to
// 60N the square width is 30 / cos 45 = 42.4, and 45 is nearer by ratio
// than 40 (1.0607 against 1.0607 the other way, by 1e-4); from 0N to 30N,
// 30 / cos 15 = 31.1: 30.
TEST(SiteRegionsTest, WideRegionsAreCountriesOfThirtyDegrees) {
  EXPECT_EQ(WideRegionOf(45.0, 1.0), WideRegionOf(59.0, 44.0));
  EXPECT_NE(WideRegionOf(45.0, 44.0), WideRegionOf(45.0, 46.0));
  EXPECT_NE(WideRegionOf(29.0, 1.0), WideRegionOf(31.0, 1.0));
  EXPECT_EQ(WideRegionOf(1.0, 1.0), WideRegionOf(29.0, 29.0));
  EXPECT_NE(WideRegionOf(1.0, 29.0), WideRegionOf(1.0, 31.0));
}

// Every cell of a fine grid of sites holds its sites, the cells are
// numbered without gaps, and their areas (the band's area over its cells)
// stay within a factor 1.3 of a square of 10 degrees at the equator.
TEST(SiteRegionsTest, TheCellsCoverTheSphereInAboutEqualAreas) {
  std::set<std::size_t> seen;
  for (double lat = -89.5; lat < 90.0; lat += 1.0) {
    for (double lon = -179.5; lon < 180.0; lon += 1.0) {
      const std::size_t region = RegionOf(lat, lon);
      seen.insert(region);
      const RegionBounds b = BoundsOfRegion(region);
      ASSERT_TRUE(b.SouthDeg <= lat && lat < b.NorthDeg && b.WestDeg <= lon && lon < b.EastDeg)
          << lat << ", " << lon << ": " << RegionName(region);
    }
  }
  ASSERT_EQ(*seen.begin(), 0u);
  ASSERT_EQ(*seen.rbegin() + 1, seen.size());
  const double deg = std::numbers::pi / 180.0;
  const double square = 10.0 * deg * (std::sin(5.0 * deg) - std::sin(-5.0 * deg));
  for (std::size_t region : seen) {
    const RegionBounds b = BoundsOfRegion(region);
    const double area =
        (b.EastDeg - b.WestDeg) * deg * (std::sin(b.NorthDeg * deg) - std::sin(b.SouthDeg * deg));
    EXPECT_LT(std::fabs(std::log(area / square)), std::log(1.3)) << RegionName(region);
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
