// The Sun, the Earth and the planet: from a JPL ephemeris (JPL's DE405 of
// 1960 to 2060, built into the programs, or a file of the user's), else from
// ERFA (the Earth from eraEpv00, the planet from eraPlan94, whose J2000.0
// mean frame is taken for the ICRS: the two differ by 0.02", far below
// Plan94's errors); precession-nutation IAU 2006/2000A, Greenwich apparent
// sidereal time.  Positions are barycentric in the ICRS, in AU and AU per
// day.
#ifndef ALMANAC_EPHEMERIS_H_
#define ALMANAC_EPHEMERIS_H_

#include <string>

#include <erfam.h>

#include "almanac/calendar.h"
#include "almanac/planet.h"
#include "almanac/vector3.h"

namespace almanac {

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

// Where the positions come from.
enum class EphemerisKind {
  BuiltIn,  // JPL's DE405 over its span, ERFA's models outside it
  File,     // a JPL binary ephemeris given by the user, and nothing else
  Erfa      // ERFA's models (Plan94, Epv00) everywhere
};

// The environment's variable that names a JPL file for every program.
constexpr char EphemerisVariable[] = "TRANSIT_EPHEMERIS";

// UseEphemerisFile: take every position from a JPL binary ephemeris.
// Given:    path, the file (any of JPL's, either byte order).
// Returned: true, the file in use from then on; or false and why, as
//           "PATH: reason" (the file unchanged in use).
// Notes:    The file is mapped into memory and stays so.
bool UseEphemerisFile(const std::string& path, std::string& why);

// UseEphemerisKind: the built-in DE405 or ERFA's models from then on.
// Given:    kind, BuiltIn or Erfa.
void UseEphemerisKind(EphemerisKind kind);

// UseEphemerisOfEnvironment: the file that TRANSIT_EPHEMERIS names, if it
// is set and not empty; else the built-in one.
// Returned: false and why ("TRANSIT_EPHEMERIS=PATH: reason") when the file
//           is not one.
// Notes:    The first position asked for calls it, once, when no other
//           choice was made before; a failure there ends the program with
//           the message on standard error and status 1.
bool UseEphemerisOfEnvironment(std::string& why);

// EphemerisInUse: the kind of the ephemeris in use.
EphemerisKind EphemerisInUse();

// EphemerisSpan: the span of the JPL ephemeris in use, as modified Julian
// dates (TDB); false for ERFA's models, which have no limit here.
bool EphemerisSpan(double& firstMjd, double& lastMjd);

// EphemerisSpanText: the span of the JPL ephemeris in use,
// "1959-12-10 to 2060-01-30"; empty for ERFA's models.
std::string EphemerisSpanText();

// EphemerisFileName: the JPL ephemeris in use and its file, "JPL DE440
// (FILE)"; "JPL DE405 (built in)" for the built-in one, empty for ERFA's.
std::string EphemerisFileName();

// EphemerisName: what gave the positions at a modified Julian date of TT:
// "JPL DE405 (built in, 1959-12-10 to 2060-01-30)", "JPL DE440 (FILE)" or
// "ERFA Plan94 and Epv00", outside DE405's span with how far they may be off
// (the figures above).
std::string EphemerisName(double ttMjd);

// EphemerisLine: "Ephemeris: " and EphemerisName, the line by which every
// report names what gave its numbers (without a line end).
std::string EphemerisLine(double ttMjd);

// EphemerisCovers: whether the file in use holds the modified Julian date
// of TT (always true with the built-in one or ERFA's).
// Notes:    outside a file's span ERFA's models serve, as outside the
//           built-in one's; the almanac refuses such a date beforehand.
bool EphemerisCovers(double ttMjd);

// How far ERFA's Plan94 and Epv00 lie from DE405 over 1960 to 2060, seen
// from the geocentre (almanac/data/plan94-vs-de405.txt): the largest
// difference in the planet's place less the Sun's, every 2 days, arcseconds,
// and in the contacts of the 16 transits of that span, seconds.
constexpr double Plan94MercuryErrorArcsec = 1.9;
constexpr double Plan94VenusErrorArcsec = 10.5;
constexpr double Plan94MercuryContactErrorSeconds = 16.4;
constexpr double Plan94VenusContactErrorSeconds = 49.7;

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

// What the aberration takes of an observer, the same for every body it
// sees at an instant.
struct ObserverMotion {
  Vector3 Velocity;      // the observer's barycentric motion in units of c
  double SunDistanceAu;  // the observer's distance from the Sun
  double Contraction;    // sqrt(1 - v^2 / c^2), the reciprocal of the Lorentz factor
};

// MotionOfObserver: the part of AberratedDirection shared by the bodies.
// Given:    observer, barycentric place and motion; sunPlace, the Sun's
//           barycentric place, as for AberratedDirection.
ObserverMotion MotionOfObserver(const PlaceAndMotion& observer, const Vector3& sunPlace);

// AberratedDirectionFor: AberratedDirection on the observer's motion
// computed once, to the same bits.
Vector3 AberratedDirectionFor(const Vector3& towards, const ObserverMotion& motion,
                              double& distance);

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

}  // namespace almanac

#endif  // ALMANAC_EPHEMERIS_H_
