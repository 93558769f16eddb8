// The decimals shown of each result of a reduction, by transit's report and
// by the campaign's table of pairs alike.
#ifndef REDUCTION_RESULT_DECIMALS_H_
#define REDUCTION_RESULT_DECIMALS_H_

#include <cstddef>

namespace reduction {

struct ResultDecimalsTable {
  std::size_t Beta;              // arcseconds
  std::size_t Delta;             // Earth radii
  std::size_t Projected;         // Earth radii
  std::size_t SunParallax;       // arcseconds
  std::size_t AstronomicalUnit;  // Earth radii
};

constexpr ResultDecimalsTable ResultDecimals = {
    .Beta = 1, .Delta = 2, .Projected = 2, .SunParallax = 1, .AstronomicalUnit = 0};

}  // namespace reduction

#endif  // REDUCTION_RESULT_DECIMALS_H_
