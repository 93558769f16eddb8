/*
 * Judges each pair's parallax against a band set from all used pairs. MedianOfParallaxes fixes the
 * centre. StandardizedDeviation scales a pair's distance from that centre by its projected
 * baseline. SetOutlierMad takes the median of those scaled distances. InOutlierBand then tests a
 * pair against both the relative floor and that spread.
 */
#include "campaign/positions/pair_outliers.h"

#include <algorithm>
#include <cmath>

namespace campaign {

namespace {

// The middle value, or the mean of the two middle values; reorders values.
long double MiddleValue(std::vector<long double>& values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  if (values.size() % 2 == 1) return *middle;
  // For an even count, such as four values, middle is index 2. nth_element puts the upper middle
  // there and nothing larger before it, so the largest of the first two values is the lower
  // middle.
  const long double below = *std::max_element(values.begin(), middle);
  return (below + *middle) / 2.0L;
}

}  // namespace

OutlierBand MedianOfParallaxes(std::vector<long double>& parallaxes) {
  OutlierBand band;
  if (parallaxes.size() < LeastPairsScreened) return band;
  band.Screened = true;
  band.Median = MiddleValue(parallaxes);
  return band;
}

long double StandardizedDeviation(const OutlierBand& band, long double parallax,
                                  long double projected) {
  return std::fabs(parallax - band.Median) * std::fabs(projected);
}

void SetOutlierMad(OutlierBand& band, std::vector<long double>& deviations) {
  if (band.Screened) band.Mad = MiddleValue(deviations);
}

bool InOutlierBand(const OutlierBand& band, long double parallax, long double projected) {
  if (!band.Screened) return true;
  // This floor keeps pairs when Mad is zero, as when most pairs agree exactly: with a median of
  // 8.8 it keeps 8.7912 to 8.8088.
  if (std::fabs(parallax - band.Median) <= LeastRelativeHalfWidth * std::fabs(band.Median)) {
    return true;
  }
  return StandardizedDeviation(band, parallax, projected) <=
         OutlierScatters * MadToSigma * band.Mad;
}

}  // namespace campaign
