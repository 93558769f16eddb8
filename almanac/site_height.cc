/*
 * Reads a height in metres from text and accepts it only within LowestHeightMetres to
 * HighestHeightMetres, giving the reason on refusal.
 */
#include "almanac/site_height.h"

#include <cmath>
#include <optional>

#include "toolkit/field_values.h"

namespace almanac {

namespace {

std::string WholeMetres(double metres) { return std::to_string(std::lround(metres)); }

}  // namespace

bool ReadHeightMetres(std::string_view text, bool decimalComma, double& metres, std::string& why) {
  const std::optional<long double> value = toolkit::ReadFieldNumber(text, decimalComma);
  if (!value) {
    why = "not a number of metres";
    return false;
  }
  // Written as a negated conjunction so that a NaN, for which both comparisons are false, is
  // refused along with any value out of range.
  if (!(*value >= LowestHeightMetres && *value <= HighestHeightMetres)) {
    why = "a height outside " + WholeMetres(LowestHeightMetres) + " to " +
          WholeMetres(HighestHeightMetres) + " metres";
    return false;
  }
  metres = static_cast<double>(*value);
  return true;
}

}  // namespace almanac
