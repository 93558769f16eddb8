#include "campaign/common/slope_fit.h"

#include <cmath>
#include <cstdint>
#include <limits>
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

// One group, s = -1.5, -0.5, 0.5, 1.5 and y = s + a (1, -1, -1, 1): the
// residual pattern is orthogonal to the offset and to s, so that k = 1
// exactly, chi^2 = 4 a^2 w over nu = 4 - 2, and the error of unit weight
// 1 / sqrt(w sum s^2) = 1 / sqrt(5 w), by hand.  The Birge ratio scales it
// only above 1; weights that are only relative are always scaled.
TEST(SlopeFitTest, TheErrorIsTheWeightsScaledByTheBirgeRatioAboveOne) {
  const struct {
    double A, Weight;
    bool Variances;
    double ChiSquare, Error;
  } cases[] = {
      {1.0, 1.0, true, 2.0, std::sqrt(2.0 / 5.0)},       // scatter beyond the uncertainties
      {0.5, 1.0, true, 0.5, std::sqrt(1.0 / 5.0)},       // within them: never shrunk
      {0.5, 0.01, true, 0.005, std::sqrt(100.0 / 5.0)},  // uncertainties 10 times larger
      {0.5, 1.0, false, 0.5, std::sqrt(0.5 / 5.0)},      // relative weights: the scatter
  };
  for (const auto& c : cases) {
    std::vector<FitRow> rows;
    const double pattern[] = {1.0, -1.0, -1.0, 1.0};
    for (std::size_t o = 0; o < 4; ++o) {
      const double s = -1.5 + static_cast<double>(o);
      rows.push_back({.Group = 0,
                      .Observer = o,
                      .Sensitivity = s,
                      .Value = s + c.A * pattern[o],
                      .Weight = c.Weight});
    }
    const SlopeFit fit = FitSlope(rows, 1, {.WeightsAreVariances = c.Variances});
    ASSERT_TRUE(fit.Defined);
    EXPECT_NEAR(fit.Slope, 1.0, 1e-12);
    EXPECT_NEAR(fit.ChiSquarePerDegree, c.ChiSquare, 1e-12) << c.A << " " << c.Weight;
    EXPECT_NEAR(fit.SlopeError, c.Error, 1e-12) << c.A << " " << c.Weight;
    EXPECT_NEAR(fit.UnscaledError, 1.0 / std::sqrt(5.0 * c.Weight), 1e-12);
  }
}

// Without uncertainties, each class of rows gets its own scatter: groups 0
// and 3 (contacts I and IV) scatter 4 times more than 1 and 2.  A uniform
// scatter of width A has a median absolute deviation of A / 4.
TEST(SlopeFitTest, EstimatesOneScatterPerClassAndWeighsByIt) {
  std::vector<FitRow> rows = Campaign(200, 4, 1.0, 1.0);
  std::uint64_t state = 7;
  for (FitRow& row : rows) {
    row.Scatter = row.Group == 0 || row.Group == 3 ? 0 : 1;
    row.Value += (row.Scatter == 0 ? 40.0 : 10.0) * Scatter(state);
    row.Weight = 1e-3;  // as given, unused
  }
  const SlopeFit fit =
      FitSlope(rows, 4, {.EstimateScatter = true, .ScatterClasses = 2, .CapObservers = false});
  ASSERT_TRUE(fit.Defined);
  ASSERT_EQ(fit.Scatters.size(), 2u);
  EXPECT_NEAR(fit.Scatters[0], 1.4826 * 40.0 / 4.0, 1.5);
  EXPECT_NEAR(fit.Scatters[1], 1.4826 * 10.0 / 4.0, 0.4);
  EXPECT_NEAR(fit.Weights[0], 1.0 / (fit.Scatters[0] * fit.Scatters[0]), 1e-15);
  EXPECT_NEAR(fit.Weights[1], 1.0 / (fit.Scatters[1] * fit.Scatters[1]), 1e-15);
  // The uniform scatter's sigma is A / sqrt(12), below 1.4826 A / 4.
  EXPECT_NEAR(fit.ChiSquarePerDegree, 16.0 / (12.0 * 1.4826 * 1.4826), 0.1);
  EXPECT_EQ(fit.BirgeFactor, 1.0);
  EXPECT_EQ(fit.Rejected, 0u);
  std::vector<bool> use(rows.size(), true);
  std::vector<FitRow> weighted = rows;
  for (std::size_t i = 0; i < rows.size(); ++i) weighted[i].Weight = fit.Weights[i];
  EXPECT_NEAR(fit.Slope, DirectSlope(weighted, use, 4), 1e-12);
}

