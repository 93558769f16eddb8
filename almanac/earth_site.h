// A site on the Earth in the Earth's own frame, on the WGS84 ellipsoid.
#ifndef ALMANAC_EARTH_SITE_H_
#define ALMANAC_EARTH_SITE_H_

#include "almanac/site_place.h"
#include "almanac/vector3.h"

// EarthFixedPlace: the site's place relative to the geocentre in the frame
// that turns with the Earth.
// Given:    site, on the Earth: its geodetic latitude and longitude (east
//           positive), degrees, and its height above the ellipsoid, metres;
//           its distance is not read.
// Returned: x towards latitude 0, longitude 0; y towards longitude 90 east;
//           z towards the north pole; in Earth radii of EarthRadiusMetres.
// Notes:    The ellipsoid is WGS84 (eraGd2gc), as ComputeSitePlace places
//           a site; a frame of date is this one turned about z by the
//           sidereal time.
Vector3 EarthFixedPlace(const Site& site);

#endif  // ALMANAC_EARTH_SITE_H_
