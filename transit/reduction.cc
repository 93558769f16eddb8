#include "transit/reduction.h"

#include <cmath>
#include <limits>

#include "geometry/trigonometry.h"

namespace {

constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();

// The equatorial longitude of a site at the time of the observation.  A site
// on the Earth turns with it: its geographic longitude plus the sidereal time
// at Greenwich.  A site in space keeps the right ascension it was given.  The
// angle is brought back below a full turn once, and not otherwise normalised.
long double SiteTheta(const TransitData& data, long double distance, long double lon) {
  long double theta =
      distance <= SpaceSiteLimit ? (data.Sidereal0 + lon) + data.UtAngle * SiderealRate : lon;
  if (theta > TwoPi) theta -= TwoPi;
  return theta;
}

// Site 2 is taken at the geocentre when the product of its latitude and its
// longitude, both in radians, is at most one degree.
long double Site2EffectiveDistance(const TransitData& data) {
  return std::fabs(data.Site2Lat * data.Theta2) <= Deg ? 0.0L : data.Site2Distance;
}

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

// Steps of the reduction that can fail set the fault and leave NaN behind;
// the first fault found is the one reported.
void SetFault(TransitData& data, ReductionFault fault) {
  if (data.Fault == ReductionFault::None) data.Fault = fault;
}

// W, the angle between the baseline and the direction of the Sun.  Its cosine
// is the scalar product over the baseline's length; at a cosine of ±1 (or
// beyond, by rounding) the baseline lies along the line to the Sun and has no
// projection across it.
void ComputeBaselineAngle(TransitData& data, const ReductionVectors& vectors) {
  if (!std::isfinite(data.Delta)) {
    SetFault(data, ReductionFault::OutOfRange);
    data.W = NaN;
    return;
  }
  if (data.Delta == 0.0L) {
    SetFault(data, ReductionFault::SitesCoincide);
    data.W = NaN;
    return;
  }
  const long double cosine = DotProduct(vectors.Baseline, vectors.SunDirection) / data.Delta;
  if (!(std::fabs(cosine) < 1.0L)) {
    SetFault(data, std::isnan(cosine) ? ReductionFault::OutOfRange
                                      : ReductionFault::BaselineAlongSunLine);
    data.W = NaN;
    return;
  }
  data.W = ArcCosine(cosine);
}

// The parallax of the Sun from beta, the projected baseline, the Sun's
// distance and the distance ratio, in arcseconds.
void ComputeSunParallax(TransitData& data) {
  if (std::isnan(data.W)) {
    data.SunParallax = NaN;
    return;
  }
  if (data.Ratio == 0.0L) {
    SetFault(data, ReductionFault::RatioZero);
    data.SunParallax = NaN;
    return;
  }
  data.SunParallax =
      ((data.Beta / data.Delta) / data.SineW) * (data.SunDistance / data.Ratio - 1.0L);
  data.SunParallax = data.SunParallax * data.SunDistance;
}

}  // namespace

void ComputeSunDirection(const TransitData& data, ReductionVectors& vectors) {
  vectors.SunDirection = SphericalToVector({.R = 1.0L, .Lon = data.SunRa, .Lat = data.SunDec});
}

void ReduceObservation(TransitData& data, ReductionVectors& vectors) {
  data.Fault = ReductionFault::None;
  // The disc coordinates, in solar radii, become angles.
  data.X1 = data.X1 * data.SunRadius;
  data.Y1 = data.Y1 * data.SunRadius;
  data.X2 = data.X2 * data.SunRadius;
  data.Y2 = data.Y2 * data.SunRadius;

  data.Theta1 = SiteTheta(data, data.Site1Distance, data.Site1Lon);
  data.Theta2 = SiteTheta(data, data.Site2Distance, data.Site2Lon);
  vectors.Site1Position = SitePosition(data.Site1Distance, data.Theta1, data.Site1Lat,
                                       vectors.Site1Lon, vectors.Site1Lat);
  vectors.Site2Position = SitePosition(Site2EffectiveDistance(data), data.Theta2, data.Site2Lat,
                                       vectors.Site2Lon, vectors.Site2Lat);

  vectors.Baseline = VectorDifference(vectors.Site2Position, vectors.Site1Position);
  data.Delta = vectors.Baseline.Norm;
  ComputeBaselineAngle(data, vectors);
  data.SineW = Sine(data.W);

  // Beta: the angular separation of the two places, divided by Deg first.
  const long double dx = data.X1 - data.X2;
  const long double dy = data.Y1 - data.Y2;
  data.Beta = std::sqrt(dx * dx + dy * dy) / Deg * ArcsecondsPerDegree;
  ComputeSunParallax(data);
  // Any other result that is not a number came from a value out of range.
  if (!std::isfinite(data.Beta) || !std::isfinite(data.SunParallax)) {
    SetFault(data, ReductionFault::OutOfRange);
  }
}
