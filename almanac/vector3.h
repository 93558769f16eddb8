// Three-vectors in double, for the ephemeris: places, motions, directions.
#ifndef ALMANAC_VECTOR3_H_
#define ALMANAC_VECTOR3_H_

#include <cmath>

namespace almanac {

struct Vector3 {
  double X, Y, Z;
};

// In the header, so that the ephemeris's inner loops take them inline; the
// operations and their order are the same wherever they are compiled (no
// contraction into fused multiply-adds: -ffp-contract=off).
inline Vector3 Add(const Vector3& a, const Vector3& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
inline Vector3 Subtract(const Vector3& a, const Vector3& b) {
  return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}
inline Vector3 Scale(const Vector3& a, double f) { return {a.X * f, a.Y * f, a.Z * f}; }
inline double Dot(const Vector3& a, const Vector3& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
inline double Length(const Vector3& a) { return std::sqrt(Dot(a, a)); }
// Unit: a in the same direction with length 1; a must not be zero.
inline Vector3 Unit(const Vector3& a) { return Scale(a, 1.0 / Length(a)); }

}  // namespace almanac

#endif  // ALMANAC_VECTOR3_H_
