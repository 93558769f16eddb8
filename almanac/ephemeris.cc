/*
 * Chooses the source of every position and turns times and places into apparent directions. One
 * process-wide EphemerisState holds the choice: a JPL file mapped into memory, the built-in JPL
 * series, or ERFA's Plan94 and Epv00 models. The Use functions set that state; the first read
 * through ChosenState takes the environment's choice if none was made, and ends the program if
 * that fails. Each position routine asks JplAt whether a JPL series covers the TT date, feeding it
 * TDB and converting kilometres to AU, and falls back to ERFA otherwise. Around these sit UT to TT
 * through Delta T, light time, aberration, precession-nutation and sidereal time.
 */
#include "almanac/ephemeris.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <erfa.h>
#include <erfam.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "almanac/builtin_ephemeris.h"
#include "almanac/calendar.h"
#include "almanac/delta_t.h"
#include "almanac/jpl_ephemeris.h"

namespace almanac {

namespace {

// JPL series give kilometres, and ERFA_DAU is the AU in metres.
constexpr double KilometresPerAu = ERFA_DAU / 1000.0;
// TDB - TT at the geocentre, the two largest terms (seconds): good to 30
// microseconds, in which the Earth moves 1 m.
constexpr double TdbAmplitude1 = 0.001657, TdbAmplitude2 = 0.000014;
// g is the Earth's mean anomaly: 357.53 degrees at J2000 plus its daily motion.
constexpr double TdbMeanAnomalyDeg = 357.53, TdbMeanMotionDeg = 0.98560028;

// The ephemeris in use.  It is chosen before any position is asked for
// (a program's start, a test's set-up) and read by every thread after.
struct EphemerisState {
  bool Chosen = false;
  EphemerisKind Kind = EphemerisKind::BuiltIn;
  JplEphemeris Jpl;  // BuiltIn and File
  std::string Path;  // File
};

EphemerisState& State() {
  static EphemerisState state;
  return state;
}

// The state once a choice is made: the environment's when none was.
const EphemerisState& ChosenState() {
  // The lambda runs only on the first read, and C++ runs a local static's initialisation once even
  // across threads. If nothing was chosen before that read, the environment decides, and a failure
  // prints the reason and exits. Use calls made later still change the state returned.
  static const bool once = [] {
    if (State().Chosen) return true;
    std::string why;
    if (!UseEphemerisOfEnvironment(why)) {
      std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
      std::exit(EXIT_FAILURE);
    }
    return true;
  }();
  (void)once;
  return State();
}

// The reason for a failure is dropped; UseEphemerisKind then falls back to ERFA's models.
bool ReadBuiltIn(JplEphemeris& jpl) {
  std::string why;
  return ReadJplEphemeris(BuiltInEphemerisBytes(), BuiltInEphemerisSize(), jpl, why);
}

double TdbMinusTtDays(double ttA, double ttB) {
  const double g = (TdbMeanAnomalyDeg + TdbMeanMotionDeg * ((ttA - ERFA_DJ00) + ttB)) * ERFA_DD2R;
  // The result is in days. At J2000.0 exactly, g = 357.53 degrees, so 0.001657 sin g = -0.0000714
  // s and 0.000014 sin 2g = -0.0000012 s, about -0.0000726 s in all.
  return (TdbAmplitude1 * std::sin(g) + TdbAmplitude2 * std::sin(2.0 * g)) / SecondsPerDay;
}

// The JPL file that holds the TT Julian date, or null for ERFA's models:
// outside the file's span too, where the almanac refuses a date of a file
// given by the user and the other programs take ERFA's models rather than
// series beyond their records.
const JplEphemeris* JplAt(double ttA, double ttB) {
  const EphemerisState& s = ChosenState();
  // The ERFA kind never uses a series, and the built-in series is also refused outside its span.
  if (s.Kind == EphemerisKind::Erfa) return nullptr;
  return JplCovers(s.Jpl, ttA, ttB) ? &s.Jpl : nullptr;
}

// A body's barycentric place and motion from a JPL file, AU and AU per day,
// at a TT Julian date; the Earth from the barycentre and the Moon.
PlaceAndMotion JplState(const JplEphemeris& jpl, JplBody body, double ttA, double ttB) {
  // TDB and TT differ by under 2 ms, so only the second part of the date is shifted.
  const double tdbB = ttB + TdbMinusTtDays(ttA, ttB);
  Vector3 place, motion;
  JplPlaceAndMotion(jpl, body, ttA, tdbB, place, motion);
  // The file holds the Earth-Moon barycentre; the Earth's place and motion are recovered from it
  // and from the Moon's, scaled by JplEarthFromBarycentre.
  if (body == JplBody::EarthMoonBarycentre) {
    Vector3 moon, moonMotion;
    JplPlaceAndMotion(jpl, JplBody::Moon, ttA, tdbB, moon, moonMotion);
    const double f = JplEarthFromBarycentre(jpl);
    place = Subtract(place, Scale(moon, f));
    motion = Subtract(motion, Scale(moonMotion, f));
  }
  return {Scale(place, 1.0 / KilometresPerAu), Scale(motion, 1.0 / KilometresPerAu)};
}

JplBody JplPlanet(Planet planet) {
  return planet == Planet::Mercury ? JplBody::Mercury : JplBody::Venus;
}

std::string DateOfJd(double jd) {
  CivilDate date{};
  double fraction = 0.0;
  eraJd2cal(jd, 0.0, &date.Year, &date.Month, &date.Day, &fraction);
  return DateText(date);
}

// A figure of the comparison as quoted: to 0.1 below 10, else rounded up
// to the whole unit.
std::string Figure(double value) {
  char text[32];
  // For example, 2.34 gives "2.3", 10.2 gives "11" and 25.0 gives "25".
  if (value < 10.0) {
    std::snprintf(text, sizeof text, "%.1f", value);
  } else {
    std::snprintf(text, sizeof text, "%.0f", std::ceil(value));
  }
  return text;
}

std::string SpanText(const JplEphemeris& jpl) {
  return DateOfJd(jpl.StartJd) + " to " + DateOfJd(jpl.EndJd);
}

void ToArray(const Vector3& v, double a[3]) {
  a[0] = v.X;
  a[1] = v.Y;
  a[2] = v.Z;
}

Vector3 FromArray(const double a[3]) { return {a[0], a[1], a[2]}; }

// Plan94's body numbers: 1 is Mercury, 2 is Venus.
int Plan94Number(Planet planet) { return planet == Planet::Mercury ? 1 : 2; }

// The barycentric place of the Sun or the planet at the instant less
// lightDays (TT), from the Sun's place and motion at the instant.
Vector3 BodyPlace(Planet planet, bool sun, const Instant& instant, const PlaceAndMotion& sunNow,
                  double lightDays) {
  // The Sun is moved back in a straight line along its present motion rather than looked up again;
  // the planet's heliocentric place at the earlier time is then added to it.
  const Vector3 sunThen = Subtract(sunNow.Place, Scale(sunNow.Motion, lightDays));
  if (sun) return sunThen;
  return Add(sunThen, PlanetFromSun(planet, instant, lightDays));
}

}  // namespace

bool UseEphemerisFile(const std::string& path, std::string& why) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = path + ": " + std::strerror(errno);
    return false;
  }
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    why = path + ": " + (S_ISDIR(status.st_mode) ? "a directory" : std::strerror(errno));
    close(fd);
    return false;
  }
  const std::size_t size = static_cast<std::size_t>(status.st_size);
  // An empty file is not mapped, since mmap rejects a length of zero, and it gets its own message
  // below.
  void* mapped = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
  // errno is saved here because close may change it.
  const int mapErrno = errno;
  // The mapping outlives the descriptor, so the descriptor is closed at once.
  close(fd);
  if (size == 0) {
    why = path + ": not a JPL binary ephemeris (empty)";
    return false;
  }
  if (mapped == MAP_FAILED) {
    why = path + ": " + std::strerror(mapErrno);
    return false;
  }
  JplEphemeris jpl;
  std::string reason;
  if (!ReadJplEphemeris(static_cast<const unsigned char*>(mapped), size, jpl, reason)) {
    // A file that does not parse is unmapped; a file that parses stays mapped for the rest of the
    // process.
    munmap(mapped, size);
    why = path + ": " + reason;
    return false;
  }
  EphemerisState& s = State();
  s = {true, EphemerisKind::File, jpl, path};
  return true;
}

