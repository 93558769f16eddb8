// A map of sites on the campaign's coastlines (campaign/timings/coastline.h),
// drawn inline in a page: the world, or the region around one site marked.
#ifndef SERVER_SITE_MAP_SVG_H_
#define SERVER_SITE_MAP_SVG_H_

#include <optional>
#include <string>
#include <vector>

#include "server/campaign_store.h"

namespace server {

// The region around a marked site: this many degrees of longitude either
// side of it, and of latitude above and below, within the world's edges.
constexpr long double MapHalfWidthDeg = 30.0L;
constexpr long double MapHalfHeightDeg = 18.0L;

// SiteMapSvg: an <svg id="site-map"> of the coastlines in the map's region,
// each site of others as a grey dot titled with its name, and mark, when
// given, as a red dot (id "map-site") at the centre of the region.
// Given:    mark, the site to show (latitude and longitude as they read);
//           others, the campaign's other sites.
// Returned: the SVG text, names escaped; the whole world when no mark.
// Notes:    Plate carree, a tenth of a degree to the unit; the lines keep
//           their width however the page scales the picture.
std::string SiteMapSvg(const std::optional<StoredSite>& mark,
                       const std::vector<StoredSite>& others);

}  // namespace server

#endif  // SERVER_SITE_MAP_SVG_H_
