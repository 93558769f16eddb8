#include "transit/reduction.h"

#include <cmath>
#include <limits>

#include "geometry/real_constants.h"
#include "geometry/trigonometry.h"

namespace {

constexpr long double Epsilon = std::numeric_limits<long double>::epsilon();  // 2^-63
// The rounding error of the difference of two site positions, relative to
// the larger distance: each component is a product of a distance and the
// sine or cosine of an angle of up to two turns, whose last place alone is
// 16 units in the last place of 1.  A baseline no longer than this is a
// rounding residue of the same place given twice (a longitude of 20 and of
// 380 degrees, say): the sites coincide.
constexpr long double PositionRounding = 64.0L * Epsilon;
// The rounding error of the cosine of W, a scalar product of unit vectors:
// within it of +1 or -1 the baseline lies along the line to the Sun.
constexpr long double CosineRounding = 4.0L * Epsilon;

// The sine and cosine of angle, from the cache when it holds that very angle
// (the same value and sign; a NaN never matches).
SineCosine CachedSineAndCosine(CachedAngle& cache, long double angle) {
  if (!(cache.Held && cache.Angle == angle && std::signbit(cache.Angle) == std::signbit(angle))) {
    cache = {.Held = true, .Angle = angle, .Value = SineAndCosine(angle)};
  }
  return cache.Value;
}

// A site's geocentric position: SphericalToVector of (distance, lon, lat).
CartVector SitePosition(long double distance, long double lon, long double lat,
                        CachedAngle& lonCache, CachedAngle& latCache) {
  return SphericalToVectorFrom(distance, CachedSineAndCosine(lonCache, lon),
                               CachedSineAndCosine(latCache, lat));
}

// The first fault found is the one reported.
void SetFault(ReductionStatus& status, ReductionFault fault) {
  if (status.Fault == ReductionFault::None) status.Fault = fault;
}

// W, the angle between the baseline and the direction of the Sun.  Its cosine
// is the scalar product over the baseline's length; at a cosine within
// rounding of ±1 (or beyond it) the baseline lies along the line to the Sun
// and has no projection across it.
long double BaselineAngle(const TransitData& data, const ReductionVectors& vectors,
                          ReductionStatus& status) {
  if (!std::isfinite(data.Delta)) {
    SetFault(status, ReductionFault::OutOfRange);
    return NaN;
  }
  const long double farther =
      std::fmax(std::fabs(vectors.Site1Position.Norm), std::fabs(vectors.Site2Position.Norm));
  if (data.Delta <= PositionRounding * farther) {
    SetFault(status, ReductionFault::SitesCoincide);
    return NaN;
  }
  const long double cosine = DotProduct(vectors.Baseline, vectors.SunDirection) / data.Delta;
  if (!(std::fabs(cosine) < 1.0L - CosineRounding)) {
    SetFault(status, std::isnan(cosine) ? ReductionFault::OutOfRange
                                        : ReductionFault::BaselineAlongSunLine);
    return NaN;
  }
  return ArcCosine(cosine);
}

// Beta: the angular separation of the two places in arcseconds, the square
// root first divided by Deg, then multiplied by 3600.
long double Displacement(const TransitData& data) {
  const long double dx = data.X1 - data.X2;
  const long double dy = data.Y1 - data.Y2;
  return std::sqrt(dx * dx + dy * dy) / Deg * ArcsecondsPerDegree;
}

// The parallax of the Sun from beta, the projected baseline, the Sun's
// distance and the distance ratio, in arcseconds.
long double SunParallax(const TransitData& data, ReductionStatus& status) {
  if (std::isnan(data.W)) return NaN;
  if (data.Ratio == 0.0L) {
    SetFault(status, ReductionFault::RatioZero);
    return NaN;
  }
  const long double parallax =
      ((data.Beta / data.Delta) / data.SineW) * (data.SunDistance / data.Ratio - 1.0L);
  return parallax * data.SunDistance;
}

// The astronomical unit in Earth radii: 1 over the parallax in radians, the
// parallax first divided by 3600, then multiplied by Deg.
long double AstronomicalUnit(long double sunParallax, ReductionStatus& status) {
  if (!std::isfinite(sunParallax)) return NaN;
  if (sunParallax == 0.0L) {
    SetFault(status, ReductionFault::ParallaxZero);
    return NaN;
  }
  return 1.0L / ((sunParallax / ArcsecondsPerDegree) * Deg);
}

}  // namespace

long double SiteTheta(const TransitData& data, long double distance, long double lon) {
  long double theta =
      distance <= SpaceSiteLimit ? (data.Sidereal0 + lon) + data.UtAngle * SiderealRate : lon;
  if (theta > TwoPi) theta -= TwoPi;
  return theta;
}

bool Site2AtGeocentre(long double site2Lat, long double theta2) {
  return std::fabs(site2Lat * theta2) <= Deg;
}

void ComputeSunDirection(const TransitData& data, ReductionVectors& vectors) {
  vectors.SunDirection = SphericalToVector({.R = 1.0L, .Lon = data.SunRa, .Lat = data.SunDec});
}

ReductionStatus ReduceObservation(TransitData& data, ReductionVectors& vectors) {
  ReductionStatus status;
  // The disc coordinates, in solar radii, become angles.
  data.X1 = data.X1 * data.SunRadius;
  data.Y1 = data.Y1 * data.SunRadius;
  data.X2 = data.X2 * data.SunRadius;
  data.Y2 = data.Y2 * data.SunRadius;

  data.Theta1 = SiteTheta(data, data.Site1Distance, data.Site1Lon);
  data.Theta2 = SiteTheta(data, data.Site2Distance, data.Site2Lon);
  status.Site2AtGeocentre = Site2AtGeocentre(data.Site2Lat, data.Theta2);
  vectors.Site1Position = SitePosition(data.Site1Distance, data.Theta1, data.Site1Lat,
                                       vectors.Site1Lon, vectors.Site1Lat);
  vectors.Site2Position =
      SitePosition(status.Site2AtGeocentre ? 0.0L : data.Site2Distance, data.Theta2, data.Site2Lat,
                   vectors.Site2Lon, vectors.Site2Lat);

  vectors.Baseline = VectorDifference(vectors.Site2Position, vectors.Site1Position);
  data.Delta = vectors.Baseline.Norm;
  data.W = BaselineAngle(data, vectors, status);
  data.SineW = Sine(data.W);
  data.Projected = data.SineW * data.Delta;
  data.Beta = Displacement(data);
  data.SunParallax = SunParallax(data, status);
  data.AstronomicalUnit = AstronomicalUnit(data.SunParallax, status);
  // Any other result that is not a number came from a value out of range.
  if (!std::isfinite(data.Beta) || !std::isfinite(data.Projected) ||
      !std::isfinite(data.SunParallax) || !std::isfinite(data.AstronomicalUnit)) {
    SetFault(status, ReductionFault::OutOfRange);
  }
  return status;
}

std::string_view FaultText(ReductionFault fault) {
  switch (fault) {
    case ReductionFault::None:
      break;
    case ReductionFault::SitesCoincide:
      return "The two sites coincide: there is no baseline.";
    case ReductionFault::BaselineAlongSunLine:
      return "The baseline lies along the line to the Sun: its projection is zero.";
    case ReductionFault::RatioZero:
      return "The distance ratio rVenus/rEarth is zero.";
    case ReductionFault::ParallaxZero:
      return "The parallax of the Sun is zero: it gives no astronomical unit.";
    case ReductionFault::OutOfRange:
      return "A value lies beyond the range of the numbers.";
  }
  return {};
}
