#include "campaign/positions/pair_outliers.h"

#include <vector>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

struct Pair {
  long double Parallax, Projected;
};

struct BandCase {
  const char* Name;
  std::vector<Pair> Pairs;
  bool Screened;
  long double Median, Mad;
  std::vector<Pair> Counted, LeftOut;  // pairs on either side of the band
};

// Worked by hand: the median of piS; the deviations from it times Delta
// sin w and their median, the MAD; a pair counts within 5 x 1.4826 MAD =
// 7.413 MAD of standardized deviation, or within 0.001 of the median.
const std::vector<BandCase> Cases = {
    // piS 8.79 8.80 8.82 8.81 2404830.6, median 8.81; deviations times 1 RE:
    // 0.02 0.01 0.01 0 2404821.8, MAD 0.01: 0.07413 of standardized
    // deviation, so 0.07413" at 1 RE, 0.7413" at 0.1 RE.
    {"one wild pair among five",
     {{8.79L, 1.0L}, {8.80L, 1.0L}, {8.82L, 1.0L}, {8.81L, 1.0L}, {2404830.6L, 1.0L}},
     true,
     8.81L,
     0.01L,
     {{8.884L, 1.0L}, {8.736L, 1.0L}, {9.55L, 0.1L}, {8.07L, 0.1L}, {-8.80L, 1e-5L}},
     {{8.885L, 1.0L}, {8.735L, 1.0L}, {9.56L, 0.1L}, {2404830.6L, 1.0L}, {-8.80L, 1.0L}}},
    // A short baseline scatters more and counts as much: piS 7 9 10 30 at
    // 1 1 1 0.01 RE, median (9 + 10) / 2 = 9.5; deviations 2.5 0.5 0.5
    // 0.205, MAD (0.5 + 0.5) / 2 = 0.5, so 3.7065 of standardized
    // deviation: 5.7935" to 13.2065" at 1 RE, up to 380.15" at 0.01 RE.
    {"an even count, a short baseline",
     {{7.0L, 1.0L}, {9.0L, 1.0L}, {10.0L, 1.0L}, {30.0L, 0.01L}},
     true,
     9.5L,
     0.5L,
     {{30.0L, 0.01L}, {13.2L, 1.0L}, {5.8L, 1.0L}, {380.0L, 0.01L}},
     {{13.21L, 1.0L}, {5.79L, 1.0L}, {380.3L, 0.01L}}},
    // Three alike: MAD 0, and only the floor of 0.001 of the median,
    // 8.8 +/- 0.0088, counts.
    {"most pairs alike",
     {{8.8L, 1.0L}, {8.8L, 1.0L}, {8.8L, 1.0L}, {8.805L, 1.0L}},
     true,
     8.8L,
     0.0L,
     {{8.805L, 1.0L}, {8.7913L, 1.0L}},
     {{8.81L, 1.0L}, {8.79L, 1.0L}}},
    {"two pairs: none left out",
     {{8.8L, 1.0L}, {1000.0L, 1.0L}},
     false,
     0.0L,
     0.0L,
     {{-5.0L, 1.0L}, {1e9L, 2.0L}},
     {}},
};

TEST(PairOutliersTest, MedianAndMadOfStandardizedDeviations) {
  for (const BandCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    std::vector<long double> values;
    for (const Pair& p : c.Pairs) values.push_back(p.Parallax);
    OutlierBand band = MedianOfParallaxes(values);
    values.clear();
    for (const Pair& p : c.Pairs) {
      values.push_back(StandardizedDeviation(band, p.Parallax, p.Projected));
    }
    SetOutlierMad(band, values);
    EXPECT_EQ(band.Screened, c.Screened);
    if (band.Screened) {
      EXPECT_NEAR(static_cast<double>(band.Median), static_cast<double>(c.Median), 1e-12);
      EXPECT_NEAR(static_cast<double>(band.Mad), static_cast<double>(c.Mad), 1e-12);
    }
    for (const Pair& p : c.Counted) {
      EXPECT_TRUE(InOutlierBand(band, p.Parallax, p.Projected))
          << static_cast<double>(p.Parallax) << " at " << static_cast<double>(p.Projected);
    }
    for (const Pair& p : c.LeftOut) {
      EXPECT_FALSE(InOutlierBand(band, p.Parallax, p.Projected))
          << static_cast<double>(p.Parallax) << " at " << static_cast<double>(p.Projected);
    }
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
