// The units in which angles are given, and their conversions to radians,
// each in the order written.
#ifndef GEOMETRY_ANGLE_UNITS_H_
#define GEOMETRY_ANGLE_UNITS_H_

#include "geometry/real_constants.h"

namespace geometry {

constexpr long double DegreesPerHour = 15.0L;  // a clock time as an angle
constexpr long double ArcminutesPerDegree = 60.0L;
constexpr long double ArcsecondsPerDegree = 3600.0L;

constexpr long double DegreesToRadians(long double degrees) { return degrees * Deg; }
constexpr long double ArcminutesToRadians(long double arcminutes) {
  return arcminutes / ArcminutesPerDegree * Deg;
}
constexpr long double HoursToRadians(long double hours) { return hours * DegreesPerHour * Deg; }

}  // namespace geometry

#endif  // GEOMETRY_ANGLE_UNITS_H_
