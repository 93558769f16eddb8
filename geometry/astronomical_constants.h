// Astronomical constants that a reduction's results are stated in: the
// IAU's solar parallax, to compare a campaign's with, and the Earth's
// equatorial radius, the unit of the astronomical unit in Earth radii.
#ifndef GEOMETRY_ASTRONOMICAL_CONSTANTS_H_
#define GEOMETRY_ASTRONOMICAL_CONSTANTS_H_

namespace geometry {

// The IAU value of the solar parallax, arcseconds.
constexpr long double IauSunParallax = 8.794143L;
// The equatorial radius of the Earth, km.
constexpr long double EarthRadiusKm = 6378.137L;

}  // namespace geometry

#endif  // GEOMETRY_ASTRONOMICAL_CONSTANTS_H_
