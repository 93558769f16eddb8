// The parallax reduction: from the planet's two places on the solar disc and
// the two sites, the parallax of the Sun.
#ifndef TRANSIT_REDUCTION_H_
#define TRANSIT_REDUCTION_H_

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

constexpr long double SiderealRate = 1.0027379093L;  // sidereal angle per unit of UT angle
constexpr long double ArcsecondsPerDegree = 3600.0L;

// ComputeSunDirection: the unit vector towards the Sun from SunRa and SunDec.
void ComputeSunDirection(const TransitData& data, ReductionVectors& vectors);

// ReduceObservation: reduces the observation in data.
// Given:    data, the setup and observation values; vectors.SunDirection.
// Returned: data.X1, Y1, X2, Y2 scaled in place to radians;
//           data.Theta1, Theta2 (radians), Delta (Earth radii), W (radians)
//           and SineW, Beta and SunParallax (arcseconds); vectors, the sites and baseline.
//           Where the geometry leaves a result undefined (coinciding sites, a
//           baseline along the line to the Sun, a distance ratio of zero, a
//           value beyond the range of the extended reals), data.Fault says
//           so and every result that depends on it is NaN.
void ReduceObservation(TransitData& data, ReductionVectors& vectors);

#endif  // TRANSIT_REDUCTION_H_
