// Constants of the extended reals shared by the geometry, the reduction and
// their tests.
#ifndef GEOMETRY_REAL_CONSTANTS_H_
#define GEOMETRY_REAL_CONSTANTS_H_

#include <limits>

namespace geometry {

constexpr long double Pi = 3.14159265358979323846264338327950288L;  // rounded to the extended π
constexpr long double HalfPi = 1.5707963267948966193L;              // π/2 as the extended constant
constexpr long double TwoPi = 6.283185307179586477L;                // a full turn in radians
constexpr long double Deg = 0.017453292519943295769L;               // one degree in radians, π/180
constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();

}  // namespace geometry

#endif  // GEOMETRY_REAL_CONSTANTS_H_