// A third of group 0's rows belong to group 1 (offset +30 s more), with
// stated uncertainties 10 times smaller than the true rows': they weigh 50
// times as much.  The start from the plain median keeps group 0's offset
// on its true rows, and the mislabelled ones are rejected.
TEST(SlopeFitTest, MislabelledRowsWithSmallUncertaintiesCannotCaptureAnOffset) {
  std::vector<FitRow> rows = Campaign(90, 2, 1.0, 2.0);
  std::vector<bool> mislabelled(rows.size(), false);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].Group != 1 || rows[i].Observer % 2 != 0) continue;
    FitRow wrong = rows[i];
    wrong.Group = 0;
    wrong.Weight = 100.0;
    rows.push_back(wrong);  // 45 of them beside group 0's 90
    mislabelled.push_back(true);
  }
  for (FitRow& row : rows) {
    if (row.Weight != 100.0) row.Weight = 1.0;
  }
  const SlopeFit fit = FitSlope(rows, 2, {.WeightsAreVariances = true});
  ASSERT_TRUE(fit.Defined);
  EXPECT_NEAR(fit.Offsets[0], -12.0, 0.5);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(fit.Verdicts[i], mislabelled[i] ? FitVerdict::Rejected : FitVerdict::Used) << i;
  }
  EXPECT_NEAR(fit.Slope, 1.0, 4.0 * fit.SlopeError);
}

// 40 observers with a row in each of two groups, and one more with 60
// rows, all 3 units high (a camera mis-oriented): uncapped, its rows weigh
// as much as the crowd's and pull the slope by many formal errors (the
// jackknife over observers sees it); capped at the median observer's
// weight (two rows), by less than one error.
TEST(SlopeFitTest, OneObserversRowsWeighNoMoreThanTheMedianObservers) {
  std::vector<FitRow> rows = Campaign(40, 2, 1.0, 2.0);
  const double clean = FitSlope(rows, 2, {.WeightsAreVariances = true}).Slope;
  std::uint64_t state = 11;
  for (std::size_t i = 0; i < 60; ++i) {
    const double s = 40.0 + 5.0 * Scatter(state);
    const std::size_t g = i % 2;
    rows.push_back({.Group = g,
                    .Observer = 40,
                    .Sensitivity = s,
                    .Value = 30.0 * static_cast<double>(g) - 12.0 + s + 3.0 + 2.0 * Scatter(state),
                    .Weight = 2.0});
  }
  const SlopeFit free = FitSlope(rows, 2, {.WeightsAreVariances = true});
  const SlopeFit capped = FitSlope(rows, 2, {.CapObservers = true, .WeightsAreVariances = true});
  ASSERT_TRUE(free.Defined && capped.Defined);
  EXPECT_EQ(free.CappedObservers, 0u);
  EXPECT_GT(std::fabs(free.Slope - clean), 5.0 * free.SlopeError);
  EXPECT_LT(std::fabs(capped.Slope - clean), capped.StatedError);
  EXPECT_GE(capped.CappedObservers, 1u);
  EXPECT_EQ(capped.Rejected, 0u);
}

// Rows whose weights are out of all measure (an uncertainty of 1e-300 or
// 1e300, squared beyond a double) leave the fit finite.
TEST(SlopeFitTest, WeightsBeyondAllMeasureLeaveTheFitFinite) {
  std::vector<FitRow> rows = Campaign(20, 2, 1.0, 2.0);
  for (FitRow& row : rows) row.Weight = 1.0;
  rows[3].Weight = 1.0 / (1e-300 * 1e-300);  // infinite
  rows[4].Weight = 1.0 / (1e300 * 1e300);    // zero
  rows[5].Weight = std::numeric_limits<double>::quiet_NaN();
  const SlopeFit fit = FitSlope(rows, 2, {.CapObservers = true, .WeightsAreVariances = true});
  ASSERT_TRUE(fit.Defined);
  for (double v : {fit.Slope, fit.SlopeError, fit.JackknifeError, fit.StatedError,
                   fit.ChiSquarePerDegree, fit.Offsets[0], fit.Offsets[1]}) {
    EXPECT_TRUE(std::isfinite(v)) << v;
  }
  EXPECT_EQ(fit.Weights[3], WeightRange);
  EXPECT_EQ(fit.Weights[4], 1.0 / WeightRange);
  EXPECT_EQ(fit.Weights[5], 1.0 / WeightRange);
  EXPECT_NEAR(fit.Slope, 1.0, 5.0 * fit.StatedError);
}

