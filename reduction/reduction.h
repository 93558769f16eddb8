// The parallax reduction: from the planet's two places on the solar disc and
// the two sites, the parallax of the Sun and the astronomical unit.
#ifndef REDUCTION_REDUCTION_H_
#define REDUCTION_REDUCTION_H_

#include <string_view>

#include "geometry/real_constants.h"
#include "geometry/vectors.h"
#include "reduction/space_site.h"

namespace reduction {

// The sidereal angle gained per unit of UT angle: the ratio of the mean solar
// to the mean sidereal day, 1.0027379093 as the almanacs give it.
constexpr long double SiderealRate = 1.0027379093L;

// What the reduction reads: the setup, the same for every observation of a
// run, and one observation.  A reduction leaves it as it is.
struct ReductionInput {
  long double SunRa = 0.0L;           // radians
  long double SunDec = 0.0L;          // radians
  long double SunRadius = 0.0L;       // angular radius of the solar disc, radians
  long double Sidereal0 = 0.0L;       // Greenwich sidereal time at 0 h UT, radians
  long double SunDistance = 0.0L;     // the Sun's distance from the Earth, AU
  long double PlanetDistance = 0.0L;  // the planet's distance from the Sun, AU
  long double Site1Distance = 0.0L;   // Earth radii
  long double Site1Lat = 0.0L;        // radians
  long double Site1Lon = 0.0L;        // radians
  long double Site2Distance = 0.0L;   // Earth radii
  long double Site2Lat = 0.0L;        // radians
  long double Site2Lon = 0.0L;        // radians
  long double UtAngle = 0.0L;         // time of the observation, radians
  // The planet's places on the disc from site 1 and site 2, solar radii.
  long double X1 = 0.0L;
  long double Y1 = 0.0L;
  long double X2 = 0.0L;
  long double Y2 = 0.0L;
};

// The sine and cosine of the angle last met at one place of the reduction.
// Most of the sites' angles stay the same from one observation to the next
// (the latitudes; the right ascension of a site in space), and these are
// then not computed again.
struct CachedAngle {
  bool Held = false;
  long double Angle = 0.0L;
  geometry::SineCosine Value = {0.0L, 0.0L};
};

// The reduction's own position vectors, kept for the whole run, and the
// sines and cosines of the sites' angles.
struct ReductionVectors {
  geometry::CartVector SunDirection;   // unit vector, written once per run
  geometry::CartVector Site1Position;  // geocentric, Earth radii
  geometry::CartVector Site2Position;  // geocentric, Earth radii
  geometry::CartVector Baseline;       // site 2 minus site 1, Earth radii
  CachedAngle Site1Lon, Site1Lat, Site2Lon, Site2Lat;
};

// Why a reduction has no complete result.
enum class ReductionFault {
  None,
  SitesCoincide,         // no baseline
  BaselineAlongSunLine,  // no projected baseline
  PlanetDistanceZero,    // the planet's distance from the Sun is zero
  ParallaxZero,          // no astronomical unit
  OutOfRange,            // a value beyond the range of the extended reals
};

// What one reduction found, besides its numbers.
struct ReductionStatus {
  ReductionFault Fault = ReductionFault::None;  // the first step that failed
  bool Site2AtGeocentre = false;                // the geocentre rule of note 3 applied
};

// The results of one reduction; NaN where the fault leaves none, and where
// no reduction was made.
struct ReductionResult {
  long double Theta1 = geometry::NaN;       // equatorial longitude of site 1, radians
  long double Theta2 = geometry::NaN;       // equatorial longitude of site 2, radians
  long double Delta = geometry::NaN;        // baseline length, Earth radii
  long double W = geometry::NaN;            // angle between baseline and Sun, radians
  long double SineW = geometry::NaN;        // sin W, taken once for the parallax and the report
  long double Projected = geometry::NaN;    // the baseline across the line to the Sun, Earth radii
  long double Beta = geometry::NaN;         // parallactic displacement, arcseconds
  long double SunParallax = geometry::NaN;  // arcseconds
  long double AstronomicalUnit = geometry::NaN;  // Earth radii
  ReductionStatus Status = {};
};

// ComputeSunDirection: the unit vector towards the Sun.
// Given:    input.SunRa, SunDec (radians).
// Returned: vectors.SunDirection.
void ComputeSunDirection(const ReductionInput& input, ReductionVectors& vectors);

// ReduceObservation: reduces one observation.
// Given:    input, the setup (SunRadius, Sidereal0, SunDistance,
//           PlanetDistance, the two sites) and the observation (UtAngle; X1,
//           Y1, X2, Y2 in solar radii); vectors.SunDirection.
// Returned: Theta1, Theta2 (radians), the sites' equatorial longitudes;
//           Delta (Earth radii), the baseline's length;
//           W (radians), the angle between baseline and Sun, and SineW;
//           Projected (Earth radii), sin W · Delta;
//           Beta and SunParallax (arcseconds);
//           AstronomicalUnit (Earth radii), AstronomicalUnitOf(SunParallax);
//           Status: which step, if any, left a result undefined.  Every
//           result that depends on a failed step is NaN;
//           vectors, the sites and the baseline.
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
//  5. The disc coordinates become angles first, each multiplied by
//     SunRadius; Beta is their distance, the square root first divided by
//     Deg, then multiplied by 3600.
//  6. The steps run in the order W, Beta, SunParallax, AstronomicalUnit;
//     the first that fails gives the fault, and the later results that
//     depend on it are NaN.
//  7. The sines and cosines of the sites' angles are cached in vectors, so
//     angles that stay from one observation to the next are not taken again;
//     the cache gives the very values a new evaluation would.
ReductionResult ReduceObservation(const ReductionInput& input, ReductionVectors& vectors);

// AstronomicalUnitOf: the astronomical unit that a parallax of the Sun gives.
// Given:    sunParallax, arcseconds.
// Returned: Earth radii, 1 / ((sunParallax / 3600) · Deg), divided in that
//           order; infinite for a parallax of zero.
long double AstronomicalUnitOf(long double sunParallax);

// SiteTheta: the equatorial longitude of a site at the time of the
// observation (note 2 of ReduceObservation).
// Given:    input.Sidereal0 and input.UtAngle (radians); the site's distance
//           (Earth radii) and longitude or right ascension (radians).
// Returned: theta, radians.
long double SiteTheta(const ReductionInput& input, long double distance, long double lon);

// Site2AtGeocentre: whether the geocentre rule (note 3 of ReduceObservation)
// takes a site 2 of that latitude and theta (radians) to the geocentre.
bool Site2AtGeocentre(long double site2Lat, long double theta2);

// FaultText: the sentence that says why a result is undefined; empty for
// ReductionFault::None.
std::string_view FaultText(ReductionFault fault);

}  // namespace reduction

#endif  // REDUCTION_REDUCTION_H_
