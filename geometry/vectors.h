// Geocentric positions in the right-handed equatorial frame: X towards the
// vernal equinox, Z towards the north celestial pole.
#ifndef GEOMETRY_VECTORS_H_
#define GEOMETRY_VECTORS_H_

#include "geometry/trigonometry.h"

namespace geometry {

// A rectangular vector.  Norm is the length recorded by the operation that
// built it; it is not recomputed when a component changes.
struct CartVector {
  long double Norm;
  long double X;
  long double Y;
  long double Z;
};

// A point in spherical coordinates.
struct SphericalPoint {
  long double R;    // distance
  long double Lon;  // right ascension or sidereal angle, radians
  long double Lat;  // declination or latitude, radians
};

// SphericalToVector: rectangular coordinates of a spherical point.
// Given:    p, the point.
// Returned: X = cos Lon · (cos Lat · R), Y = sin Lon · (cos Lat · R),
//           Z = sin Lat · R, Norm = R.
CartVector SphericalToVector(const SphericalPoint& p);

// SphericalToVectorFrom: SphericalToVector of the point (r, lon, lat) from
// the sines and cosines of its angles, when the caller has them at hand.
CartVector SphericalToVectorFrom(long double r, const SineCosine& lon, const SineCosine& lat);

// VectorDifference: a − b, with Norm = √(X² + Y² + Z²) of the difference,
// summed in that order.  The Norm fields of a and b are not read.
CartVector VectorDifference(const CartVector& a, const CartVector& b);

// DotProduct: a.X·b.X + a.Y·b.Y + a.Z·b.Z, summed in that order.
long double DotProduct(const CartVector& a, const CartVector& b);

// ArcCosine: the angle in [0, π] whose cosine is x, as the arctangent of
// √(1/x² − 1); exactly π/2 for x = 0.
// Given:    x, in [−1, 1].
// Returned: the angle, radians; a quiet NaN when |x| > 1.
// Notes:
//  1. Near 0 and π (|x| near 1) the form loses digits that acosl keeps: the
//     difference 1/x² − 1 cancels, so an angle of a few arcseconds keeps
//     about half of the 19 digits, while near π/2 it is within a few units
//     in the last place.  The cosine the reduction passes carries rounding
//     errors of the same size from its scalar product, so the loss costs
//     the result little.
//  2. The form is kept because it is the reduction's defined formula: the
//     same inputs give the same W, bit for bit, wherever it runs.
long double ArcCosine(long double x);

}  // namespace geometry

#endif  // GEOMETRY_VECTORS_H_
