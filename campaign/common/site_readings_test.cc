#include "campaign/common/site_readings.h"

#include <vector>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

TEST(SiteReadingsTest, TheReadingsTheCoordinatesTypedAllow) {
  // -13.75: .75 cannot be minutes.
  const std::vector<SiteReadingTrial> readings = SiteReadings(52.30L, -13.75L, 120.0);
  ASSERT_EQ(readings.size(), 4u);
  EXPECT_EQ(readings[0].Reading, SiteReading::LongitudeSign);
  EXPECT_EQ(readings[0].Site.LongitudeDeg, 13.75);
  EXPECT_EQ(readings[1].Reading, SiteReading::LatitudeSign);
  EXPECT_EQ(readings[1].Site.LatitudeDeg, -52.30);
  EXPECT_EQ(readings[2].Reading, SiteReading::Swapped);
  EXPECT_EQ(readings[2].Site.LatitudeDeg, -13.75);
  EXPECT_EQ(readings[2].Site.LongitudeDeg, 52.30);
  EXPECT_EQ(readings[3].Reading, SiteReading::DegreesMinutes);
  EXPECT_NEAR(readings[3].Site.LatitudeDeg, 52.5, 1e-12);  // 52 deg 30'
  EXPECT_EQ(readings[3].Site.LongitudeDeg, -13.75);
  for (const SiteReadingTrial& r : readings) {
    EXPECT_EQ(r.Site.DistanceRe, 1.0);  // on the Earth, at its height
    EXPECT_EQ(r.Site.HeightMetres, 120.0);
  }
  // A southern site in degrees and minutes both (33 deg 51', 151 deg 12',
  // hand-worked to 33.85 and 151.2); a longitude beyond 90
  // cannot be a latitude, and whole degrees hold no minutes.
  const std::vector<SiteReadingTrial> south = SiteReadings(-33.51L, 151.12L, 0.0);
  ASSERT_EQ(south.size(), 5u);
  EXPECT_EQ(south[2].Reading, SiteReading::DegreesMinutes);
  EXPECT_NEAR(south[2].Site.LatitudeDeg, -33.85, 1e-12);
  EXPECT_NEAR(south[2].Site.LongitudeDeg, 151.2, 1e-12);
  EXPECT_TRUE(SiteReadings(0.0L, 180.0L, 0.0).empty());
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