void UseEphemerisKind(EphemerisKind kind) {
  EphemerisState& s = State();
  s.Chosen = true;
  s.Kind = kind;
  s.Path.clear();
  // A built-in series that fails to parse leaves ERFA's models in use, with no error reported.
  if (kind == EphemerisKind::BuiltIn && !ReadBuiltIn(s.Jpl)) s.Kind = EphemerisKind::Erfa;
}

bool UseEphemerisOfEnvironment(std::string& why) {
  const char* path = std::getenv(EphemerisVariable);
  // An unset or empty variable means the built-in series; for a file that fails, the reason is
  // prefixed with the variable and its value.
  if (path == nullptr || *path == '\0') {
    UseEphemerisKind(EphemerisKind::BuiltIn);
    return true;
  }
  if (UseEphemerisFile(path, why)) return true;
  why = std::string(EphemerisVariable) + "=" + why;
  return false;
}

EphemerisKind EphemerisInUse() { return ChosenState().Kind; }

bool EphemerisSpan(double& firstMjd, double& lastMjd) {
  const EphemerisState& s = ChosenState();
  if (s.Kind == EphemerisKind::Erfa) return false;
  // Julian dates less ERFA_DJM0 are MJDs; the built-in series reports its span here too.
  firstMjd = s.Jpl.StartJd - ERFA_DJM0;
  lastMjd = s.Jpl.EndJd - ERFA_DJM0;
  return true;
}

