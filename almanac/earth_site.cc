/*
 * Places a geodetic site on the WGS84 ellipsoid in Earth-fixed Cartesian coordinates, in Earth
 * radii.
 */
#include "almanac/earth_site.h"

#include <erfa.h>
#include <erfam.h>

#include "almanac/ephemeris.h"

Vector3 EarthFixedPlace(const Site& site) {
  double fixed[3];
  eraGd2gc(ERFA_WGS84, site.LongitudeDeg * ERFA_DD2R, site.LatitudeDeg * ERFA_DD2R,
           site.HeightMetres, fixed);
  return Scale({fixed[0], fixed[1], fixed[2]}, 1.0 / EarthRadiusMetres);
}
