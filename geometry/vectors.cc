/*
 * Turns spherical points into rectangular vectors and works with them: differences with their
 * length, scalar products, and the angle whose cosine a product gives. Each result is summed and
 * multiplied in a fixed order.
 */
#include "geometry/vectors.h"

#include <cmath>

#include "geometry/real_constants.h"
#include "geometry/trigonometry.h"

namespace geometry {

CartVector SphericalToVector(const SphericalPoint& p) {
  return SphericalToVectorFrom(p.R, SineAndCosine(p.Lon), SineAndCosine(p.Lat));
}

CartVector SphericalToVectorFrom(long double r, const SineCosine& lon, const SineCosine& lat) {
  // cos Lat · R is rounded first and then scaled by each longitude term; the other grouping rounds
  // X and Y differently.
  const long double t = lat.Cosine * r;
  return {.Norm = r, .X = lon.Cosine * t, .Y = lon.Sine * t, .Z = lat.Sine * r};
}

CartVector VectorDifference(const CartVector& a, const CartVector& b) {
  CartVector d{.Norm = 0.0L, .X = a.X - b.X, .Y = a.Y - b.Y, .Z = a.Z - b.Z};
  d.Norm = std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
  return d;
}

long double DotProduct(const CartVector& a, const CartVector& b) {
  return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

long double ArcCosine(long double x) {
  if (std::fabs(x) > 1.0L) return NaN;
  // Answers π/2 before dividing by x².
  if (x == 0.0L) return HalfPi;
  // tan θ = √(1 − x²) / |x| = √(1/x² − 1), taken for |x| and folded for x < 0.
  const long double angle = std::atan2(std::sqrt(1.0L / (x * x) - 1.0L), 1.0L);
  // For x = −1 the arctangent is 0, so the result is exactly the extended π.
  return x > 0.0L ? angle : Pi - angle;
}

}  // namespace geometry