std::string EphemerisLine(double ttMjd) { return "Ephemeris: " + EphemerisName(ttMjd); }

bool EphemerisCovers(double ttMjd) {
  const EphemerisState& s = ChosenState();
  // Only a file limits the dates; with the built-in series outside its span, or with ERFA, ERFA's
  // models answer any date.
  return s.Kind != EphemerisKind::File || JplCovers(s.Jpl, ERFA_DJM0, ttMjd);
}

std::string EphemerisSpanText() {
  const EphemerisState& s = ChosenState();
  return s.Kind == EphemerisKind::Erfa ? "" : SpanText(s.Jpl);
}

std::string EphemerisFileName() {
  const EphemerisState& s = ChosenState();
  if (s.Kind == EphemerisKind::Erfa) return "";
  return "JPL DE" + std::to_string(s.Jpl.Number) + " (" +
         (s.Kind == EphemerisKind::File ? s.Path : std::string("built in")) + ")";
}

std::string EphemerisName(double ttMjd) {
  const EphemerisState& s = ChosenState();
  const std::string jplName = "JPL DE" + std::to_string(s.Jpl.Number);
  // There are five cases: a file outside its span, a file inside it, the built-in series inside
  // its span, ERFA's models as chosen, and ERFA's models outside the built-in span, quoted with
  // how far they stray over that span.
  if (s.Kind == EphemerisKind::File && JplAt(ERFA_DJM0, ttMjd) == nullptr) {
    return "ERFA Plan94 and Epv00 (outside " + jplName + " (" + s.Path + ")'s " + SpanText(s.Jpl) +
           ")";
  }
  if (s.Kind == EphemerisKind::File) return jplName + " (" + s.Path + ")";
  if (JplAt(ERFA_DJM0, ttMjd) != nullptr) {
    return jplName + " (built in, " + SpanText(s.Jpl) + ")";
  }
  const std::string erfa = "ERFA Plan94 and Epv00";
  if (s.Kind == EphemerisKind::Erfa) return erfa;
  return erfa + " (outside the built-in DE405's " + SpanText(s.Jpl) +
         "; over that span they differ from DE405 by up to " + Figure(Plan94MercuryErrorArcsec) +
         "\" and " + Figure(Plan94MercuryContactErrorSeconds) + " s in a contact for Mercury, " +
         Figure(Plan94VenusErrorArcsec) + "\" and " + Figure(Plan94VenusContactErrorSeconds) +
         " s for Venus)";
}

Instant InstantOfUtMjd(double mjd) {
  // UT and TT share the first part, ERFA_DJM0, and TT adds Delta T in days, so 69.14 s adds
  // 0.00080023 d.
  const double deltaT = DeltaTSeconds(DeltaTYear(ERFA_DJM0, mjd)) / SecondsPerDay;
  return {ERFA_DJM0, mjd, ERFA_DJM0, mjd + deltaT};
}

double UtMjdOf(const CivilDate& date, double secondsOfDay) {
  double mjdZero = 0.0, mjd = 0.0;
  // eraCal2jd splits off ERFA_DJM0 and leaves the MJD at 0 h: 2032-11-13 gives 63549, and noon
  // that day gives 63549.5.
  eraCal2jd(date.Year, date.Month, date.Day, &mjdZero, &mjd);
  return mjd + secondsOfDay / SecondsPerDay;
}

Instant InstantOf(const CivilDate& date, double secondsOfDay) {
  return InstantOfUtMjd(UtMjdOf(date, secondsOfDay));
}

EarthAndSun EarthState(const Instant& instant) {
  if (const JplEphemeris* jpl = JplAt(instant.TtA, instant.TtB)) {
    return {JplState(*jpl, JplBody::EarthMoonBarycentre, instant.TtA, instant.TtB),
            JplState(*jpl, JplBody::Sun, instant.TtA, instant.TtB)};
  }
  double heliocentric[2][3], barycentric[2][3];
  // Epv00 gives the Earth both heliocentric and barycentric; their difference is the Sun's
  // barycentric place and motion.
  eraEpv00(instant.TtA, instant.TtB, heliocentric, barycentric);
  const PlaceAndMotion earth = {FromArray(barycentric[0]), FromArray(barycentric[1])};
  const PlaceAndMotion sun = {Subtract(earth.Place, FromArray(heliocentric[0])),
                              Subtract(earth.Motion, FromArray(heliocentric[1]))};
  return {earth, sun};
}

