#include "almanac/sun_rise_set.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "almanac/ephemeris.h"

namespace almanac {

namespace TRANSIT_TEST_FILE {

struct SunriseCase {
  const char* Name;
  double LatitudeDeg, LongitudeDeg, InstantMjd;
  double RiseMjd, SetMjd;  // UT; 0 where there is none
  const char* Polar;       // "polar day", "polar night" or empty
};

// From astropy 5.2.1 on JPL's DE405 (`almanac/data/de405-reference.py
// sunrise`, run once): the Sun's topocentric apparent altitude without
// refraction crossing -0.833 degrees, on the site's day from local mean
// midnight, to 0.01 s; polar day and night where the Sun never crosses.
// The almanac takes the Sun's geocentric place (its parallax moves the
// instants by under a second); a minute is allowed, as a class reads them.
const SunriseCase Cases[] = {
    {"Graz", 47.07, 15.44, 63549.371, 63549.249587, 63549.642502, ""},
    {"Cape Town", -33.93, 18.42, 63549.371, 63549.149663, 63549.726551, ""},
    {"Longyearbyen", 78.22, 15.65, 63549.371, 0.000000, 0.000000, "polar night"},
    {"Longyearbyen", 78.22, 15.65, 57517.623, 0.000000, 0.000000, "polar day"},
    {"McMurdo", -77.85, 166.67, 57517.623, 0.000000, 0.000000, "polar night"},
    {"Tromso", 69.65, 18.96, 58798.639, 58798.333614, 58798.538007, ""},
    {"Honolulu", 21.31, -157.86, 56084.062, 56083.658798, 56084.216393, ""},
    {"Sydney", -33.87, 151.21, 56084.062, 56083.871089, 56084.286912, ""},
    {"Apia", -13.83, -171.76, 63549.371, 63548.700925, 63549.231534, ""},
    {"Kiritimati", 1.87, -157.4, 63549.371, 63548.675516, 63549.177038, ""},
    {"Quito", -0.23, -78.52, 53164.347, 53164.465236, 53164.969773, ""},
    {"London", 51.4779, -0.0015, 56084.062, 56084.156344, 56084.842257, ""},
    {"Reykjavik", 64.15, -21.94, 53164.347, 53164.129593, 53164.992237, ""},
};
constexpr double ToleranceSeconds = 60.0;

TEST(SunRiseSet, AgreesWithAstropyPolarDaysAndNightsIncluded) {
  for (const SunriseCase& c : Cases) {
    const SunDayGeometry geometry = MakeSunDayGeometry(c.InstantMjd);
    const Site site = {c.LatitudeDeg, c.LongitudeDeg, 1.0, 0.0};
    const SunRiseSet got = SunRiseAndSet(geometry, site, c.InstantMjd);
    EXPECT_EQ(got.Rises, c.RiseMjd != 0.0) << c.Name;
    EXPECT_EQ(got.Sets, c.SetMjd != 0.0) << c.Name;
    if (got.Rises && c.RiseMjd != 0.0) {
      EXPECT_NEAR((got.RiseUtMjd - c.RiseMjd) * SecondsPerDay, 0.0, ToleranceSeconds) << c.Name;
    }
    if (got.Sets && c.SetMjd != 0.0) {
      EXPECT_NEAR((got.SetUtMjd - c.SetMjd) * SecondsPerDay, 0.0, ToleranceSeconds) << c.Name;
    }
    const std::string polar = c.Polar;
    EXPECT_EQ(got.Kind, polar == "polar day"     ? SunDayKind::PolarDay
                        : polar == "polar night" ? SunDayKind::PolarNight
                                                 : SunDayKind::RisesAndSets)
        << c.Name;
  }
}

// The site's day runs from its local mean midnight: at longitude 90 E that
// is 18 h UT of the day before.
TEST(SunRiseSet, TheSiteDayStartsAtLocalMeanMidnight) {
  EXPECT_DOUBLE_EQ(SiteDayStart(60000.5, 90.0), 59999.75);
  EXPECT_DOUBLE_EQ(SiteDayStart(60000.8, 90.0), 60000.75);
  EXPECT_DOUBLE_EQ(SiteDayStart(60000.1, -90.0), 59999.25);
  EXPECT_DOUBLE_EQ(SiteDayStart(60000.3, -90.0), 60000.25);
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace almanac
