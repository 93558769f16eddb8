/*
 * Writes each coastline as one SVG polyline in box. Each point's tenths of a degree become
 * degrees, and the longitude from -180 to 180 spans box.Left to box.Right and the latitude from
 * -90 to 90 spans box.Bottom to box.Top.
 */
#include "campaign/timings/coastline.h"

#include "campaign/common/plot_scale.h"

namespace campaign {

namespace {

constexpr long double TenthsPerDegree = 10.0L;
constexpr const char* CoastStyle =
    "fill=\"none\" stroke=\"#7f95ab\" stroke-width=\"0.8\" stroke-linejoin=\"round\"";

}  // namespace

void DrawCoastlines(std::string& svg, const SvgBox& box) {
  std::size_t at = 0;
  // The bound on at stops the reading at the last point, even if the lengths add up to more than
  // CoastlinePointCount.
  for (std::size_t line = 0; line < CoastlineCount && at < CoastlinePointCount; ++line) {
    svg += "<polyline points=\"";
    for (std::size_t i = 0; i < CoastlineLengths[line] && at < CoastlinePointCount; ++i, ++at) {
      const CoastPoint& p = CoastlinePoints[at];
      if (i > 0) svg += ' ';
      svg +=
          SvgNumber(
              PlotPosition(p.Lon10 / TenthsPerDegree, {-180.0L, 180.0L}, box.Left, box.Right)) +
          "," +
          SvgNumber(PlotPosition(p.Lat10 / TenthsPerDegree, {-90.0L, 90.0L}, box.Bottom, box.Top));
    }
    svg += "\" " + std::string(CoastStyle) + "/>\n";
  }
}

}  // namespace campaign
