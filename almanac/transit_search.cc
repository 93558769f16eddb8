#include "almanac/transit_search.h"

#include <algorithm>
#include <cmath>

#include <erfa.h>
#include <erfam.h>

#include "almanac/ephemeris.h"
#include "almanac/sun_and_planet.h"

namespace almanac {

namespace {

constexpr double SynodicDays[] = {115.8775, 583.9214};  // mean synodic periods
constexpr int EarthMoonBarycentre = 3;                  // eraPlan94's number
constexpr double J2000Obliquity = 84381.406 / ArcsecondsPerRadian;
constexpr int ConjunctionIterations = 6;
constexpr double ConjunctionTolerance = 1e-6;  // days
// A conjunction is worth the full computation when the centres, placed
// geometrically from the Earth-Moon barycentre, come this close: the least
// separation lies below the one at conjunction in longitude by the cosine
// of the path's tilt to the ecliptic (under 10 degrees), and the barycentre
// stands up to 25" (for Venus) off the geocentre.
constexpr double FilterFactor = 1.2;
constexpr double FilterMarginArcsec = 60.0;
constexpr double StepDays = 0.002;  // for the rate of the apparent motion
constexpr int RefineIterations = 8;
constexpr double TimeTolerance = 1e-7;  // days
constexpr double SearchMarginDays = 10.0;
constexpr Vector3 CelestialPole = {0.0, 0.0, 1.0};

int Index(Planet planet) { return planet == Planet::Mercury ? 0 : 1; }

// The heliocentric ecliptic longitude (J2000) of a place, and its rate.
struct LongitudeAndRate {
  double Longitude, Rate;
};

LongitudeAndRate EclipticLongitude(const double pv[2][3]) {
  const double c = std::cos(J2000Obliquity), s = std::sin(J2000Obliquity);
  const double x = pv[0][0], y = c * pv[0][1] + s * pv[0][2];
  const double vx = pv[1][0], vy = c * pv[1][1] + s * pv[1][2];
  return {std::atan2(y, x), (x * vy - y * vx) / (x * x + y * y)};
}

// The planet's longitude less the barycentre's, in -pi to pi, and its rate;
// sep, the geometric angle between the planet and the Sun seen from the
// barycentre, radians.
LongitudeAndRate Elongation(Planet planet, double ttMjd, double& sep) {
  double p[2][3], e[2][3];
  eraPlan94(ERFA_DJM0, ttMjd, Index(planet) + 1, p);
  eraPlan94(ERFA_DJM0, ttMjd, EarthMoonBarycentre, e);
  const LongitudeAndRate lp = EclipticLongitude(p), le = EclipticLongitude(e);
  const Vector3 toPlanet = {p[0][0] - e[0][0], p[0][1] - e[0][1], p[0][2] - e[0][2]};
  const Vector3 toSun = {-e[0][0], -e[0][1], -e[0][2]};
  sep = std::acos(std::clamp(Dot(toPlanet, toSun) / Length(toPlanet) / Length(toSun), -1.0, 1.0));
  return {eraAnpm(lp.Longitude - le.Longitude), lp.Rate - le.Rate};
}

// The next inferior conjunction in heliocentric longitude after ttMjd.
double NextConjunction(Planet planet, double ttMjd, double& sep) {
  const double meanRate = ERFA_D2PI / SynodicDays[Index(planet)];
  LongitudeAndRate f = Elongation(planet, ttMjd, sep);
  double t = ttMjd + (ERFA_D2PI - eraAnp(f.Longitude)) / meanRate;
  for (int i = 0; i < ConjunctionIterations; ++i) {
    f = Elongation(planet, t, sep);
    const double step = f.Longitude / f.Rate;
    t -= step;
    if (std::fabs(step) < ConjunctionTolerance) break;
  }
  Elongation(planet, t, sep);
  return t;
}

// The apparent geocentric view at an instant: the Sun's and the planet's
// directions, and the two radii, radians.
struct View {
  Vector3 Sun, Body;
  double SunRadius, BodyRadius;
};

View ViewAt(Planet planet, double utMjd) {
  const Instant instant = InstantOfUtMjd(utMjd);
  const EarthAndSun state = EarthState(instant);
  double sunDistance = 0.0, bodyDistance = 0.0;
  View view;
  view.Sun = ApparentDirection(planet, true, instant, state, state.Earth, sunDistance);
  view.Body = ApparentDirection(planet, false, instant, state, state.Earth, bodyDistance);
  view.SunRadius = SunAngularRadiusRadians(state);
  view.BodyRadius =
      std::asin(PlanetRadiusKm[Index(planet)] * 1000.0 / (bodyDistance * MetresPerAu));
  return view;
}

double Separation(const View& v) {
  const Vector3 d = Subtract(v.Body, v.Sun);
  return 2.0 * std::asin(Length(d) / 2.0);
}

// The planet's offset from the Sun's centre on the plane across the
// direction basis (two unit vectors across it), radians.
struct Offset {
  double A, B;
};

Offset OffsetOf(const View& v, const Vector3& e1, const Vector3& e2) {
  const Vector3 d = Subtract(v.Body, v.Sun);
  return {Dot(d, e1), Dot(d, e2)};
}

// The instant of least separation near utMjd, with the rate of the motion
// (radians per day) there.
double LeastSeparationTime(Planet planet, double utMjd, double& rate) {
  double t = utMjd;
  rate = 0.0;
  for (int i = 0; i < RefineIterations; ++i) {
    const View now = ViewAt(planet, t), later = ViewAt(planet, t + StepDays);
    const Vector3 e1 = Unit(Cross(CelestialPole, now.Sun));
    const Vector3 e2 = Cross(now.Sun, e1);
    const Offset a = OffsetOf(now, e1, e2), b = OffsetOf(later, e1, e2);
    const double va = (b.A - a.A) / StepDays, vb = (b.B - a.B) / StepDays;
    rate = std::hypot(va, vb);
    const double step = -(a.A * va + a.B * vb) / (va * va + vb * vb);
    t += step;
    if (std::fabs(step) < TimeTolerance) break;
  }
  return t;
}

// The contact near guess at which the separation equals the Sun's radius
// plus sign times the planet's: the secant method from two starts.
double ContactTime(Planet planet, double guess, double sign) {
  auto miss = [&](double t) {
    const View v = ViewAt(planet, t);
    return Separation(v) - (v.SunRadius + sign * v.BodyRadius);
  };
  double t0 = guess, t1 = guess + StepDays;
  double f0 = miss(t0), f1 = miss(t1);
  for (int i = 0; i < RefineIterations && f1 != f0; ++i) {
    const double t2 = t1 - f1 * (t1 - t0) / (f1 - f0);
    t0 = t1;
    f0 = f1;
    t1 = t2;
    f1 = miss(t1);
    if (std::fabs(t1 - t0) < TimeTolerance) break;
  }
  return t1;
}

// The transit at the conjunction near utMjd, if the planet reaches the disc.
bool TransitNear(Planet planet, double utMjd, TransitEvent& event) {
  double rate = 0.0;
  const double greatest = LeastSeparationTime(planet, utMjd, rate);
  const View v = ViewAt(planet, greatest);
  const double least = Separation(v);
  const double outer = v.SunRadius + v.BodyRadius, inner = v.SunRadius - v.BodyRadius;
  if (least >= outer) return false;
  event.Body = planet;
  event.Greatest = greatest;
  event.LeastSeparationArcsec = least * ArcsecondsPerRadian;
  const double halfOuter = std::sqrt(outer * outer - least * least) / rate;
  event.ContactI = ContactTime(planet, greatest - halfOuter, 1.0);
  event.ContactIV = ContactTime(planet, greatest + halfOuter, 1.0);
  event.HasInternal = least < inner;
  event.ContactII = event.ContactIII = greatest;
  if (event.HasInternal) {
    const double halfInner = std::sqrt(inner * inner - least * least) / rate;
    event.ContactII = ContactTime(planet, greatest - halfInner, -1.0);
    event.ContactIII = ContactTime(planet, greatest + halfInner, -1.0);
  }
  return true;
}

double TtMinusUtDays(double utMjd) {
  const Instant instant = InstantOfUtMjd(utMjd);
  return instant.TtB - instant.UtB;
}

// Every transit of the planet with its greatest transit from fromMjd to
// toMjd (UT), appended in time order.
void TransitsOfPlanet(Planet planet, double fromMjd, double toMjd,
                      std::vector<TransitEvent>& events) {
  const double synodic = SynodicDays[Index(planet)];
  const double filterRadius =
      (SunRadiusAt1AuArcsec * FilterFactor + FilterMarginArcsec) / ArcsecondsPerRadian;
  double tt = fromMjd - SearchMarginDays + TtMinusUtDays(fromMjd);
  for (;;) {
    double sep = 0.0;
    tt = NextConjunction(planet, tt, sep);
    const double ut = tt - TtMinusUtDays(tt);
    if (ut > toMjd + SearchMarginDays) break;
    TransitEvent event;
    if (sep < filterRadius && TransitNear(planet, ut, event) && event.Greatest >= fromMjd &&
        event.Greatest < toMjd) {
      events.push_back(event);
    }
    tt += synodic / 2.0;
  }
}

double MjdOf(int year, int month, int day) {
  double mjdZero = 0.0, mjd = 0.0;
  eraCal2jd(year, month, day, &mjdZero, &mjd);
  return mjd;
}

}  // namespace

std::vector<TransitEvent> FindTransits(int fromYear, int toYear) {
  const double from = MjdOf(fromYear, 1, 1), to = MjdOf(toYear + 1, 1, 1);
  std::vector<TransitEvent> events;
  TransitsOfPlanet(Planet::Mercury, from, to, events);
  TransitsOfPlanet(Planet::Venus, from, to, events);
  std::sort(events.begin(), events.end(),
            [](const TransitEvent& a, const TransitEvent& b) { return a.Greatest < b.Greatest; });
  return events;
}

bool TransitOnDate(Planet planet, const CivilDate& date, TransitEvent& event) {
  const double day = MjdOf(date.Year, date.Month, date.Day);
  std::vector<TransitEvent> events;
  TransitsOfPlanet(planet, day - SearchMarginDays, day + SearchMarginDays, events);
  for (const TransitEvent& e : events) {
    if (e.ContactI < day + 1.0 && e.ContactIV >= day) {
      event = e;
      return true;
    }
  }
  return false;
}

bool InTransitAt(const TransitEvent& event, const CivilDate& date, int secondsOfDay) {
  const long long day = std::llround(MjdOf(date.Year, date.Month, date.Day));
  const long long instant = day * static_cast<long long>(SecondsPerDay) + secondsOfDay;
  return std::llround(event.ContactI * SecondsPerDay) <= instant &&
         instant <= std::llround(event.ContactIV * SecondsPerDay);
}

void UtDateAndSeconds(double mjd, CivilDate& date, int& seconds) {
  UtDateAndParts(mjd, static_cast<long long>(SecondsPerDay), date, seconds);
}

void UtDateAndParts(double mjd, long long partsPerDay, CivilDate& date, int& parts) {
  const long long total = std::llround(mjd * static_cast<double>(partsPerDay));
  const long long days =
      total >= 0 ? total / partsPerDay : -((-total + partsPerDay - 1) / partsPerDay);
  parts = static_cast<int>(total - days * partsPerDay);
  double fraction = 0.0;
  eraJd2cal(ERFA_DJM0, static_cast<double>(days), &date.Year, &date.Month, &date.Day, &fraction);
}

}  // namespace almanac
