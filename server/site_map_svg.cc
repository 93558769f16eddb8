/*
 * Draws an SVG map at ten units per degree, with x from longitude and y falling with latitude.
 * With a readable marked site, the view is a fixed-size window centred on it and clamped inside
 * the world; otherwise it is the whole world. Drawing runs ground, graticule, coastlines, the
 * other sites and the marked site last, so later shapes paint over earlier ones. Dot sizes follow
 * the view's width.
 */
#include "server/site_map_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "campaign/common/xml_text.h"
#include "campaign/timings/coastline.h"
#include "server/page_catalog.h"
#include "toolkit/field_values.h"

namespace server {

namespace {

constexpr long double UnitsPerDegree = 10.0L;
// The whole world spans 360 by 180 degrees at UnitsPerDegree.
constexpr long double WorldWidth = 3600.0L, WorldHeight = 1800.0L;
constexpr long double GraticuleDeg = 10.0L;
// A dot's radius, as a fraction of the region's width.
constexpr long double DotFraction = 1.0L / 110.0L;
// No fill tells land from sea (the shorelines are cut where the map's bins
// meet): the ground is one neutral colour under the coasts.
constexpr const char* GroundColour = "#f3f1ea";
constexpr const char* CoastStyle =
    "fill=\"none\" stroke=\"#4f6b86\" stroke-width=\"1.2\" stroke-linejoin=\"round\" "
    "vector-effect=\"non-scaling-stroke\"";
constexpr const char* GridStyle =
    "stroke=\"#b9c9d8\" stroke-width=\"0.6\" vector-effect=\"non-scaling-stroke\"";

struct Region {
  long double Left = 0.0L, Top = 0.0L, Width = WorldWidth, Height = WorldHeight;
};

std::string Number(long double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1Lf", value);
  return text;
}

long double X(long double lonDeg) {
  // remainder folds the longitude into -180..180, so 4.49 gives (4.49 + 180) × 10 = 1844.9 and
  // 364.49 gives the same.
  return (std::remainder(lonDeg, 360.0L) + 180.0L) * UnitsPerDegree;
}
// Latitude 52.16 gives (90 − 52.16) × 10 = 378.4; north is up.
long double Y(long double latDeg) { return (90.0L - latDeg) * UnitsPerDegree; }

bool Degrees(const StoredSite& site, long double& lat, long double& lon) {
  const std::optional<long double> a = toolkit::ReadFieldNumber(site.Latitude, false);
  const std::optional<long double> b = toolkit::ReadFieldNumber(site.Longitude, false);
  // A site whose latitude lies beyond ±90 is not placed at all; longitude is folded later by X.
  if (!a || !b || std::fabs(*a) > 90.0L) return false;
  lat = *a;
  lon = *b;
  return true;
}

Region RegionAround(long double lat, long double lon) {
  Region region{.Left = 0.0L,
                .Top = 0.0L,
                .Width = 2.0L * MapHalfWidthDeg * UnitsPerDegree,
                .Height = 2.0L * MapHalfHeightDeg * UnitsPerDegree};
  // The clamp shifts a window near the map's edge back inside the world instead of cutting it.
  // This relies on the window being no larger than the world.
  region.Left = std::clamp(X(lon) - region.Width / 2, 0.0L, WorldWidth - region.Width);
  region.Top = std::clamp(Y(lat) - region.Height / 2, 0.0L, WorldHeight - region.Height);
  return region;
}

bool Inside(const Region& r, long double x, long double y) {
  return x >= r.Left && x <= r.Left + r.Width && y >= r.Top && y <= r.Top + r.Height;
}

// The coastlines with a point in the region (or next to it), each whole.
void Coastlines(std::string& svg, const Region& region) {
  // The margin of 100 units (ten degrees) on each side keeps coastlines that start just outside
  // the view.
  const Region margin{.Left = region.Left - 100,
                      .Top = region.Top - 100,
                      .Width = region.Width + 200,
                      .Height = region.Height + 200};
  std::size_t at = 0;
  for (std::size_t line = 0; line < campaign::CoastlineCount; ++line) {
    // The end is capped at the point table's size, so a stated length never reads past it.
    const std::size_t end =
        std::min(at + campaign::CoastlineLengths[line], campaign::CoastlinePointCount);
    bool near = false;
    std::string points;
    for (std::size_t i = at; i < end; ++i) {
      const campaign::CoastPoint& p = campaign::CoastlinePoints[i];
      // Coast points are placed by shifting with half the world's size, without X's folding; each
      // line is drawn whole when any of its points is near.
      const long double x = p.Lon10 + WorldWidth / 2, y = WorldHeight / 2 - p.Lat10;
      near = near || Inside(margin, x, y);
      points += (i == at ? "" : " ") + Number(x) + "," + Number(y);
    }
    if (near) svg += "<polyline points=\"" + points + "\" " + CoastStyle + "/>\n";
    at = end;
  }
}

void Graticule(std::string& svg, const Region& r) {
  for (long double lon = -180.0L + GraticuleDeg; lon < 180.0L; lon += GraticuleDeg) {
    const long double x = X(lon);
    // The test is strict, so no line is drawn on the view's border; world edges at ±180 and ±90
    // are never drawn.
    if (x <= r.Left || x >= r.Left + r.Width) continue;
    svg += "<line x1=\"" + Number(x) + "\" y1=\"" + Number(r.Top) + "\" x2=\"" + Number(x) +
           "\" y2=\"" + Number(r.Top + r.Height) + "\" " + GridStyle + "/>\n";
  }
  for (long double lat = -90.0L + GraticuleDeg; lat < 90.0L; lat += GraticuleDeg) {
    const long double y = Y(lat);
    if (y <= r.Top || y >= r.Top + r.Height) continue;
    svg += "<line x1=\"" + Number(r.Left) + "\" y1=\"" + Number(y) + "\" x2=\"" +
           Number(r.Left + r.Width) + "\" y2=\"" + Number(y) + "\" " + GridStyle + "/>\n";
  }
}

std::string Dot(long double x, long double y, long double radius, const std::string& attributes,
                const std::string& title) {
  return "<circle cx=\"" + Number(x) + "\" cy=\"" + Number(y) + "\" r=\"" + Number(radius) + "\" " +
         attributes + "><title>" + campaign::XmlEscaped(title) + "</title></circle>\n";
}

}  // namespace

std::string SiteMapSvg(const std::optional<StoredSite>& mark,
                       const std::vector<StoredSite>& others) {
  long double lat = 0.0L, lon = 0.0L;
  const bool marked = mark && Degrees(*mark, lat, lon);
  const Region region = marked ? RegionAround(lat, lon) : Region{};
  // The world view gives 3600 / 110 ≈ 32.7 units, and other sites are drawn at 0.6 of that.
  const long double radius = region.Width * DotFraction;
  std::string svg =
      "<svg id=\"site-map\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + Number(region.Left) +
      " " + Number(region.Top) + " " + Number(region.Width) + " " + Number(region.Height) +
      "\" style=\"display:block;width:100%;max-width:40em;height:auto\" role=\"img\" "
      "aria-label=\"" +
      campaign::XmlEscaped(PageText("site.map-label")) + "\">\n<rect x=\"" + Number(region.Left) +
      "\" y=\"" + Number(region.Top) + "\" width=\"" + Number(region.Width) + "\" height=\"" +
      Number(region.Height) + "\" fill=\"" + GroundColour + "\"/>\n";
  Graticule(svg, region);
  Coastlines(svg, region);
  for (const StoredSite& other : others) {
    long double a = 0.0L, b = 0.0L;
    // A site that does not read or falls outside the view is skipped, and its name becomes its
    // dot's title.
    if (!Degrees(other, a, b) || !Inside(region, X(b), Y(a))) continue;
    svg += Dot(X(b), Y(a), radius * 0.6L, "fill=\"#6b6b6b\" class=\"map-other\"", other.Observer);
  }
  if (marked) {
    // The marked site comes last, so it is drawn above any other site at the same place.
    svg += Dot(X(lon), Y(lat), radius,
               "id=\"map-site\" fill=\"#d01c1c\" stroke=\"white\" stroke-width=\"1.5\" "
               "vector-effect=\"non-scaling-stroke\"",
               mark->Observer);
  }
  return svg + "</svg>\n";
}

}  // namespace server
