// Land or sea at a point, on the campaign's own map: the coastlines of
// campaign/timings/coastline.h, which the map of the observers' sites
// draws, read as the boundary of the land.
#ifndef SERVER_COAST_LAND_H_
#define SERVER_COAST_LAND_H_

namespace server {

// The map's shorelines are land against the ocean (GSHHG level 1): the
// lakes read as land, and Antarctica, whose shore is another level, is not
// on it.  South of this latitude the map says nothing.
constexpr long double LowestMappedLatitudeDeg = -60.0L;

// Where a point lies on the map.
enum class Ground { Land, Sea, Unmapped };

// GroundAt: whether a point is on land or at sea.
// Given:    latitudeDeg, north, -90 to 90; longitudeDeg, east, any (taken
//           modulo 360).
// Returned: Land or Sea; Unmapped south of LowestMappedLatitudeDeg.
// Notes:    The shorelines are closed loops, cut only where the map's bins
//           meet, end to end; a meridian from the point to the north pole
//           (open sea) crosses them an odd number of times exactly when the
//           point is on land.  A crossing counts at a segment whose ends lie
//           on either side of the meridian, one end strictly east of it, so
//           that a vertex on the meridian counts once.  The map is simplified
//           to 0.3 degrees: within about 30 km of a coast either answer may
//           come.
Ground GroundAt(long double latitudeDeg, long double longitudeDeg);

// Within this distance of a shoreline the simplified map cannot tell land
// from sea: a coastal town may fall at sea on it.
constexpr long double CoastBandKm = 50.0L;

// NearCoast: whether a point lies within CoastBandKm of a shoreline of the
// map.
// Given:    latitudeDeg, longitudeDeg, as for GroundAt.
// Returned: true within the band (of the nearest point of a segment, the
//           segment taken straight in longitude and latitude, its
//           longitudes scaled by the cosine of the point's latitude).
bool NearCoast(long double latitudeDeg, long double longitudeDeg);

}  // namespace server

#endif  // SERVER_COAST_LAND_H_
