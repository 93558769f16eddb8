#include "almanac/sun_and_planet.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "almanac/erfa_models_fixture.h"

#include "almanac/decimal_text.h"
#include "almanac/setup_answers.h"
#include "toolkit/clock_time.h"

namespace almanac {

namespace TRANSIT_TEST_FILE {

struct SetupCase {
  const char* Date;
  const char* Time;
  Planet Body;
  double RaDeg, DecDeg, RadiusArcmin, SiderealHours, SunDistanceAu, PlanetDistance;
};

// From astropy 5.2.1 (pyerfa 2.0.0.1) with its built-in ephemeris (ERFA
// epv00 and plan94), run once: get_body("sun") in the TETE frame (true
// equator and equinox, apparent); sidereal_time("apparent", "greenwich",
// "IAU2006A") at 0 h; the barycentric Earth, Sun and planet for D and r;
// UT1 set to UTC, TT from UTC by the leap seconds.
const SetupCase Cases[] = {
    {"2016-05-09", "14:57:22", Planet::Mercury, 46.956878, 17.577306, 15.839689, 15.149222,
     1.00973156, 0.45268875},
    {"2012-06-06", "01:30:00", Planet::Venus, 74.538705, 22.675462, 15.761478, 16.987382,
     1.01474197, 0.72604256},
    {"2019-11-11", "15:20:00", Planet::Mercury, 226.474843, -17.448693, 16.154849, 3.323270,
     0.99003300, 0.31412223},
    {"2004-06-08", "08:20:00", Planet::Venus, 76.819616, 22.887237, 15.756131, 17.114252,
     1.01508632, 0.72620793},
    // Near the equinox: the right ascension just past 0.
    {"2024-03-20", "12:00:00", Planet::Venus, 0.337687, 0.146509, 16.058629, 11.867843, 0.99596503,
     0.72820878},
};

// Both computations rest on the same ERFA routines; what separates them is
// the Sun's motion in the difference of their TT - UT (under a second,
// 0.04") and the rounding of their different paths: 0.1" in place, 1e-8 AU.
constexpr double PlaceToleranceDeg = 0.1 / 3600.0;
constexpr double DistanceToleranceAu = 1e-8;
constexpr double RadiusToleranceArcmin = 1e-6;

// astropy's builtin ephemeris: ERFA's models here too.
class SunAndPlanetOfErfa : public ErfaModels {};

TEST_F(SunAndPlanetOfErfa, AgreesWithAnIndependentReduction) {
  for (const SetupCase& c : Cases) {
    CivilDate date;
    ASSERT_TRUE(ParseDate(c.Date, date));
    const std::optional<int> read = toolkit::ReadTimeOfDay(c.Time);
    ASSERT_TRUE(read);
    const int seconds = *read;
    const SetupValues v = ComputeSetup(c.Body, date, seconds);
    EXPECT_NEAR(v.SunRaDeg, c.RaDeg, PlaceToleranceDeg) << c.Date;
    EXPECT_NEAR(v.SunDecDeg, c.DecDeg, PlaceToleranceDeg) << c.Date;
    EXPECT_NEAR(v.SunRadiusArcmin, c.RadiusArcmin, RadiusToleranceArcmin) << c.Date;
    EXPECT_EQ(toolkit::TimeOfDayText(v.SiderealSeconds),
              toolkit::TimeOfDayText(static_cast<int>(std::lround(c.SiderealHours * 3600.0))))
        << c.Date;
    EXPECT_NEAR(v.SunDistanceAu, c.SunDistanceAu, DistanceToleranceAu) << c.Date;
    EXPECT_NEAR(v.PlanetDistance, c.PlanetDistance, DistanceToleranceAu) << c.Date;
  }
}

// transit's built-in defaults are the setup of 9 May 2016 at the greatest
// transit (14:57:26 UT in the published canon): each agrees to its digits,
// except the Sun's place (46.59, 17.48), which is that of hours earlier.
TEST(SunAndPlanet, TheBuiltInDefaultsAtTheGreatestTransitOf2016) {
  bool finite = true;
  const std::array<std::string, 6> lines =
      SetupAnswerLines(Planet::Mercury, {2016, 5, 9}, 14 * 3600 + 57 * 60 + 26, finite);
  EXPECT_TRUE(finite);
  auto rounded = [&finite](const std::string& text, int decimals) {
    return FixedText(std::stod(text), decimals, finite);
  };
  EXPECT_EQ(rounded(lines[2], 2), "15.84");
  EXPECT_EQ(lines[3], "15:08:57");
  EXPECT_EQ(rounded(lines[4], 4), "1.0097");
  EXPECT_EQ(rounded(lines[5], 5), "0.45269");
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace almanac
