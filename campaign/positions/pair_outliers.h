// The pairs' gross outliers: a pair whose parallax lies far from the median
// of every pair's, for the length of its baseline, is left out of the
// statistics, so that one bad place cannot carry the weighted mean away.
//
// A pair's error in piS goes as 1 / (Delta sin w), the root of its weight
// in the weighted mean: its deviation from the median is judged times
// Delta sin w, against the median of those (the MAD of the standardized
// deviations), as the fit judges its residuals.
#ifndef CAMPAIGN_POSITIONS_PAIR_OUTLIERS_H_
#define CAMPAIGN_POSITIONS_PAIR_OUTLIERS_H_

#include <cstddef>
#include <string_view>
#include <vector>

namespace campaign {

// How far from the median a pair may lie: this many robust standard
// deviations, each 1.4826 times the MAD.
constexpr long double OutlierScatters = 5.0L;
constexpr long double MadToSigma = 1.4826L;
// A pair within this part of the median either side is never an outlier,
// however alike the others are.
constexpr long double LeastRelativeHalfWidth = 1e-3L;
// With fewer pairs than this, none is left out.
constexpr std::size_t LeastPairsScreened = 3;

// The reason an outlier gives, in the report and the CSV.
constexpr std::string_view OutlierReason =
    "a gross outlier among the pairs: |piS - median| Delta sin w beyond 5 x 1.4826 MAD";

// Where the pairs' parallaxes are judged from.
struct OutlierBand {
  bool Screened = false;      // false: too few pairs, every pair counts
  long double Median = 0.0L;  // of piS, arcseconds
  long double Mad = 0.0L;     // of |piS - Median| Delta sin w, arcseconds times Earth radii
};

// MedianOfParallaxes: the band's median.
// Given:    parallaxes, piS of every pair used (arcseconds), in any order.
// Returned: the band without its Mad; Screened false with fewer than
//           LeastPairsScreened.
// Notes:    Reorders parallaxes.
OutlierBand MedianOfParallaxes(std::vector<long double>& parallaxes);

// StandardizedDeviation: |parallax - band.Median| times projected.
// Given:    parallax, piS (arcseconds); projected, Delta sin w (Earth radii).
long double StandardizedDeviation(const OutlierBand& band, long double parallax,
                                  long double projected);

// SetOutlierMad: the band's Mad, the median of deviations.
// Given:    deviations, StandardizedDeviation of every pair used, in any
//           order (reordered).
void SetOutlierMad(OutlierBand& band, std::vector<long double>& deviations);

// InOutlierBand: whether a pair counts.
// Given:    parallax, piS (arcseconds); projected, Delta sin w (Earth radii).
// Returned: true when the band is not Screened, the standardized deviation
//           is at most OutlierScatters MadToSigma Mad, or piS lies within
//           LeastRelativeHalfWidth |Median| of the median.
bool InOutlierBand(const OutlierBand& band, long double parallax, long double projected);

}  // namespace campaign

#endif  // CAMPAIGN_POSITIONS_PAIR_OUTLIERS_H_
