#include "campaign/common/site_regions.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "geometry/angle_units.h"

namespace campaign {

namespace {

constexpr int FullCircleDeg = 360;

// The divisors of 360 degrees.
std::vector<int> Divisors() {
  std::vector<int> out;
  for (int d = 1; d <= FullCircleDeg; ++d) {
    if (FullCircleDeg % d == 0) out.push_back(d);
  }
  return out;
}

// One grid of cells: its bands' height, and the first cell of each band.
struct Grid {
  int Height = 0;
  std::vector<int> Widths;         // per band, degrees of longitude
  std::vector<std::size_t> First;  // per band, and one past the last
};

// The width of the cells of a band: the divisor of 360 from the band's
// height up nearest, by ratio, to the width that makes them square.
int CellWidthDeg(int height, int band) {
  const double middle = -90.0 + (band + 0.5) * height;
  const double square = height / std::cos(middle * geometry::Deg);
  int best = height;
  for (int width : Divisors()) {
    if (width < height) continue;
    if (std::fabs(std::log(width / square)) < std::fabs(std::log(best / square))) best = width;
  }
  return best;
}

Grid MakeGrid(int height) {
  Grid grid{.Height = height, .Widths = {}, .First = {0}};
  for (int band = 0; band < 180 / height; ++band) {
    grid.Widths.push_back(CellWidthDeg(height, band));
    grid.First.push_back(grid.First.back() +
                         static_cast<std::size_t>(FullCircleDeg / grid.Widths.back()));
  }
  return grid;
}

const Grid Cells = MakeGrid(RegionBandDeg);
const Grid WideCells = MakeGrid(WideRegionBandDeg);

std::size_t CellOf(const Grid& grid, double latitudeDeg, double longitudeDeg) {
  const int bands = static_cast<int>(grid.Widths.size());
  int band = static_cast<int>(std::floor((latitudeDeg + 90.0) / grid.Height));
  band = band < 0 ? 0 : (band >= bands ? bands - 1 : band);
  // From -180 east, in 0 to 360.
  double east = std::fmod(longitudeDeg + 180.0, FullCircleDeg);
  if (east < 0.0) east += FullCircleDeg;
  const int width = grid.Widths[static_cast<std::size_t>(band)];
  int cell = static_cast<int>(std::floor(east / width));
  if (cell >= FullCircleDeg / width) cell = FullCircleDeg / width - 1;
  return grid.First[static_cast<std::size_t>(band)] + static_cast<std::size_t>(cell);
}

std::string Latitude(int deg) { return std::to_string(std::abs(deg)) + (deg < 0 ? "S" : "N"); }

std::string Longitude(int deg) {
  if (deg == -180 || deg == 180) return "180";
  return std::to_string(std::abs(deg)) + (deg < 0 ? "W" : "E");
}

}  // namespace

std::size_t RegionOf(double latitudeDeg, double longitudeDeg) {
  return CellOf(Cells, latitudeDeg, longitudeDeg);
}

std::size_t WideRegionOf(double latitudeDeg, double longitudeDeg) {
  return CellOf(WideCells, latitudeDeg, longitudeDeg);
}

RegionBounds BoundsOfRegion(std::size_t region) {
  std::size_t band = 0;
  while (band + 2 < Cells.First.size() && Cells.First[band + 1] <= region) ++band;
  const int cell = static_cast<int>(region - Cells.First[band]);
  const int width = Cells.Widths[band];
  const int south = -90 + static_cast<int>(band) * RegionBandDeg;
  return {.SouthDeg = south,
          .NorthDeg = south + RegionBandDeg,
          .WestDeg = -180 + cell * width,
          .EastDeg = -180 + (cell + 1) * width};
}

std::string RegionName(std::size_t region) {
  const RegionBounds b = BoundsOfRegion(region);
  return Latitude(b.SouthDeg) + " to " + Latitude(b.NorthDeg) + ", " + Longitude(b.WestDeg) +
         " to " + Longitude(b.EastDeg);
}

}  // namespace campaign
