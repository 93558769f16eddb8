// The parallax reduction: from the planet's two places on the solar disc and
// the two sites, the parallax of the Sun and the astronomical unit.
#ifndef TRANSIT_REDUCTION_H_
#define TRANSIT_REDUCTION_H_

#include <string_view>

#include "geometry/vectors.h"
#include "transit/transit_data.h"

// The sine and cosine of the angle last met at one place of the reduction.
// Most of the sites' angles stay the same from one observation to the next
// (the latitudes; the right ascension of a site in space), and these are
// then not computed again.
struct CachedAngle {
  bool Held = false;
  long double Angle = 0.0L;
  SineCosine Value = {0.0L, 0.0L};
};

// The reduction's own position vectors, kept for the whole run, and the
// sines and cosines of the sites' angles.
struct ReductionVectors {
  CartVector SunDirection;   // unit vector, written once per run
  CartVector Site1Position;  // geocentric, Earth radii
  CartVector Site2Position;  // geocentric, Earth radii
  CartVector Baseline;       // site 2 minus site 1, Earth radii
  CachedAngle Site1Lon, Site1Lat, Site2Lon, Site2Lat;
};

// Why a reduction has no complete result.
enum class ReductionFault {
  None,
  SitesCoincide,         // no baseline
  BaselineAlongSunLine,  // no projected baseline
  RatioZero,             // the distance ratio is zero
  ParallaxZero,          // no astronomical unit
  OutOfRange,            // a value beyond the range of the extended reals
};

// What one reduction found, besides its numbers.
struct ReductionStatus {
  ReductionFault Fault = ReductionFault::None;  // the first step that failed
  bool Site2AtGeocentre = false;                // the geocentre rule of note 3 applied
};

// The sidereal angle gained per unit of UT angle: the ratio of the mean solar
// to the mean sidereal day, 1.0027379093 as the almanacs give it.
constexpr long double SiderealRate = 1.0027379093L;
constexpr long double ArcsecondsPerDegree = 3600.0L;

// ComputeSunDirection: the unit vector towards the Sun from SunRa and SunDec.
void ComputeSunDirection(const TransitData& data, ReductionVectors& vectors);

// ReduceObservation: reduces the observation in data.
// Given:    data, the setup values (SunRadius, Sidereal0, SunDistance, Ratio,
//           the two sites) and the observation (UtAngle; X1, Y1, X2, Y2 in
//           solar radii); vectors.SunDirection.
// Returned: data.X1, Y1, X2, Y2 scaled in place to radians;
//           data.Theta1, Theta2 (radians), the sites' equatorial longitudes;
//           data.Delta (Earth radii), the baseline's length;
//           data.W (radians), the angle between baseline and Sun, and SineW;
//           data.Projected (Earth radii), sin W · Delta;
//           data.Beta and SunParallax (arcseconds);
//           data.AstronomicalUnit (Earth radii), 1 / ((piS / 3600) · Deg);
//           vectors, the sites and the baseline;
//           the status: which step, if any, left a result undefined.  Every
//           result that depends on a failed step is NaN.
// Notes:
//  1. The Earth is a sphere of one Earth radius, and a site's geographic
//     latitude is used as its geocentric latitude.
//  2. A site on the Earth turns with it: theta = (Sidereal0 + longitude) +
//     UtAngle · SiderealRate, added in that order.  A site in space keeps the
//     right ascension it was given.  Theta above 2π is reduced once by 2π,
//     and not otherwise normalised.
//  3. Site 2 is taken at the geocentre when |Site2Lat · Theta2| <= Deg (the
//     product of the two angles in radians).  The rule is deliberate and
//     kept as it is; the report says when it applied.  Site 1 has no such
//     rule.
//  4. A baseline no longer than the rounding error of the site positions
//     (64 units in the last place of the farther distance) counts as sites
//     that coincide, and a cosine of W within 4 units in the last place of
//     +1 or -1 as a baseline along the line to the Sun: what is left there is
//     a rounding residue, not a baseline.
//  5. The steps run in the order W, Beta, SunParallax, AstronomicalUnit;
//     the first that fails gives the fault, and the later results that
//     depend on it are NaN.
//  6. The sines and cosines of the sites' angles are cached in vectors, so
//     angles that stay from one observation to the next are not taken again;
//     the cache gives the very values a new evaluation would.
ReductionStatus ReduceObservation(TransitData& data, ReductionVectors& vectors);

// SiteTheta: the equatorial longitude of a site at the time of the
// observation (note 2 of ReduceObservation).
// Given:    data.Sidereal0 and data.UtAngle (radians); the site's distance
//           (Earth radii) and longitude or right ascension (radians).
// Returned: theta, radians.
long double SiteTheta(const TransitData& data, long double distance, long double lon);

// Site2AtGeocentre: whether the geocentre rule (note 3 of ReduceObservation)
// takes a site 2 of that latitude and theta (radians) to the geocentre.
bool Site2AtGeocentre(long double site2Lat, long double theta2);

// FaultText: the sentence that says why a result is undefined; empty for
// ReductionFault::None.
std::string_view FaultText(ReductionFault fault);

#endif  // TRANSIT_REDUCTION_H_
