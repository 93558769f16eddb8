/*
 * Checks the plot scale helpers against hand-worked numbers: the step and decimals chosen for
 * spans over six ticks, the ticks listed (including none and an unsigned zero), the linear
 * mapping, the padding, and fixed-decimal text.
 */
#include "campaign/common/plot_scale.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

TEST(PlotScaleTest, RoundSteps) {
  struct Case {
    long double Span;
    long double Step;
    int Decimals;
  };
  // Each span is divided by 6 ticks; 2400 gives 400, normal 4, rounded to 5, so a step of 500 with
  // 0 decimals.
  const Case cases[] = {
      {6.0L, 1.0L, 0},      // 1 per tick
      {12.0L, 2.0L, 0},     // 2
      {9.0L, 2.0L, 0},      // 1.5: up to 2
      {8.4L, 1.0L, 0},      // 1.4: down to 1
      {30.0L, 5.0L, 0},     // 5
      {50.0L, 10.0L, 0},    // 8.3: up to 10
      {0.96L, 0.2L, 1},     // 0.16
      {0.006L, 0.001L, 3},  // 0.001
      {2400.0L, 500.0L, 0},
  };
  for (const Case& c : cases) {
    // The tolerance is relative because pow and log10 need not give the step bit for bit.
    EXPECT_NEAR(RoundStep(c.Span, 6), c.Step, c.Step * 1e-15L) << c.Span;
    EXPECT_EQ(StepDecimals(c.Step), c.Decimals) << c.Step;
  }
}

TEST(PlotScaleTest, TicksAreWholeStepsWithinTheRange) {
  // 1.5 lies beyond 1.2, so it is left out; 0.1 to 0.4 holds no multiple of 1.
  EXPECT_EQ(PlotTicks({-0.5L, 1.2L}, 0.5L), (std::vector<long double>{-0.5L, 0.0L, 0.5L, 1.0L}));
  EXPECT_EQ(PlotTicks({0.1L, 0.4L}, 1.0L), std::vector<long double>{});
  const std::vector<long double> ticks = PlotTicks({-1.0L, 1.0L}, 1.0L);
  ASSERT_EQ(ticks.size(), 3u);
  // signbit is needed because -0 == 0 compares true.
  EXPECT_FALSE(std::signbit(ticks[1]));  // 0, not -0
}

TEST(PlotScaleTest, PositionsAndRanges) {
  // 5 is halfway across 0 to 10, so it lands halfway from 100 to 200.
  EXPECT_EQ(PlotPosition(5.0L, {0.0L, 10.0L}, 100.0L, 200.0L), 150.0L);
  EXPECT_EQ(PlotPosition(0.0L, {-90.0L, 90.0L}, 380.0L, 120.0L), 250.0L);  // upwards
  const PlotRange padded = PaddedRange(0.0L, 10.0L, 0.05L);
  EXPECT_EQ(padded.Low, -0.5L);
  EXPECT_EQ(padded.High, 10.5L);
  const PlotRange point = PaddedRange(3.0L, 3.0L, 0.05L);
  EXPECT_EQ(point.Low, 2.0L);
  EXPECT_EQ(point.High, 4.0L);
  EXPECT_EQ(SvgNumber(1.005L), "1.00");     // 1.005 is stored a little below
  EXPECT_EQ(FixedText(-0.25L, 1), "-0.2");  // printf's ties to even
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
