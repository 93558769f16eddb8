#include "campaign/common/slope_fit.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

// A small deterministic scatter in -0.5 to 0.5 (splitmix64).
double Scatter(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) / 9007199254740992.0 - 0.5;
}

// Rows of groups groups, each observer with one row in every group, the
// values offset + slope s + scatter.
std::vector<FitRow> Campaign(std::size_t observers, std::size_t groups, double slope,
                             double scatter) {
  std::uint64_t state = 20040608;
  std::vector<FitRow> rows;
  for (std::size_t o = 0; o < observers; ++o) {
    for (std::size_t g = 0; g < groups; ++g) {
      const double s = 100.0 * Scatter(state) + 10.0 * static_cast<double>(g);
      const double offset = 30.0 * static_cast<double>(g) - 12.0;
      rows.push_back({.Group = g,
                      .Observer = o,
                      .Sensitivity = s,
                      .Value = offset + slope * s + scatter * Scatter(state),
                      .Weight = 1.0 + static_cast<double>(o % 3),
                      .Candidate = true});
    }
  }
  return rows;
}

// An independent least squares: the whole normal matrix of the slope and
// every offset, solved by Gaussian elimination with partial pivoting.
// Returns the slope.
double DirectSlope(const std::vector<FitRow>& rows, const std::vector<bool>& use,
                   std::size_t groups) {
  const std::size_t n = groups + 1;
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!use[i]) continue;
    std::vector<double> design(n, 0.0);
    design[0] = rows[i].Sensitivity;
    design[1 + rows[i].Group] = 1.0;
    for (std::size_t r = 0; r < n; ++r) {
      for (std::size_t c = 0; c < n; ++c) a[r][c] += rows[i].Weight * design[r] * design[c];
      a[r][n] += rows[i].Weight * design[r] * rows[i].Value;
    }
  }
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r) {
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    }
    std::swap(a[c], a[pivot]);
    for (std::size_t r = 0; r < n; ++r) {
      if (r == c) continue;
      const double f = a[r][c] / a[c][c];
      for (std::size_t k = c; k <= n; ++k) a[r][k] -= f * a[c][k];
    }
  }
  return a[0][n] / a[0][0];
}

TEST(SlopeFitTest, AgreesWithTheWholeNormalEquations) {
  const std::vector<FitRow> rows = Campaign(30, 4, 1.013, 2.0);
  const SlopeFit fit = FitSlope(rows, 4);
  ASSERT_TRUE(fit.Defined);
  EXPECT_EQ(fit.Rejected, 0u);
  EXPECT_EQ(fit.Used, rows.size());
  EXPECT_EQ(fit.ObserversUsed, 30u);
  EXPECT_NEAR(fit.Slope, DirectSlope(rows, std::vector<bool>(rows.size(), true), 4), 1e-12);
  // A uniform scatter of width 2 has sigma 2 / sqrt(12); of unit weight,
  // that times the root of the mean weight, 2.
  EXPECT_NEAR(fit.UnitSigma, 2.0 / std::sqrt(12.0) * std::sqrt(2.0), 0.1);
  for (std::size_t g = 0; g < 4; ++g) {
    EXPECT_NEAR(fit.Offsets[g], 30.0 * static_cast<double>(g) - 12.0, 1.0);
  }
}

TEST(SlopeFitTest, JackknifeLeavesOutEachObserverWithAllItsRows) {
  const std::vector<FitRow> rows = Campaign(12, 3, 0.98, 3.0);
  const SlopeFit fit = FitSlope(rows, 3);
  ASSERT_TRUE(fit.Defined);
  std::vector<double> slopes;
  for (std::size_t o = 0; o < 12; ++o) {
    std::vector<bool> use(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) use[i] = rows[i].Observer != o;
    slopes.push_back(DirectSlope(rows, use, 3));
  }
  double mean = 0.0, squares = 0.0;
  for (double k : slopes) mean += k / 12.0;
  for (double k : slopes) squares += (k - mean) * (k - mean);
  EXPECT_NEAR(fit.JackknifeError, std::sqrt(11.0 / 12.0 * squares), 1e-12);
  EXPECT_GT(fit.SlopeError, 0.0);
}

TEST(SlopeFitTest, RejectsTheGrossErrorsAndKeepsTheRest) {
  std::vector<FitRow> rows = Campaign(40, 4, 1.0, 2.0);
  rows[5].Value += 3600.0;  // an hour off
  rows[17].Value -= 25.0;   // some 40 robust sigmas
  rows[30].Value += 1.0;    // within the scatter
  rows[44].Candidate = false;
  rows[44].Value += 1e6;  // not a candidate: kept out whatever it holds
  const SlopeFit fit = FitSlope(rows, 4);
  ASSERT_TRUE(fit.Defined);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FitVerdict expected = i == 5 || i == 17 ? FitVerdict::Rejected
                                : i == 44         ? FitVerdict::Excluded
                                                  : FitVerdict::Used;
    EXPECT_EQ(fit.Verdicts[i], expected) << "row " << i;
  }
  EXPECT_EQ(fit.Rejected, 2u);
  EXPECT_EQ(fit.Used, rows.size() - 3);
  EXPECT_NEAR(fit.Residuals[5], 3600.0, 10.0);  // told for the rows left out too
  EXPECT_NEAR(fit.Residuals[44], 1e6, 10.0);
  std::vector<bool> use(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) use[i] = fit.Verdicts[i] == FitVerdict::Used;
  EXPECT_NEAR(fit.Slope, DirectSlope(rows, use, 4), 1e-12);
  EXPECT_NEAR(fit.Slope, 1.0, 5.0 * fit.SlopeError);
}

