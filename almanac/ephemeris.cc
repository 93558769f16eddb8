#include "almanac/ephemeris.h"

#include <cmath>

#include <erfa.h>
#include <erfam.h>

#include "almanac/delta_t.h"

namespace {

void ToArray(const Vector3& v, double a[3]) {
  a[0] = v.X;
  a[1] = v.Y;
  a[2] = v.Z;
}

Vector3 FromArray(const double a[3]) { return {a[0], a[1], a[2]}; }

int Plan94Number(Planet planet) { return planet == Planet::Mercury ? 1 : 2; }

// The barycentric place of the Sun or the planet at the instant less
// lightDays (TT), from the Sun's place and motion at the instant.
Vector3 BodyPlace(Planet planet, bool sun, const Instant& instant, const PlaceAndMotion& sunNow,
                  double lightDays) {
  const Vector3 sunThen = Subtract(sunNow.Place, Scale(sunNow.Motion, lightDays));
  if (sun) return sunThen;
  return Add(sunThen, PlanetFromSun(planet, instant, lightDays));
}

}  // namespace

Instant InstantOfUtMjd(double mjd) {
  const double deltaT = DeltaTSeconds(DeltaTYear(ERFA_DJM0, mjd)) / SecondsPerDay;
  return {ERFA_DJM0, mjd, ERFA_DJM0, mjd + deltaT};
}

double UtMjdOf(const CivilDate& date, double secondsOfDay) {
  double mjdZero = 0.0, mjd = 0.0;
  eraCal2jd(date.Year, date.Month, date.Day, &mjdZero, &mjd);
  return mjd + secondsOfDay / SecondsPerDay;
}

Instant InstantOf(const CivilDate& date, double secondsOfDay) {
  return InstantOfUtMjd(UtMjdOf(date, secondsOfDay));
}

EarthAndSun EarthState(const Instant& instant) {
  double heliocentric[2][3], barycentric[2][3];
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
  for (int i = 0; i < LightTimeIterations; ++i) {
    towards = Subtract(BodyPlace(planet, sun, instant, now.Sun, lightDays), observer.Place);
    lightDays = Length(towards) / ERFA_DC;
  }
  return AberratedDirection(towards, observer, now.Sun.Place, distance);
}

Vector3 AberratedDirection(const Vector3& towards, const PlaceAndMotion& observer,
                           const Vector3& sunPlace, double& distance) {
  distance = Length(towards);
  double natural[3], velocity[3], apparent[3];
  ToArray(Scale(towards, 1.0 / distance), natural);
  ToArray(Scale(observer.Motion, 1.0 / ERFA_DC), velocity);
  const double v2 = Dot(FromArray(velocity), FromArray(velocity));
  const double sunDistance = Length(Subtract(observer.Place, sunPlace));
  eraAb(natural, velocity, sunDistance, std::sqrt(1.0 - v2), apparent);
  return FromArray(apparent);
}

Vector3 PlanetFromSun(Planet planet, const Instant& instant, double lightDays) {
  double pv[2][3];
  eraPlan94(instant.TtA, instant.TtB - lightDays, Plan94Number(planet), pv);
  return FromArray(pv[0]);
}

double PlanetHeliocentricDistance(Planet planet, const Instant& instant) {
  double pv[2][3];
  eraPlan94(instant.TtA, instant.TtB, Plan94Number(planet), pv);
  return Length(FromArray(pv[0]));
}

Vector3 TrueOfDate(const Instant& instant, const Vector3& icrs) {
  double npb[3][3], p[3], q[3];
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
  return {eraAnp(ra), dec};
}

double ApparentSiderealTime(const Instant& instant) {
  return eraGst06a(instant.UtA, instant.UtB, instant.TtA, instant.TtB);
}
