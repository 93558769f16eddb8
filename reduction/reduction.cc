#include "reduction/reduction.h"

#include <cmath>
#include <limits>

#include "geometry/angle_units.h"
#include "geometry/trigonometry.h"

namespace reduction {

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

// The planet's places on the disc as angles, radians.
struct DiscAngles {
  long double X1, Y1, X2, Y2;
};

// The sine and cosine of angle, from the cache when it holds that very angle
// (the same value and sign; a NaN never matches).
geometry::SineCosine CachedSineAndCosine(CachedAngle& cache, long double angle) {
  if (!(cache.Held && cache.Angle == angle && std::signbit(cache.Angle) == std::signbit(angle))) {
    cache = {.Held = true, .Angle = angle, .Value = geometry::SineAndCosine(angle)};
  }
  return cache.Value;
}

// A site's geocentric position: SphericalToVector of (distance, lon, lat).
geometry::CartVector SitePosition(long double distance, long double lon, long double lat,
                                  CachedAngle& lonCache, CachedAngle& latCache) {
  return geometry::SphericalToVectorFrom(distance, CachedSineAndCosine(lonCache, lon),
                                         CachedSineAndCosine(latCache, lat));
}

// The first fault found is the one reported.
void SetFault(ReductionStatus& status, ReductionFault fault) {
  if (status.Fault == ReductionFault::None) status.Fault = fault;
}

// W, the angle between the baseline of length delta and the direction of the
// Sun.  Its cosine is the scalar product over the baseline's length; at a
// cosine within rounding of ±1 (or beyond it) the baseline lies along the
// line to the Sun and has no projection across it.
long double BaselineAngle(long double delta, const ReductionVectors& vectors,
                          ReductionStatus& status) {
  if (!std::isfinite(delta)) {
    SetFault(status, ReductionFault::OutOfRange);
    return geometry::NaN;
  }
  const long double farther =
      std::fmax(std::fabs(vectors.Site1Position.Norm), std::fabs(vectors.Site2Position.Norm));
  if (delta <= PositionRounding * farther) {
    SetFault(status, ReductionFault::SitesCoincide);
    return geometry::NaN;
  }
  const long double cosine = geometry::DotProduct(vectors.Baseline, vectors.SunDirection) / delta;
  if (!(std::fabs(cosine) < 1.0L - CosineRounding)) {
    SetFault(status, std::isnan(cosine) ? ReductionFault::OutOfRange
                                        : ReductionFault::BaselineAlongSunLine);
    return geometry::NaN;
  }
  return geometry::ArcCosine(cosine);
}

// The disc coordinates, in solar radii, as angles.
DiscAngles DiscPlaces(const ReductionInput& input) {
  return {.X1 = input.X1 * input.SunRadius,
          .Y1 = input.Y1 * input.SunRadius,
          .X2 = input.X2 * input.SunRadius,
          .Y2 = input.Y2 * input.SunRadius};
}

// Beta: the angular separation of the two places in arcseconds, the square
// root first divided by Deg, then multiplied by 3600.
long double Displacement(const DiscAngles& places) {
  const long double dx = places.X1 - places.X2;
  const long double dy = places.Y1 - places.Y2;
  return std::sqrt(dx * dx + dy * dy) / geometry::Deg * geometry::ArcsecondsPerDegree;
}

// The parallax of the Sun from beta, the projected baseline, the Sun's
// distance and the planet's, in arcseconds.
long double SunParallax(const ReductionInput& input, const ReductionResult& result,
                        ReductionStatus& status) {
  if (std::isnan(result.W)) return geometry::NaN;
  if (input.PlanetDistance == 0.0L) {
    SetFault(status, ReductionFault::PlanetDistanceZero);
    return geometry::NaN;
  }
  const long double parallax = ((result.Beta / result.Delta) / result.SineW) *
                               (input.SunDistance / input.PlanetDistance - 1.0L);
  return parallax * input.SunDistance;
}

// The astronomical unit in Earth radii, where the parallax gives one.
long double AstronomicalUnit(long double sunParallax, ReductionStatus& status) {
  if (!std::isfinite(sunParallax)) return geometry::NaN;
  if (sunParallax == 0.0L) {
    SetFault(status, ReductionFault::ParallaxZero);
    return geometry::NaN;
  }
  return AstronomicalUnitOf(sunParallax);
}

}  // namespace

long double AstronomicalUnitOf(long double sunParallax) {
  return 1.0L / ((sunParallax / geometry::ArcsecondsPerDegree) * geometry::Deg);
}

long double SiteTheta(const ReductionInput& input, long double distance, long double lon) {
  long double theta =
      distance <= SpaceSiteLimit ? (input.Sidereal0 + lon) + input.UtAngle * SiderealRate : lon;
  if (theta > geometry::TwoPi) theta -= geometry::TwoPi;
  return theta;
}

bool Site2AtGeocentre(long double site2Lat, long double theta2) {
  return std::fabs(site2Lat * theta2) <= geometry::Deg;
}

void ComputeSunDirection(const ReductionInput& input, ReductionVectors& vectors) {
  vectors.SunDirection =
      geometry::SphericalToVector({.R = 1.0L, .Lon = input.SunRa, .Lat = input.SunDec});
}

ReductionResult ReduceObservation(const ReductionInput& input, ReductionVectors& vectors) {
  ReductionResult r;
  ReductionStatus& status = r.Status;
  const DiscAngles places = DiscPlaces(input);

  r.Theta1 = SiteTheta(input, input.Site1Distance, input.Site1Lon);
  r.Theta2 = SiteTheta(input, input.Site2Distance, input.Site2Lon);
  status.Site2AtGeocentre = Site2AtGeocentre(input.Site2Lat, r.Theta2);
  vectors.Site1Position = SitePosition(input.Site1Distance, r.Theta1, input.Site1Lat,
                                       vectors.Site1Lon, vectors.Site1Lat);
  vectors.Site2Position =
      SitePosition(status.Site2AtGeocentre ? 0.0L : input.Site2Distance, r.Theta2, input.Site2Lat,
                   vectors.Site2Lon, vectors.Site2Lat);

  vectors.Baseline = geometry::VectorDifference(vectors.Site2Position, vectors.Site1Position);
  r.Delta = vectors.Baseline.Norm;
  r.W = BaselineAngle(r.Delta, vectors, status);
  r.SineW = geometry::Sine(r.W);
  r.Projected = r.SineW * r.Delta;
  r.Beta = Displacement(places);
  r.SunParallax = SunParallax(input, r, status);
  r.AstronomicalUnit = AstronomicalUnit(r.SunParallax, status);
  // Any other result that is not a number came from a value out of range.
  if (!std::isfinite(r.Beta) || !std::isfinite(r.Projected) || !std::isfinite(r.SunParallax) ||
      !std::isfinite(r.AstronomicalUnit)) {
    SetFault(status, ReductionFault::OutOfRange);
  }
  return r;
}

std::string_view FaultText(ReductionFault fault) {
  switch (fault) {
    case ReductionFault::None:
      break;
    case ReductionFault::SitesCoincide:
      return "The two sites coincide: there is no baseline.";
    case ReductionFault::BaselineAlongSunLine:
      return "The baseline lies along the line to the Sun: its projection is zero.";
    case ReductionFault::PlanetDistanceZero:
      return "The distance ratio rVenus/rEarth is zero.";
    case ReductionFault::ParallaxZero:
      return "The parallax of the Sun is zero: it gives no astronomical unit.";
    case ReductionFault::OutOfRange:
      return "A value lies beyond the range of the numbers.";
  }
  return {};
}

}  // namespace reduction
