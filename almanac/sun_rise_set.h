// Sunrise and sunset at a site on the day of a transit: the instants at
// which the Sun's centre stands 0.833 degrees below the horizon (34' of
// refraction at the horizon and 16' of semi-diameter), from the Sun's
// apparent geocentric place.
#ifndef ALMANAC_SUN_RISE_SET_H_
#define ALMANAC_SUN_RISE_SET_H_

#include <array>

#include "almanac/calendar.h"
#include "almanac/chebyshev.h"
#include "almanac/site_place.h"

namespace almanac {

// The altitude of the Sun's centre at sunrise and sunset, degrees.
constexpr double SunriseAltitudeDeg = -0.833;

// The Sun over three days about an instant, computed once for every site:
// its apparent geocentric direction in the true equator and equinox of
// date, and the Greenwich apparent sidereal time, as Chebyshev series in UT.
struct SunDayGeometry {
  ChebyshevSpan Span;
  std::array<ChebyshevValues, 3> SunOfDate;
  ChebyshevValues SiderealTime;  // radians, without its turns taken out
};

// The half-width of SunDayGeometry's span about its instant, days: a site's
// day of the transit (SiteDayStart) lies within it.
constexpr double SunDayHalfSpan = 1.5;

// MakeSunDayGeometry: the Sun's geometry about an instant (UT, MJD).
SunDayGeometry MakeSunDayGeometry(double utMjd);

// SiteDayStart: the local mean midnight (UT, MJD) that begins the site's
// day holding the instant: the day of the transit as the site counts it by
// the Sun, from midnight to midnight at its longitude.
double SiteDayStart(double utMjd, double longitudeDeg);

// What the Sun does on a site's day.
enum class SunDayKind {
  RisesAndSets,  // at least one of the two happens that day
  PolarDay,      // the Sun's centre stays above -0.833 degrees all day
  PolarNight     // and below it all day
};

struct SunRiseSet {
  CivilDate Day = {0, 0, 0};  // the site's day, by its local mean time
  SunDayKind Kind = SunDayKind::PolarNight;
  bool Rises = false, Sets = false;
  double RiseUtMjd = 0.0, SetUtMjd = 0.0;  // when Rises, Sets
};

// SunRiseAndSet: sunrise and sunset at a site on the Earth on its day
// holding an instant.
// Given:    geometry (MakeSunDayGeometry of an instant near utMjd, within a
//           day of it); site, on the Earth; utMjd, the instant (the greatest
//           transit seen from the site).
// Returned: the day's kind, and the first sunrise and the last sunset of
//           the day (a day at the edge of polar day may have one of them
//           only), each to a second or better.
// Notes:    The Sun's place is geocentric (its parallax, 9", moves the
//           instants by under a second) and the latitude geodetic; the
//           altitude is searched at 10-minute steps and each crossing
//           refined by the secant method.
SunRiseSet SunRiseAndSet(const SunDayGeometry& geometry, const Site& site, double utMjd);

}  // namespace almanac

#endif  // ALMANAC_SUN_RISE_SET_H_
