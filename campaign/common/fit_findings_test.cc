#include "campaign/common/fit_findings.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "campaign/common/site_regions.h"

namespace campaign {

namespace TRANSIT_TEST_FILE {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

const FindingUnits Positions = {.Residual = " solar radii",
                                .ResidualDecimals = 5,
                                .TwoAxes = true,
                                .Row = "position",
                                .Rows = "positions",
                                .ParallaxDecimals = 3,
                                .UnitParallax = 8.794143L,
                                .ObserverHint = ": a camera turned?"};

// The errors as a positions report states them: k's errors times 8.794143"
// (0.002 gives 0.017588", 0.0031 gives 0.027262"), a jackknife that is not
// defined named so, and no Birge factor at or below 1.
TEST(FitFindingsTest, TheThreeErrorsOfTheParallax) {
  SlopeFit fit;
  fit.Defined = true;
  fit.SlopeError = 0.002;
  fit.BirgeFactor = 1.0;
  fit.JackknifeError = NaN;
  fit.RegionJackknifeError = 0.0031;
  fit.ObserversUsed = 1;
  fit.RegionsUsed = 7;
  fit.WideRegionJackknifeError = 0.0005;  // 0.004397"
  fit.WideRegionsUsed = 2;
  EXPECT_EQ(FormalErrorText(fit, Positions), "0.018\"");
  EXPECT_EQ(JackknifesText(fit, Positions),
            "over 1 observer undefined, 7 regions 0.027\", 2 wide regions 0.004\"");
  fit.BirgeFactor = 1.004;
  EXPECT_EQ(FormalErrorText(fit, Positions), "0.018\" (scaled by sqrt(chi^2/nu) = 1.00)");
  EXPECT_EQ(StatedErrorName(fit), "the jackknife over regions");
  fit.RegionJackknifeError = NaN;
  EXPECT_EQ(StatedErrorName(fit), "the formal error");
  fit.WideRegionJackknifeError = 0.003;
  EXPECT_EQ(StatedErrorName(fit), "the jackknife over wide regions");
}

// Positions: the means of x and y, an axis without rows "none"; observers
// beyond MaxNamedObservers counted, the largest |z| named first; a region
// below 4 sigma and one with no AU without it.
TEST(FitFindingsTest, WhatStandsOutAmongPositions) {
  SlopeFit fit;
  fit.Defined = true;
  fit.RegionsUsed = 9;
  fit.RegionResiduals = {
      {.Key = RegionOf(45.0, 7.5),
       .Rows = 40,
       .Observers = 3,
       .Mean = {0.000124, -0.00003},
       .Z = -6.06},
      {.Key = RegionOf(5.0, 5.0), .Rows = 40, .Observers = 3, .Mean = {0.0001, NaN}, .Z = 3.9}};
  std::vector<std::string> names;
  for (std::size_t o = 0; o < MaxNamedObservers + 2; ++o) {
    names.push_back("School " + std::to_string(o));
    fit.ObserverResiduals.push_back({.Key = o,
                                     .Rows = 1 + o,
                                     .Observers = 1,
                                     .Mean = {NaN, 0.0002},
                                     .Z = 5.0 + static_cast<double>(o)});
  }
  names[21] = std::string(45, 'n') + "\xc3\xa9";  // cut to 37 characters and "..."
  fit.CappedObservers = 2;
  const std::vector<std::string> lines = FindingLines(fit, names, Positions);
  ASSERT_EQ(lines.size(), 1 + MaxNamedObservers + 1 + 1);
  EXPECT_EQ(lines[0],
            "Region 40N to 50N, 0E to 15E: 3 observers, mean residual x +0.00012, y -0.00003 "
            "solar radii (6.1 sigma)");
  EXPECT_EQ(lines[1],
            "Observer " + std::string(37, 'n') +
                "...: 22 positions, mean residual x none, y +0.00020 solar radii (26.0 sigma): a "
                "camera turned?");
  EXPECT_EQ(lines[MaxNamedObservers],
            "Observer School 2: 3 positions, mean residual x none, y +0.00020 solar radii (7.0 "
            "sigma): a camera turned?");
  EXPECT_EQ(lines[MaxNamedObservers + 1], "and 2 more observers whose mean residual stands out");
  EXPECT_EQ(lines.back(), "2 observers' weights capped at the median observer's");
}

// An undefined fit says nothing; a defined one with nothing standing out
// and enough regions says nothing either.
TEST(FitFindingsTest, NothingToSay) {
  SlopeFit fit;
  EXPECT_TRUE(FindingLines(fit, {}, Positions).empty());
  fit.Defined = true;
  fit.RegionsUsed = FewestTellingRegions;
  EXPECT_TRUE(FindingLines(fit, {}, Positions).empty());
  fit.RegionsUsed = FewestTellingRegions - 1;
  EXPECT_EQ(FindingLines(fit, {}, Positions),
            std::vector<std::string>{
                "Only 4 regions (cells of about 10 degrees): the jackknife over regions says "
                "little"});
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
