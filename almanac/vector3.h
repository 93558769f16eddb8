// Three-vectors in double, for the ephemeris: places, motions, directions.
#ifndef ALMANAC_VECTOR3_H_
#define ALMANAC_VECTOR3_H_

namespace almanac {

struct Vector3 {
  double X, Y, Z;
};

Vector3 Add(const Vector3& a, const Vector3& b);
Vector3 Subtract(const Vector3& a, const Vector3& b);
Vector3 Scale(const Vector3& a, double f);
double Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
double Length(const Vector3& a);
// Unit: a in the same direction with length 1; a must not be zero.
Vector3 Unit(const Vector3& a);

}  // namespace almanac

#endif  // ALMANAC_VECTOR3_H_
