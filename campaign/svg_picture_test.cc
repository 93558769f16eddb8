#include "campaign/svg_picture.h"

#include <gtest/gtest.h>

namespace {

TEST(SvgPictureTest, Magnification) {
  const std::pair<long double, long double> cases[] = {
      {0.0006L, 500.0L},  // 0.3 / 0.0006 = 500
      {0.0005L, 500.0L},  // 600: down to 500
      {0.001L, 200.0L},   // 300: down to 200
      {0.0015L, 200.0L},  // 200
      {0.002L, 100.0L},   // 150
      {0.047L, 5.0L},     // 6.4, the spread of an Earth-wide campaign
      {0.4L, 1.0L},       // already wider: never shrunk
      {0.0L, 1.0L},       // all places alike
  };
  for (const auto& [largest, factor] : cases) EXPECT_EQ(DiscMagnification(largest), factor);
}

TEST(SvgPictureTest, ReproducibleSubset) {
  // 1,999,000 pairs (2,000 observers at one time): one in every 100.
  PictureSamples samples = StartPictureSamples(1999000);
  EXPECT_EQ(samples.Stride, 100u);
  EXPECT_EQ(StartPictureSamples(20000).Stride, 1u);
  EXPECT_EQ(StartPictureSamples(20001).Stride, 2u);
  // Of pairs 0 to 249, those at 0, 100 and 200 are taken; 100 is left out.
  for (std::size_t i = 0; i < 250; ++i) {
    PairResult pair{.Status = i == 100 ? PairStatus::ReductionFault : PairStatus::Used,
                    .Reduction = {.Projected = static_cast<long double>(i), .SunParallax = 8.0L}};
    AddPictureSample(samples, pair);
  }
  ASSERT_EQ(samples.Points.size(), 2u);
  EXPECT_EQ(samples.Points[0].Projected, 0.0L);
  EXPECT_EQ(samples.Points[1].Projected, 200.0L);
  EXPECT_EQ(samples.PairsDrawn, 2u);
}

}  // namespace
