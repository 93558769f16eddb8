/*
 * Draws a contact's mark into an SVG string about (x, y). Contact 0 is a circle of radius size
 * through SvgCircle, 1 a square, 2 a triangle, and every other value a diamond. Polygon builds
 * each closed path from corners scaled from size by the constants below.
 */
#include "campaign/timings/contact_marks.h"

#include <utility>
#include <vector>

#include "campaign/common/plot_scale.h"
#include "campaign/common/svg_writer.h"

namespace campaign {

namespace {

// Half a square's side, a triangle's and a diamond's reach, per radius of
// the circle: about the circle's area each.
constexpr long double SquareHalf = 0.89L;
constexpr long double TriangleReach = 1.35L;
constexpr long double DiamondReach = 1.25L;

// Moves to the first corner, draws a line to each next one and closes the path with Z.
void Polygon(std::string& svg, const std::vector<std::pair<long double, long double>>& corners,
             const std::string& style) {
  svg += "<path d=\"";
  for (std::size_t i = 0; i < corners.size(); ++i) {
    svg += (i == 0 ? "M" : " L") + SvgNumber(corners[i].first) + " " + SvgNumber(corners[i].second);
  }
  svg += " Z\" " + style + "/>\n";
}

}  // namespace

void ContactMark(std::string& svg, std::size_t contact, long double x, long double y,
                 long double size, const std::string& style) {
  switch (contact) {
    case 0:
      SvgCircle(svg, x, y, size, style);
      return;
    case 1: {
      const long double h = SquareHalf * size;
      Polygon(svg, {{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}}, style);
      return;
    }
    case 2: {
      // The corners lie on a circle of radius r, 120 degrees apart (0.866 and 0.5 are the sine and
      // cosine of 60 degrees). The apex sits at y - r, which is the top in SVG's downward y.
      const long double r = TriangleReach * size;
      Polygon(svg, {{x, y - r}, {x + 0.866L * r, y + 0.5L * r}, {x - 0.866L * r, y + 0.5L * r}},
              style);
      return;
    }
    // Contact 3 and any larger value land here.
    default: {
      const long double r = DiamondReach * size;
      Polygon(svg, {{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}}, style);
      return;
    }
  }
}

}  // namespace campaign
