/*
 * Computes the setup values for an instant and writes them as text. ComputeSetup reads the
 * ephemeris once through EarthState, takes the Sun's apparent geocentric direction of date and the
 * geometric Earth–Sun distance, and adds the sidereal time at 0 h UT of the date. SetupAnswerTexts
 * then formats those values in the same order as SetupValues.
 */
#include "almanac/sun_and_planet.h"

#include <cmath>

#include <erfa.h>
#include <erfam.h>

#include "almanac/decimal_text.h"
#include "toolkit/clock_time.h"

namespace almanac {

namespace {
constexpr double ArcminutesPerRadian = ArcsecondsPerRadian / 60.0;
constexpr int SecondsPerDayInt = static_cast<int>(SecondsPerDay);
constexpr int AngleDecimals = 7;
constexpr int DistanceDecimals = 9;
}  // namespace

// The radius at 1 AU is divided by the geometric distance in AU. For example, at 1.00973 AU this
// gives 959.63 / 1.00973 = 950.38", which is 15.84', matching the test's 15.839689.
double SunAngularRadiusRadians(const EarthAndSun& state) {
  return SunRadiusAt1AuArcsec / Length(Subtract(state.Sun.Place, state.Earth.Place)) /
         ArcsecondsPerRadian;
}

SetupValues ComputeSetup(Planet planet, const CivilDate& date, double secondsOfDay) {
  const Instant instant = InstantOf(date, secondsOfDay);
  const EarthAndSun state = EarthState(instant);
  double sunLight = 0.0;
  const RaDec sun = ToRaDec(
      TrueOfDate(instant, ApparentDirection(planet, true, instant, state, state.Earth, sunLight)));
  const Instant midnight = InstantOf(date, 0.0);
  // The sidereal time is taken at the date's midnight, not at the instant, and turned from radians
  // into seconds of a day.
  const double sidereal = ApparentSiderealTime(midnight) / ERFA_D2PI * SecondsPerDayInt;
  SetupValues values;
  values.SunRaDeg = sun.Ra * ERFA_DR2D;
  values.SunDecDeg = sun.Dec * ERFA_DR2D;
  values.SunRadiusArcmin = SunAngularRadiusRadians(state) * ArcminutesPerRadian;
  // Rounding can give exactly 86400, and the modulo wraps that to 0. For example, 15.149222 h
  // becomes 54537.2 s, then 54537, shown as 15:08:57.
  values.SiderealSeconds = static_cast<int>(std::lround(sidereal)) % SecondsPerDayInt;
  values.SunDistanceAu = Length(Subtract(state.Sun.Place, state.Earth.Place));
  values.PlanetDistance = PlanetHeliocentricDistance(planet, instant);
  values.DeltaTSeconds = (instant.TtB - instant.UtB) * SecondsPerDay;
  return values;
}

std::array<std::string, 6> SetupAnswerTexts(const SetupValues& v, bool& finite) {
  // The same finite flag is passed to every FixedText, so any non-finite value clears it. The
  // sidereal time text does not touch the flag.
  return {FixedText(v.SunRaDeg, AngleDecimals, finite),
          FixedText(v.SunDecDeg, AngleDecimals, finite),
          FixedText(v.SunRadiusArcmin, AngleDecimals, finite),
          toolkit::TimeOfDayText(v.SiderealSeconds),
          FixedText(v.SunDistanceAu, DistanceDecimals, finite),
          FixedText(v.PlanetDistance, DistanceDecimals, finite)};
}

}  // namespace almanac