// Six regions of five observers; region 2's rows are 1.5 units high
// (2.6 sigma each: none rejected).  Its
// mean residual against its error stands out, the jackknife over regions
// agrees with the fits without each region (the whole normal equations),
// and the error stated is the largest of them.
TEST(SlopeFitTest, EachRegionsMeanResidualAndTheJackknifeOverRegions) {
  std::vector<FitRow> rows = Campaign(30, 2, 1.0, 2.0);
  for (FitRow& row : rows) {
    row.Region = row.Observer / 5;
    row.WideRegion = row.Observer / 10;  // three of two regions each
    row.Weight = 3.0;                    // sigma 0.58, the scatter's 2 / sqrt(12)
    if (row.Region == 2) row.Value += 1.5;
  }
  const SlopeFit fit = FitSlope(rows, 2, {.WeightsAreVariances = true});
  ASSERT_TRUE(fit.Defined);
  ASSERT_EQ(fit.RegionsUsed, 6u);
  ASSERT_EQ(fit.RegionResiduals.size(), 6u);
  std::vector<double> slopes;
  for (std::size_t g = 0; g < 6; ++g) {
    std::vector<bool> use(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) use[i] = rows[i].Region != g;
    slopes.push_back(DirectSlope(rows, use, 2));
    EXPECT_EQ(fit.RegionResiduals[g].Key, g);
    EXPECT_EQ(fit.RegionResiduals[g].Rows, 10u);
    EXPECT_EQ(fit.RegionResiduals[g].Observers, 5u);
    EXPECT_NEAR(fit.RegionResiduals[g].SlopeWithout, slopes.back(), 1e-12);
  }
  double mean = 0.0, squares = 0.0;
  for (double k : slopes) mean += k / 6.0;
  for (double k : slopes) squares += (k - mean) * (k - mean);
  EXPECT_NEAR(fit.RegionJackknifeError, std::sqrt(5.0 / 6.0 * squares), 1e-12);
  std::vector<double> wide;
  for (std::size_t g = 0; g < 3; ++g) {
    std::vector<bool> use(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) use[i] = rows[i].WideRegion != g;
    wide.push_back(DirectSlope(rows, use, 2));
  }
  const double wideMean = (wide[0] + wide[1] + wide[2]) / 3.0;
  double wideSquares = 0.0;
  for (double k : wide) wideSquares += (k - wideMean) * (k - wideMean);
  ASSERT_EQ(fit.WideRegionsUsed, 3u);
  EXPECT_NEAR(fit.WideRegionJackknifeError, std::sqrt(2.0 / 3.0 * wideSquares), 1e-12);
  // Region 2's mean residual, by hand from the residuals.
  double w = 0.0, wr = 0.0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].Region != 2) continue;
    w += 3.0;
    wr += 3.0 * fit.Residuals[i];
  }
  const GroupResidual& shifted = fit.RegionResiduals[2];
  EXPECT_NEAR(shifted.Mean[0], wr / w, 1e-12);
  EXPECT_NEAR(shifted.MeanError[0], fit.BirgeFactor / std::sqrt(w), 1e-12);
  EXPECT_TRUE(std::isnan(shifted.Mean[1]));
  EXPECT_GT(shifted.Z, 4.0);
  for (std::size_t g : {0u, 1u, 3u, 4u, 5u}) EXPECT_LT(fit.RegionResiduals[g].Z, 4.0) << g;
  const double largest = std::max(
      {fit.SlopeError, fit.JackknifeError, fit.RegionJackknifeError, fit.WideRegionJackknifeError});
  EXPECT_EQ(fit.StatedError, largest);
  EXPECT_EQ(fit.ObserverResiduals.size(), 30u);
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
