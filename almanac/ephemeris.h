// The Sun and the planet from ERFA: the Earth from eraEpv00, the planet from
// eraPlan94, precession-nutation IAU 2006/2000A, Greenwich apparent sidereal
// time.  Positions are barycentric in the ICRS (the planet's J2000.0 mean
// frame is taken for it: the two differ by 0.02", far below Plan94's errors),
// in AU and AU per day.
#ifndef ALMANAC_EPHEMERIS_H_
#define ALMANAC_EPHEMERIS_H_

#include <erfam.h>

#include "almanac/calendar.h"
#include "almanac/planet.h"
#include "almanac/vector3.h"

// An instant in the two time scales, each a Julian date in two parts.
struct Instant {
  double UtA, UtB;  // UT1, taken as UTC
  double TtA, TtB;  // TT = UT1 + Delta T
};

// A place and a motion: AU, AU per day.
struct PlaceAndMotion {
  Vector3 Place;
  Vector3 Motion;
};

// A direction as right ascension and declination, radians.
struct RaDec {
  double Ra;  // 0 to 2 pi
  double Dec;
};

// InstantOf: the instant secondsOfDay seconds of UT after 0 h UT of date.
// Notes: TT - UT from DeltaTSeconds for that moment.
Instant InstantOf(const CivilDate& date, double secondsOfDay);

// UtMjdOf: the modified Julian date of UT secondsOfDay seconds after 0 h UT
// of date.
double UtMjdOf(const CivilDate& date, double secondsOfDay);

// InstantOfUtMjd: the instant at a modified Julian date of UT.
Instant InstantOfUtMjd(double mjd);

// EarthState: the Earth's barycentric place and motion, and the Sun's
// barycentric place and motion, at the instant.
struct EarthAndSun {
  PlaceAndMotion Earth;
  PlaceAndMotion Sun;
};
EarthAndSun EarthState(const Instant& instant);

// ApparentDirection: the apparent direction of the Sun or the planet seen
// from an observer, light time and aberration applied (the observer's
// motion, relativistic form of eraAb), in the ICRS; unit vector.
// Given:    planet; sun, true for the Sun, false for the planet; instant;
//           now, EarthState of the instant; observer, barycentric place and
//           motion (AU, AU/day) at the instant.
// Returned: the unit vector; distance, the light-time distance (AU).
// Notes:    the Sun's light deflection is left out: the planet, in front of
//           the Sun, is not seen past it, and the Sun's own centre is not
//           displaced.
Vector3 ApparentDirection(Planet planet, bool sun, const Instant& instant, const EarthAndSun& now,
                          const PlaceAndMotion& observer, double& distance);

// AberratedDirection: the apparent direction of a body from its place
// relative to the observer, the last step of ApparentDirection.
// Given:    towards, the body's place at the time its light left it less
//           the observer's place now (AU); observer, barycentric place and
//           motion now; sunPlace, the Sun's barycentric place now.
// Returned: the unit vector; distance, the length of towards (AU).
Vector3 AberratedDirection(const Vector3& towards, const PlaceAndMotion& observer,
                           const Vector3& sunPlace, double& distance);

// The iterations of the light time from the observer's place: the last
// places the body to better than a metre.
constexpr int LightTimeIterations = 3;

// PlanetFromSun: the planet's geometric place relative to the Sun (ICRS,
// AU) at the instant's TT less lightDays.
Vector3 PlanetFromSun(Planet planet, const Instant& instant, double lightDays);

// PlanetHeliocentricDistance: the planet's geometric distance r from the Sun
// (AU) at the instant.
double PlanetHeliocentricDistance(Planet planet, const Instant& instant);

// TrueOfDate: the ICRS direction in the true equator and equinox of date
// (bias, precession IAU 2006, nutation IAU 2000A).
Vector3 TrueOfDate(const Instant& instant, const Vector3& icrs);
// FromTrueOfDate: the inverse of TrueOfDate.
Vector3 FromTrueOfDate(const Instant& instant, const Vector3& trueOfDate);

// ToRaDec: right ascension (0 to 2 pi) and declination of a vector.
RaDec ToRaDec(const Vector3& v);

// ApparentSiderealTime: Greenwich apparent sidereal time (IAU 2006/2000A), radians.
double ApparentSiderealTime(const Instant& instant);

constexpr double SecondsPerDay = ERFA_DAYSEC;
constexpr double MetresPerAu = ERFA_DAU;
constexpr double ArcsecondsPerRadian = ERFA_DR2AS;
constexpr double EarthRadiusMetres = 6378137.0;  // WGS84 equatorial radius, transit's RE
constexpr double SunRadiusAt1AuArcsec = 959.63;  // the almanacs' 696,000 km

#endif  // ALMANAC_EPHEMERIS_H_
