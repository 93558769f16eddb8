// The regions that sites are grouped in, to look for errors that many
// observers share (a country's clocks): cells of the sphere about ten
// degrees across.
//
// The cells lie in bands of RegionBandDeg of latitude.  Each band is cut
// into cells of equal width in longitude, the width the divisor of 360
// degrees nearest to RegionBandDeg / cos(the band's middle latitude): a
// cell is then about as wide on the ground as it is high, so that the
// cells of every band have about the same area, and its edges fall on
// whole degrees (15 degrees from 40N to 50N, 120 degrees next to a pole).
#ifndef CAMPAIGN_COMMON_SITE_REGIONS_H_
#define CAMPAIGN_COMMON_SITE_REGIONS_H_

#include <cstddef>
#include <string>

namespace campaign {

// The height of a band of cells, degrees of latitude.
constexpr int RegionBandDeg = 10;
// The same for the wide regions, of a country's size, cut by the same rule:
// an error that a country's observers share spans several cells, and the
// jackknife over cells, leaving out one at a time, would not see it whole.
constexpr int WideRegionBandDeg = 30;

// The edges of a region, degrees: south to north, west to east (east
// positive, -180 to 180).
struct RegionBounds {
  int SouthDeg = 0, NorthDeg = 0;
  int WestDeg = 0, EastDeg = 0;
};

// RegionOf: the region of a site.
// Given:    latitudeDeg, north, -90 to 90; longitudeDeg, east, any value
//           (taken modulo 360).
// Returned: the region's index, 0 from the cell at the south pole up; the
//           same for every site in the cell.
// Notes:    A site on an edge belongs to the cell north or east of it; the
//           north pole to the northernmost band.
std::size_t RegionOf(double latitudeDeg, double longitudeDeg);

// WideRegionOf: the wide region of a site, as RegionOf with bands of
// WideRegionBandDeg (45 degrees of longitude from 30N to 60N).
std::size_t WideRegionOf(double latitudeDeg, double longitudeDeg);

// BoundsOfRegion: the edges of a region by its index (from RegionOf).
RegionBounds BoundsOfRegion(std::size_t region);

// RegionName: "40N to 50N, 0E to 15E", "10S to 0N, 165W to 150W".
std::string RegionName(std::size_t region);

}  // namespace campaign

#endif  // CAMPAIGN_COMMON_SITE_REGIONS_H_
