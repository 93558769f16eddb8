#include "campaign/positions/svg_picture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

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

}  // namespace TRANSIT_TEST_FILE

namespace TRANSIT_TEST_FILE {

// Labels of height 12 in a column with baselines from 100 to 160: room for
// six.  Each case: where they want to be, where they go (worked by hand:
// down from the top, each at least 12 below the one before, then up from
// the bottom where that runs past it).
TEST(SvgPictureTest, LabelsStackWithoutOverlap) {
  EXPECT_EQ(LabelCapacity(100.0L, 160.0L, 12.0L), 6u);
  EXPECT_EQ(LabelCapacity(100.0L, 159.0L, 12.0L), 5u);
  struct Case {
    const char* Name;
    std::vector<long double> Wanted, Placed;
  };
  const Case cases[] = {
      {"apart already", {150.0L, 100.0L, 120.0L}, {150.0L, 100.0L, 120.0L}},
      {"one place for three", {130.0L, 130.0L, 130.0L}, {130.0L, 142.0L, 154.0L}},
      {"past the bottom", {158.0L, 159.0L, 160.0L}, {136.0L, 148.0L, 160.0L}},
      {"above the top", {20.0L, 30.0L}, {100.0L, 112.0L}},
      {"a full column", {0, 500, 0, 500, 0, 500}, {100, 136, 112, 148, 124, 160}},
      {"in any order", {125.0L, 101.0L, 110.0L}, {125.0L, 101.0L, 113.0L}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(StackLabels(c.Wanted, 100.0L, 160.0L, 12.0L), c.Placed);
  }
}

TEST(SvgPictureTest, APlaceBeyondTheAreaIsOnItsEdge) {
  const SvgBox& a = PlacesArea;
  struct Case {
    long double X, Y, DrawnX, DrawnY;
    bool Beyond;
  };
  const Case cases[] = {
      {700.0L, 300.0L, 700.0L, 300.0L, false},
      {a.Left, a.Bottom, a.Left, a.Bottom, false},  // on the edge is inside
      {2675.0L * 230.0L, 300.0L, a.Right, 300.0L, true},
      {700.0L, -1e30L, 700.0L, a.Top, true},
      {-5.0L, 1e6L, a.Left, a.Bottom, true},
      {NAN, 300.0L, a.Left, 300.0L, true},
  };
  for (const Case& c : cases) {
    const DrawnPlace p = PlaceInArea(c.X, c.Y);
    EXPECT_EQ(p.X, c.DrawnX) << c.X;
    EXPECT_EQ(p.Y, c.DrawnY) << c.Y;
    EXPECT_EQ(p.Beyond, c.Beyond) << c.X << " " << c.Y;
  }
}

// The number of an attribute of every element that holds marker in its tag.
std::vector<long double> Attribute(const std::string& svg, const std::string& marker,
                                   const std::string& name) {
  std::vector<long double> values;
  for (std::size_t at = svg.find(marker); at != std::string::npos; at = svg.find(marker, at + 1)) {
    const std::size_t tag = svg.rfind('<', at);
    const std::size_t value = svg.find(" " + name + "=\"", tag) + name.size() + 3;
    values.push_back(std::stold(svg.substr(value)));
  }
  return values;
}

// Observers crowded on one place, one with a forgotten "0." (x = 2675): no
// two labels' boxes overlap, every label is on the canvas, and the place
// off the canvas is drawn on the area's edge with its mark.
TEST(SvgPictureTest, CrowdedLabelsAndAPlaceOffTheCanvas) {
  for (std::size_t crowd : {12u, 30u, 80u}) {
    SCOPED_TRACE(crowd);
    ObservationTable table;
    table.Groups.push_back({.SecondsOfDay = 3600, .Time = "01:00:00", .Rows = {}});
    for (std::size_t i = 0; i <= crowd; ++i) {
      table.Observers.push_back("observer number " + std::to_string(i));
      Observation o{.Observer = i};
      o.X = i == crowd ? 2675.0L : 0.3L + 1e-6L * static_cast<long double>(i % 3);
      o.Y = 0.5L;
      table.Rows.push_back(o);
      table.Groups.back().Rows.push_back(i);
    }
    std::vector<bool> scaleRows(table.Rows.size(), true);
    scaleRows.back() = false;  // the gross error sets no scale
    toolkit::OutputStream out;
    WriteSvgPicture(out, StartPictureSamples(0), {}, table, scaleRows);
    const std::string& svg = out.Buffer;
    const std::vector<long double> ys = Attribute(svg, "class=\"place-label\"", "y");
    const std::vector<long double> xs = Attribute(svg, "class=\"place-label\"", "x");
    const std::size_t room = LabelCapacity(PlacesArea.Top + 4.0L, PlacesArea.Bottom, LabelHeight);
    ASSERT_EQ(ys.size(), std::min(crowd + 1, room));
    std::vector<long double> sorted = ys;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < sorted.size(); ++i) {
      EXPECT_GE(sorted[i] - sorted[i - 1], LabelHeight) << i;  // one column: apart in y
    }
    for (std::size_t i = 0; i < ys.size(); ++i) {
      EXPECT_EQ(xs[i], LabelColumnLeft);
      EXPECT_GE(ys[i] - LabelHeight, 0.0L);
      EXPECT_LE(ys[i], 680.0L);
    }
    // A name is at most MaxLabelCharacters long, within the canvas's width.
    const long double width = Attribute(svg, "<svg ", "width").front();
    EXPECT_LE(LabelColumnLeft + MaxLabelCharacters * LabelCharacterWidth, width);
    const std::vector<long double> markX = Attribute(svg, "class=\"beyond\"", "x");
    ASSERT_EQ(markX.size(), 1u);
    EXPECT_EQ(markX[0] + 3.5L, PlacesArea.Right);  // the mark's centre on the right edge
    // The gross error is the one farthest from the mean place: labelled
    // even when not every place is.
    EXPECT_NE(svg.find(">observer number " + std::to_string(crowd) + " (beyond the edge)</text>"),
              std::string::npos);
    if (crowd + 1 > room) {
      EXPECT_NE(svg.find("; " + std::to_string(crowd + 1 - room) + " not labelled"),
                std::string::npos);
    }
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
