/*
 * Three-vector arithmetic: componentwise sums, differences and scaling, the dot and cross
 * products, and length and unit direction built from the dot product.
 */
#include "almanac/vector3.h"

#include <cmath>

namespace almanac {

Vector3 Add(const Vector3& a, const Vector3& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
Vector3 Subtract(const Vector3& a, const Vector3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
Vector3 Scale(const Vector3& a, double f) { return {a.X * f, a.Y * f, a.Z * f}; }
double Dot(const Vector3& a, const Vector3& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
double Length(const Vector3& a) { return std::sqrt(Dot(a, a)); }
// Divides once and scales, so a must not be zero; {3, 0, 4} gives {0.6, 0, 0.8}.
Vector3 Unit(const Vector3& a) { return Scale(a, 1.0 / Length(a)); }

}  // namespace almanac
