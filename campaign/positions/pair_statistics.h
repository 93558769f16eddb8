// The statistics of a campaign's pairs: the weighted and plain means of the
// solar parallax, its median and spread, the error of the weighted mean by a
// jackknife over observers, and the astronomical unit that follows.
#ifndef CAMPAIGN_POSITIONS_PAIR_STATISTICS_H_
#define CAMPAIGN_POSITIONS_PAIR_STATISTICS_H_

#include <cstddef>
#include <vector>

namespace campaign {

// The sums gathered over the pairs used, in one pass.  Per observer: the
// sums of the weights and of the weighted parallaxes of the pairs it is in,
// and how many those are, from which leaving it out is a subtraction.
struct PairSums {
  std::size_t Pairs = 0;
  long double Weight = 0.0L;             // sum of w
  long double WeightedParallax = 0.0L;   // sum of w piS
  long double Mean = 0.0L;               // running mean of piS (Welford)
  long double SquaredDeviations = 0.0L;  // running sum of squared deviations
  std::vector<long double> ObserverWeight;
  std::vector<long double> ObserverWeightedParallax;
  std::vector<std::size_t> ObserverPairs;
  std::vector<long double> Parallaxes;  // every piS, for the median
  // Besides the pairs used: the pairs of the rows the fit used, and those
  // of them left out as gross outliers (pair_outliers.h).
  std::size_t PairsFormed = 0;
  std::size_t Outliers = 0;
};

// StartPairSums: empty sums for observers 0 to observers - 1.
PairSums StartPairSums(std::size_t observers);

// AddPair: one pair used.
// Given:    observer1, observer2, the pair's observers (different);
//           projected, Delta sin w (Earth radii), whose square is the weight;
//           parallax, piS (arcseconds).
void AddPair(PairSums& sums, std::size_t observer1, std::size_t observer2, long double projected,
             long double parallax);

struct CampaignSummary {
  std::size_t Pairs = 0;
  std::size_t Observers = 0;  // observers in at least one pair used
  // Arcseconds; NaN where too few pairs leave a value undefined.
  long double WeightedMean = 0.0L;
  long double WeightedMeanError = 0.0L;  // jackknife over observers
  long double PlainMean = 0.0L;
  long double Median = 0.0L;
  long double StandardDeviation = 0.0L;  // of one pair's piS, n - 1 in the divisor
  long double AstronomicalUnit = 0.0L;   // from the weighted mean, Earth radii
  long double AstronomicalUnitError = 0.0L;
  long double AstronomicalUnitKm = 0.0L;
  long double AstronomicalUnitKmError = 0.0L;
  long double IauDeviation = 0.0L;  // (weighted mean - IAU value) / its error
  std::size_t PairsFormed = 0;      // as PairSums
  std::size_t Outliers = 0;
};

// Summarize: the statistics of the sums.
// Notes:    The jackknife leaves each observer out in turn: the weighted mean
//           of the pairs without it is (S_wp - S_wp,k) / (S_w - S_w,k), and the
//           error is the square root of (n - 1) / n times the sum of the
//           squared deviations of these n means from their mean.  It is
//           undefined when fewer than two observers are in pairs or when
//           leaving one out leaves no pair.  The error of the astronomical
//           unit is that of the mean carried to first order.  Reorders
//           sums.Parallaxes.
CampaignSummary Summarize(PairSums& sums);

}  // namespace campaign

#endif  // CAMPAIGN_POSITIONS_PAIR_STATISTICS_H_