Vector3 ApparentDirection(Planet planet, bool sun, const Instant& instant, const EarthAndSun& now,
                          const PlaceAndMotion& observer, double& distance) {
  double lightDays = 0.0;
  Vector3 towards = {0.0, 0.0, 0.0};
  // Light time is found by repetition from zero: the first pass is geometric, and each later pass
  // places the body earlier by the last distance over the speed of light in AU a day. The observer
  // stays at the instant throughout.
  for (int i = 0; i < LightTimeIterations; ++i) {
    towards = Subtract(BodyPlace(planet, sun, instant, now.Sun, lightDays), observer.Place);
    lightDays = Length(towards) / ERFA_DC;
  }
  return AberratedDirection(towards, observer, now.Sun.Place, distance);
}

Vector3 AberratedDirection(const Vector3& towards, const PlaceAndMotion& observer,
                           const Vector3& sunPlace, double& distance) {
  return AberratedDirectionFor(towards, MotionOfObserver(observer, sunPlace), distance);
}

ObserverMotion MotionOfObserver(const PlaceAndMotion& observer, const Vector3& sunPlace) {
  ObserverMotion motion;
  // Velocity is in units of c, and Contraction is sqrt(1 - v^2), the inverse Lorentz factor; the
  // Sun's distance is also passed to eraAb.
  motion.Velocity = Scale(observer.Motion, 1.0 / ERFA_DC);
  motion.SunDistanceAu = Length(Subtract(observer.Place, sunPlace));
  motion.Contraction = std::sqrt(1.0 - Dot(motion.Velocity, motion.Velocity));
  return motion;
}

Vector3 AberratedDirectionFor(const Vector3& towards, const ObserverMotion& motion,
                              double& distance) {
  // eraAb wants a unit direction, so the length is kept here and divided out.
  distance = Length(towards);
  double natural[3], velocity[3], apparent[3];
  ToArray(Scale(towards, 1.0 / distance), natural);
  ToArray(motion.Velocity, velocity);
  eraAb(natural, velocity, motion.SunDistanceAu, motion.Contraction, apparent);
  return FromArray(apparent);
}

Vector3 PlanetFromSun(Planet planet, const Instant& instant, double lightDays) {
  // Only TT's second part moves back by the light time. The JPL path takes the difference of
  // barycentric places, while Plan94 is already heliocentric, in AU.
  const double ttB = instant.TtB - lightDays;
  if (const JplEphemeris* jpl = JplAt(instant.TtA, ttB)) {
    return Subtract(JplState(*jpl, JplPlanet(planet), instant.TtA, ttB).Place,
                    JplState(*jpl, JplBody::Sun, instant.TtA, ttB).Place);
  }
  double pv[2][3];
  eraPlan94(instant.TtA, instant.TtB - lightDays, Plan94Number(planet), pv);
  return FromArray(pv[0]);
}

double PlanetHeliocentricDistance(Planet planet, const Instant& instant) {
  if (JplAt(instant.TtA, instant.TtB) != nullptr) {
    return Length(PlanetFromSun(planet, instant, 0.0));
  }
  double pv[2][3];
  eraPlan94(instant.TtA, instant.TtB, Plan94Number(planet), pv);
  return Length(FromArray(pv[0]));
}

Vector3 TrueOfDate(const Instant& instant, const Vector3& icrs) {
  double npb[3][3], p[3], q[3];
  // eraPnm06a's matrix takes GCRS to true of date, and FromTrueOfDate's transpose undoes it.
  eraPnm06a(instant.TtA, instant.TtB, npb);
  ToArray(icrs, p);
  eraRxp(npb, p, q);
  return FromArray(q);
}

Vector3 FromTrueOfDate(const Instant& instant, const Vector3& trueOfDate) {
  double npb[3][3], p[3], q[3];
  eraPnm06a(instant.TtA, instant.TtB, npb);
  ToArray(trueOfDate, p);
  eraTrxp(npb, p, q);
  return FromArray(q);
}

RaDec ToRaDec(const Vector3& v) {
  double p[3], ra = 0.0, dec = 0.0;
  ToArray(v, p);
  eraC2s(p, &ra, &dec);
  // eraAnp keeps right ascension in 0 to 2 pi, and declination is in -pi/2 to pi/2.
  return {eraAnp(ra), dec};
}

double ApparentSiderealTime(const Instant& instant) {
  // Apparent sidereal time needs both UT and TT and is returned in radians.
  return eraGst06a(instant.UtA, instant.UtB, instant.TtA, instant.TtB);
}

}  // namespace almanac
