#include "campaign/common/site_regions.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "geometry/angle_units.h"

namespace campaign {

namespace {

constexpr int Bands = 180 / RegionBandDeg;
constexpr int FullCircleDeg = 360;
// The widths a band's cells may have: the divisors of 360 from the band's
// height up.
constexpr std::array<int, 16> CellWidthsDeg = {10, 12, 15, 18, 20, 24,  30,  36,
                                               40, 45, 60, 72, 90, 120, 180, 360};

// The width of the cells of a band, degrees of longitude: the divisor of
// 360 nearest, by ratio, to the width that makes them square.
int CellWidthDeg(int band) {
  const double middle = -90.0 + (band + 0.5) * RegionBandDeg;
  const double square = RegionBandDeg / std::cos(middle * geometry::Deg);
  int best = CellWidthsDeg.front();
  for (int width : CellWidthsDeg) {
    if (std::fabs(std::log(width / square)) < std::fabs(std::log(best / square))) best = width;
  }
  return best;
}

int CellsOfBand(int band) { return FullCircleDeg / CellWidthDeg(band); }

// The index of the first cell of each band, and one past the last.
std::array<std::size_t, Bands + 1> FirstCells() {
  std::array<std::size_t, Bands + 1> first{};
  for (int band = 0; band < Bands; ++band) {
    first[band + 1] = first[band] + static_cast<std::size_t>(CellsOfBand(band));
  }
  return first;
}

const std::array<std::size_t, Bands + 1> First = FirstCells();

std::string Latitude(int deg) { return std::to_string(std::abs(deg)) + (deg < 0 ? "S" : "N"); }

std::string Longitude(int deg) {
  if (deg == -180 || deg == 180) return "180";
  return std::to_string(std::abs(deg)) + (deg < 0 ? "W" : "E");
}

}  // namespace

std::size_t RegionOf(double latitudeDeg, double longitudeDeg) {
  int band = static_cast<int>(std::floor((latitudeDeg + 90.0) / RegionBandDeg));
  band = band < 0 ? 0 : (band >= Bands ? Bands - 1 : band);
  // From -180 east, in 0 to 360.
  double east = std::fmod(longitudeDeg + 180.0, FullCircleDeg);
  if (east < 0.0) east += FullCircleDeg;
  int cell = static_cast<int>(std::floor(east / CellWidthDeg(band)));
  if (cell >= CellsOfBand(band)) cell = CellsOfBand(band) - 1;
  return First[band] + static_cast<std::size_t>(cell);
}

RegionBounds BoundsOfRegion(std::size_t region) {
  int band = 0;
  while (band + 1 < Bands && First[band + 1] <= region) ++band;
  const int cell = static_cast<int>(region - First[band]);
  const int width = CellWidthDeg(band);
  return {.SouthDeg = -90 + band * RegionBandDeg,
          .NorthDeg = -90 + (band + 1) * RegionBandDeg,
          .WestDeg = -180 + cell * width,
          .EastDeg = -180 + (cell + 1) * width};
}

std::string RegionName(std::size_t region) {
  const RegionBounds b = BoundsOfRegion(region);
  return Latitude(b.SouthDeg) + " to " + Latitude(b.NorthDeg) + ", " + Longitude(b.WestDeg) +
         " to " + Longitude(b.EastDeg);
}

}  // namespace campaign
