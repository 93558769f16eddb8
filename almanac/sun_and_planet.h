// The setup quantities of transit from the ephemeris: the Sun's apparent
// geocentric place, size and distance, the sidereal time, and the planet's
// distance from the Sun.
#ifndef ALMANAC_SUN_AND_PLANET_H_
#define ALMANAC_SUN_AND_PLANET_H_

#include <array>
#include <string>

#include "almanac/calendar.h"
#include "almanac/ephemeris.h"
#include "almanac/planet.h"

namespace almanac {

struct SetupValues {
  double SunRaDeg;  // apparent, geocentric, true equator and equinox of date
  double SunDecDeg;
  double SunRadiusArcmin;  // 959.63" at 1 AU, at the geometric distance
  int SiderealSeconds;     // Greenwich apparent sidereal time at 0 h UT, whole seconds
  double SunDistanceAu;    // geometric
  double PlanetDistance;   // AU, heliocentric, geometric
  double DeltaTSeconds;    // TT - UT of the instant
};

// ComputeSetup: the setup values for the instant.
// Given: planet; date, Gregorian, UT; secondsOfDay, UT seconds since 0 h.
SetupValues ComputeSetup(Planet planet, const CivilDate& date, double secondsOfDay);

// SetupAnswerTexts: the six values as transit reads them, with enough
// digits that their rounding moves the reduced parallax by far less than
// 0.01%: the angles to 1e-7 degree or arcminute, the distances to 1e-9 AU.
// Returned: the texts; finite, set false when a value is not finite (see
//           FixedText).
std::array<std::string, 6> SetupAnswerTexts(const SetupValues& values, bool& finite);

// SunAngularRadiusRadians: the Sun's geocentric angular radius, from the
// EarthState of the instant.
double SunAngularRadiusRadians(const EarthAndSun& state);

}  // namespace almanac

#endif  // ALMANAC_SUN_AND_PLANET_H_