TEST(SlopeFitTest, UndefinedWithoutASpreadOfSensitivity) {
  std::vector<FitRow> rows;
  for (std::size_t o = 0; o < 5; ++o) {
    // Every row of a group at one sensitivity: the offsets absorb it all.
    rows.push_back({.Group = 0, .Observer = o, .Sensitivity = 3.0, .Value = 1.0 + 0.1 * o});
    rows.push_back({.Group = 1, .Observer = o, .Sensitivity = -2.0, .Value = 0.5});
  }
  const SlopeFit fit = FitSlope(rows, 2);
  EXPECT_FALSE(fit.Defined);
  EXPECT_TRUE(std::isnan(fit.SlopeError));
  EXPECT_TRUE(std::isnan(fit.JackknifeError));
}

TEST(SlopeFitTest, ExactDataRejectNothing) {
  std::vector<FitRow> rows;
  for (std::size_t o = 0; o < 6; ++o) {
    const double s = static_cast<double>(o);
    rows.push_back({.Group = 0, .Observer = o, .Sensitivity = s, .Value = 2.0 + 1.5 * s});
  }
  const SlopeFit fit = FitSlope(rows, 1);
  ASSERT_TRUE(fit.Defined);
  EXPECT_EQ(fit.Rejected, 0u);
  EXPECT_DOUBLE_EQ(fit.Slope, 1.5);
  EXPECT_DOUBLE_EQ(fit.Offsets[0], 2.0);
}

// Two observers at one instant, their x and y each a group of two: four
// coordinates, three unknowns.  However they disagree, they cannot say which
// is wrong: nothing is rejected.
TEST(SlopeFitTest, TooFewDegreesOfFreedomRejectNothing) {
  const std::vector<FitRow> rows = {
      {.Group = 0, .Observer = 0, .Sensitivity = 1.0, .Value = 1.0},
      {.Group = 0, .Observer = 1, .Sensitivity = -1.0, .Value = -1.0},
      {.Group = 1, .Observer = 0, .Sensitivity = 0.5, .Value = 0.5},
      {.Group = 1, .Observer = 1, .Sensitivity = -0.5, .Value = 30.0},  // far off
  };
  const SlopeFit fit = FitSlope(rows, 2);
  EXPECT_EQ(fit.Rejected, 0u);
  EXPECT_EQ(fit.Used, 4u);
}

// A group of two rows in a larger campaign, one of them a gross error: its
// offset lies between them, and both are as far from it.  They disagree,
// and neither can be trusted: both are rejected, the rest kept.
TEST(SlopeFitTest, AGroupOfTwoThatDisagreeIsRejectedWhole) {
  std::vector<FitRow> rows = Campaign(20, 3, 1.0, 2.0);
  rows.push_back({.Group = 3, .Observer = 0, .Sensitivity = 10.0, .Value = 10.0});
  rows.push_back({.Group = 3, .Observer = 1, .Sensitivity = -10.0, .Value = 500.0});
  const SlopeFit fit = FitSlope(rows, 4);
  ASSERT_TRUE(fit.Defined);
  EXPECT_EQ(fit.Rejected, 2u);
  EXPECT_EQ(fit.Verdicts[rows.size() - 1], FitVerdict::Rejected);
  EXPECT_EQ(fit.Verdicts[rows.size() - 2], FitVerdict::Rejected);
  EXPECT_NEAR(fit.Slope, 1.0, 5.0 * fit.SlopeError);
}

// A row alone in its group fixes that offset by itself: its residual is
// zero whatever it holds, and it is neither evidence nor suspect.
TEST(SlopeFitTest, ARowAloneInItsGroupIsKept) {
  std::vector<FitRow> rows = Campaign(20, 3, 1.0, 2.0);
  rows.push_back({.Group = 3, .Observer = 0, .Sensitivity = 10.0, .Value = 1e6});
  const SlopeFit fit = FitSlope(rows, 4);
  ASSERT_TRUE(fit.Defined);
  EXPECT_EQ(fit.Rejected, 0u);
  EXPECT_EQ(fit.Verdicts.back(), FitVerdict::Used);
  EXPECT_NEAR(fit.Residuals.back(), 0.0, 1e-6);
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
