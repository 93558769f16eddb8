#include "campaign/positions/pair_statistics.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

struct Pair {
  std::size_t Observer1, Observer2;
  long double Projected, Parallax;
};

struct StatisticsCase {
  const char* Name;
  std::size_t Observers;
  std::vector<Pair> Pairs;
  std::size_t ObserversInPairs;
  long double WeightedMean, Error, PlainMean, Median, StandardDeviation;
};

CampaignSummary Summary(const StatisticsCase& c) {
  PairSums sums = StartPairSums(c.Observers);
  for (const Pair& p : c.Pairs) AddPair(sums, p.Observer1, p.Observer2, p.Projected, p.Parallax);
  return Summarize(sums);
}

void ExpectValue(long double actual, long double expected, const char* what) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what << " " << static_cast<double>(actual);
  } else {
    EXPECT_NEAR(static_cast<double>(actual), static_cast<double>(expected),
                1e-15 * std::fabs(static_cast<double>(expected)))
        << what;
  }
}

const long double NaN = std::nanl("");

// Worked by hand.  Weights are the squares of the projected baselines.
const StatisticsCase Cases[] = {
    // Weighted mean (8 + 4*9 + 10) / 6 = 9.  Left out: A leaves BC, 10; B
    // leaves AC, 9; C leaves AB, 8.  Jackknife: sqrt(2/3 * (1 + 0 + 1)).
    {"triangle",
     3,
     {{0, 1, 1, 8}, {0, 2, 2, 9}, {1, 2, 1, 10}},
     3,
     9,
     std::sqrt(4.0L / 3.0L),
     9,
     9,
     1},
    // Two independent pairs (8 and 10, equal weights): leaving A or B gives
    // 10, C or D gives 8; sqrt(3/4 * 4).  Observer 4 is in no pair and does
    // not count.  The median of an even count is the mean of the middle two.
    {"two pairs", 5, {{0, 1, 3, 8}, {2, 3, 3, 10}}, 4, 9, std::sqrt(3.0L), 9, 9, std::sqrt(2.0L)},
    // Weights 1, 9, 0: (8 + 9*12) / 10 = 11.6.  Plain mean 11, median of
    // 8, 12, 13 is 12 (the pair AC counts once though A and C are in others).
    {"unequal weights",
     4,
     {{0, 1, 1, 8}, {2, 3, 3, 12}, {0, 2, 0, 13}},
     4,
     11.6L,
     // Left out: A -> 12, B -> (9*12 + 0)/9 = 12, C -> 8, D -> (8 + 0)/1 = 8;
     // mean 10; sqrt(3/4 * 16).
     std::sqrt(12.0L),
     11,
     12,
     std::sqrt(7.0L)},
    // One pair: leaving out either observer leaves nothing.
    {"one pair", 2, {{0, 1, 2, 8.5L}}, 2, 8.5L, NaN, 8.5L, 8.5L, NaN},
    // Every pair holds observer 0.
    {"star", 3, {{0, 1, 1, 8}, {0, 2, 1, 10}}, 3, 9, NaN, 9, 9, std::sqrt(2.0L)},
};

TEST(CampaignStatisticsTest, HandWorkedCases) {
  for (const StatisticsCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    const CampaignSummary s = Summary(c);
    EXPECT_EQ(s.Pairs, c.Pairs.size());
    EXPECT_EQ(s.Observers, c.ObserversInPairs);
    ExpectValue(s.WeightedMean, c.WeightedMean, "weighted mean");
    ExpectValue(s.WeightedMeanError, c.Error, "jackknife error");
    ExpectValue(s.PlainMean, c.PlainMean, "plain mean");
    ExpectValue(s.Median, c.Median, "median");
    ExpectValue(s.StandardDeviation, c.StandardDeviation, "standard deviation");
  }
}

TEST(CampaignStatisticsTest, AstronomicalUnitAndIauDistance) {
  const CampaignSummary s = Summary(Cases[0]);
  // 648000 / pi / 9 arcseconds per radian, Earth radii; error 1.1547/9 of it.
  const long double au = 648000.0L / 3.14159265358979323846L / 9.0L;
  ExpectValue(s.AstronomicalUnit, au, "AU");
  ExpectValue(s.AstronomicalUnitError, au * std::sqrt(4.0L / 3.0L) / 9.0L, "AU error");
  ExpectValue(s.AstronomicalUnitKm, au * 6378.137L, "AU km");
  ExpectValue(s.IauDeviation, (9.0L - 8.794143L) / std::sqrt(4.0L / 3.0L), "IAU");
}

TEST(CampaignStatisticsTest, NoPairLeavesEverythingUndefined) {
  PairSums sums = StartPairSums(2);
  const CampaignSummary s = Summarize(sums);
  EXPECT_EQ(s.Pairs, 0u);
  EXPECT_TRUE(std::isnan(s.WeightedMean));
  EXPECT_TRUE(std::isnan(s.Median));
  EXPECT_TRUE(std::isnan(s.AstronomicalUnit));
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
