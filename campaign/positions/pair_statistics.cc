/*
 * Accumulates the parallaxes of observer pairs into running sums and turns them into a campaign
 * summary. StartPairSums sizes the per-observer arrays, AddPair is called once for each pair used,
 * and Summarize reads the totals at the end. Each pair updates the global weighted sums, a Welford
 * running mean and sum of squared deviations, both observers' shares, and the list of parallaxes.
 * Keeping per-observer sums lets the jackknife drop an observer by subtraction, with no second
 * pass over the pairs. Summarize should come last, because the median reorders the stored
 * parallaxes.
 */
#include "campaign/positions/pair_statistics.h"

#include <algorithm>
#include <cmath>

#include "geometry/astronomical_constants.h"
#include "geometry/real_constants.h"
#include "reduction/reduction.h"

namespace campaign {

namespace {

// Both observers get the whole pair's weight and weighted parallax, so leaving either observer out
// removes the pair entirely. The index is not checked and must be below the count given to
// StartPairSums.
void AddToObserver(PairSums& sums, std::size_t observer, long double weight,
                   long double weightedParallax) {
  sums.ObserverWeight[observer] += weight;
  sums.ObserverWeightedParallax[observer] += weightedParallax;
  ++sums.ObserverPairs[observer];
}

// The middle value, or the mean of the two middle values.
long double Median(std::vector<long double>& values) {
  if (values.empty()) return geometry::NaN;
  // nth_element puts the upper middle value at index size/2. For example, 8, 12, 10, 9 places 10
  // there, and the largest value before it is 9, so the median is 9.5.
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  if (values.size() % 2 == 1) return *middle;
  const long double below = *std::max_element(values.begin(), middle);
  return (below + *middle) / 2.0L;
}

// The jackknife error of the weighted mean over the observers in pairs.
long double JackknifeError(const PairSums& sums, std::size_t observers) {
  // Two observers are the fewest that can give a spread of left-out means.
  if (observers < 2) return geometry::NaN;
  std::vector<long double> means;
  means.reserve(observers);
  // Observers in no pair are skipped, so means.size() matches the count that Summarize passes in.
  for (std::size_t k = 0; k < sums.ObserverPairs.size(); ++k) {
    if (sums.ObserverPairs[k] == 0) continue;
    if (sums.ObserverPairs[k] == sums.Pairs) return geometry::NaN;  // no pair is left without k
    means.push_back((sums.WeightedParallax - sums.ObserverWeightedParallax[k]) /
                    (sums.Weight - sums.ObserverWeight[k]));
  }
  long double mean = 0.0L;
  for (long double m : means) mean += m;
  mean /= static_cast<long double>(means.size());
  long double squares = 0.0L;
  for (long double m : means) squares += (m - mean) * (m - mean);
  const auto n = static_cast<long double>(means.size());
  // In the triangle case the left-out means are 10, 9 and 8 around 9, which gives sqrt(2/3 * 2).
  return std::sqrt((n - 1.0L) / n * squares);
}

}  // namespace

// Every vector is indexed by observer, so AddPair may only be given indices below observers.
PairSums StartPairSums(std::size_t observers) {
  PairSums sums;
  sums.ObserverWeight.assign(observers, 0.0L);
  sums.ObserverWeightedParallax.assign(observers, 0.0L);
  sums.ObserverPairs.assign(observers, 0);
  return sums;
}

void AddPair(PairSums& sums, std::size_t observer1, std::size_t observer2, long double projected,
             long double parallax) {
  // A zero baseline gives a pair of zero weight. It still counts in Pairs, the plain mean, the
  // spread and the median, but not in the weighted mean.
  const long double weight = projected * projected;
  const long double weightedParallax = weight * parallax;
  ++sums.Pairs;
  sums.Weight += weight;
  sums.WeightedParallax += weightedParallax;
  // The deviation from the old mean is multiplied by the deviation from the new one. For 8 then
  // 10, the mean goes from 8 to 9 and adds 2 * 1 = 2 to the squares.
  const long double deviation = parallax - sums.Mean;
  sums.Mean += deviation / static_cast<long double>(sums.Pairs);
  sums.SquaredDeviations += deviation * (parallax - sums.Mean);
  AddToObserver(sums, observer1, weight, weightedParallax);
  AddToObserver(sums, observer2, weight, weightedParallax);
  sums.Parallaxes.push_back(parallax);
}

CampaignSummary Summarize(PairSums& sums) {
  CampaignSummary s;
  s.Pairs = sums.Pairs;
  s.PairsFormed = sums.PairsFormed;
  s.Outliers = sums.Outliers;
  // Only observers with at least one pair are counted, so observers with no pairs do not enter the
  // jackknife.
  s.Observers =
      static_cast<std::size_t>(std::count_if(sums.ObserverPairs.begin(), sums.ObserverPairs.end(),
                                             [](std::size_t pairs) { return pairs > 0; }));
  const bool any = s.Pairs > 0;
  s.WeightedMean = any ? sums.WeightedParallax / sums.Weight : geometry::NaN;
  s.WeightedMeanError = JackknifeError(sums, s.Observers);
  s.PlainMean = any ? sums.Mean : geometry::NaN;
  s.Median = Median(sums.Parallaxes);
  s.StandardDeviation =
      s.Pairs > 1 ? std::sqrt(sums.SquaredDeviations / static_cast<long double>(s.Pairs - 1))
                  : geometry::NaN;
  // The astronomical unit follows from the weighted mean, and a NaN mean or error carries through.
  // The error is the mean's relative error times the unit. In the triangle case it is sqrt(4/3)/9
  // of it, and IauDeviation is measured in jackknife errors.
  s.AstronomicalUnit = reduction::AstronomicalUnitOf(s.WeightedMean);
  s.AstronomicalUnitError = s.AstronomicalUnit * s.WeightedMeanError / std::fabs(s.WeightedMean);
  s.AstronomicalUnitKm = s.AstronomicalUnit * geometry::EarthRadiusKm;
  s.AstronomicalUnitKmError = s.AstronomicalUnitError * geometry::EarthRadiusKm;
  s.IauDeviation = (s.WeightedMean - geometry::IauSunParallax) / s.WeightedMeanError;
  return s;
}

}  // namespace campaign
