/*
 * Finds sunrise and sunset for each site on its own day. MakeSunDayGeometry must run first: it
 * fits Chebyshev series over three days to the Sun's apparent direction of date and to the
 * unwrapped Greenwich sidereal time. SunRiseAndSet then samples the Sun's altitude, measured
 * against -0.833 degrees, every 10 minutes through the site's local mean day. It refines each sign
 * change with a secant search that stays inside its bracket.
 */
#include "almanac/sun_rise_set.h"

#include <cmath>

#include <erfam.h>

#include "almanac/ephemeris.h"
#include "almanac/transit_search.h"

namespace almanac {

namespace {

constexpr double StepDays = 10.0 / 1440.0;
constexpr int Steps = 144;  // a day of 10-minute steps
constexpr int SecantIterations = 30;
// The secant search stops once its bracket is 0.01 s wide.
constexpr double TimeToleranceDays = 0.01 / SecondsPerDay;

// The sine of the Sun's altitude less that of the sunrise altitude.
double AboveSunrise(const SunDayGeometry& g, const Site& site, double utMjd) {
  const ChebyshevValues basis = ChebyshevBasis(g.Span, utMjd);
  // The interpolated components are not exactly of unit length, so the vector is normalised before
  // its dot product with the zenith gives the sine of the altitude.
  const Vector3 sun =
      Unit({ChebyshevValue(g.SunOfDate[0], basis), ChebyshevValue(g.SunOfDate[1], basis),
            ChebyshevValue(g.SunOfDate[2], basis)});
  const Vector3 up = VerticalOfDate(site, ChebyshevValue(g.SiderealTime, basis));
  // Sine rises with altitude, so the sign of this value says whether the Sun is above or below the
  // sunrise altitude.
  return Dot(sun, up) - std::sin(SunriseAltitudeDeg * ERFA_DD2R);
}

// The crossing between a and b, where the sign of f changes.
double Crossing(const SunDayGeometry& g, const Site& site, double a, double b) {
  // This needs fa and fb to have opposite signs. After 30 steps or a bracket under 0.01 s, the
  // midpoint is returned.
  double fa = AboveSunrise(g, site, a), fb = AboveSunrise(g, site, b);
  for (int i = 0; i < SecantIterations && b - a > TimeToleranceDays; ++i) {
    // The secant step, kept inside the bracket by a bisection when it
    // would leave it.
    double t = a - fa * (b - a) / (fb - fa);
    // The test is written negated, so a NaN t also falls back to the midpoint.
    if (!(t > a && t < b)) t = (a + b) / 2.0;
    const double ft = AboveSunrise(g, site, t);
    // The new point replaces whichever end has the same sign, which keeps a sign change inside the
    // bracket.
    if ((ft < 0.0) == (fa < 0.0)) {
      a = t;
      fa = ft;
    } else {
      b = t;
      fb = ft;
    }
    if (std::fabs(ft) < 1e-12) return t;
  }
  return (a + b) / 2.0;
}

}  // namespace

SunDayGeometry MakeSunDayGeometry(double utMjd) {
  SunDayGeometry g;
  g.Span = {utMjd - SunDayHalfSpan, utMjd + SunDayHalfSpan};
  const ChebyshevValues nodes = ChebyshevNodes(g.Span);
  std::array<ChebyshevValues, 3> sun{};
  ChebyshevValues sidereal{};
  double previous = 0.0;
  for (int j = 0; j < ChebyshevTerms; ++j) {
    const Instant instant = InstantOfUtMjd(nodes[j]);
    const EarthAndSun state = EarthState(instant);
    double distance = 0.0;
    const Vector3 d = TrueOfDate(
        instant, ApparentDirection(Planet::Venus, true, instant, state, state.Earth, distance));
    sun[0][j] = d.X;
    sun[1][j] = d.Y;
    sun[2][j] = d.Z;
    // The sidereal time unwrapped along the nodes, which run in time order.
    double theta = ApparentSiderealTime(instant);
    if (j > 0) {
      const double expected =
          previous + EarthRotationRadPerSecond * SecondsPerDay * (nodes[j] - nodes[j - 1]);
      // The raw value lies within one turn, so a jump of 2π would spoil the fit. For example, with
      // previous 6.2 and nodes 0.1 day apart, expected is 6.830; a raw 0.547 gains one turn and
      // becomes 6.830.
      theta += ERFA_D2PI * std::round((expected - theta) / ERFA_D2PI);
    }
    sidereal[j] = previous = theta;
  }
  for (int k = 0; k < 3; ++k) g.SunOfDate[k] = ChebyshevFit(sun[k]);
  g.SiderealTime = ChebyshevFit(sidereal);
  return g;
}

double SiteDayStart(double utMjd, double longitudeDeg) {
  const double shift = longitudeDeg / 360.0;
  // Local mean time is UT plus longitude / 360 days. For example, at MJD 57517.6 and 9.763 E the
  // local time is 57517.627, so midnight is 57516.973 UT.
  return std::floor(utMjd + shift) - shift;
}

SunRiseSet SunRiseAndSet(const SunDayGeometry& g, const Site& site, double utMjd) {
  SunRiseSet result;
  const double start = SiteDayStart(utMjd, site.LongitudeDeg);
  int seconds = 0;
  UtDateAndSeconds(std::floor(utMjd + site.LongitudeDeg / 360.0), result.Day, seconds);
  double t0 = start, f0 = AboveSunrise(g, site, t0);
  bool above = false;
  for (int i = 1; i <= Steps; ++i) {
    const double t1 = start + i * StepDays;
    const double f1 = AboveSunrise(g, site, t1);
    // If no crossing is found, this tells polar day from polar night.
    if (f0 >= 0.0 || f1 >= 0.0) above = true;
    if ((f0 < 0.0) != (f1 < 0.0)) {
      const double t = Crossing(g, site, t0, t1);
      // A crossing into non-negative values is a rise, and only the first one is kept. Each later
      // set overwrites the last, so the day's last sunset is the one kept.
      if (f1 >= 0.0 && !result.Rises) {
        result.Rises = true;
        result.RiseUtMjd = t;
      } else if (f1 < 0.0) {
        result.Sets = true;
        result.SetUtMjd = t;
      }
    }
    t0 = t1;
    f0 = f1;
  }
  if (result.Rises || result.Sets) {
    result.Kind = SunDayKind::RisesAndSets;
  } else {
    result.Kind = above ? SunDayKind::PolarDay : SunDayKind::PolarNight;
  }
  return result;
}

}  // namespace almanac
