#include "campaign/positions/residual_picture.h"

#include <string>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The typical residual drawn at most 20 px at 260 px a solar radius: the
// factor 20 / (260 r), down to 1, 2 or 5 times a power of ten (worked by
// hand).
TEST(ResidualPictureTest, Magnification) {
  const std::pair<long double, long double> cases[] = {
      {0.0005L, 100.0L},    // 153.8: down to 100
      {0.0002L, 200.0L},    // 384.6: 200
      {0.0001L, 500.0L},    // 769.2: 500
      {0.00004L, 1000.0L},  // 1923.1: 1000
      {0.1L, 1.0L},         // 0.77: never below 1
      {0.0L, 1.0L},         // no residual
  };
  for (const auto& [typical, factor] : cases) {
    EXPECT_EQ(ResidualMagnification(typical, 260.0L), factor) << static_cast<double>(typical);
  }
  EXPECT_EQ(ResidualMagnification(0.0005L, 0.0L), 1.0L);
}

// Three rows used, two rejected, one kept out on the disc, one off it: an
// arrow (a shaft and two strokes of its head) for each row used, a cross of
// two strokes for a rejected one, a ring for the one kept out; the key
// draws one of each and says what is not drawn.  The panel shows the rows
// used, x 0.1 to 0.3 and y 0.2, with 0.05 about them: 740 px for 0.3 or
// 590 px for 0.1 solar radii, 2466.7 px a solar radius; so the rejected row
// at x 0.9 lies beyond it, and the median residual, 0.0005 solar radii,
// is drawn 20 / (0.0005 x 2466.7) = 16.2, down to 10 times: 12.3 px.
TEST(ResidualPictureTest, EachRowByWhatBecameOfIt) {
  ObservationTable table;
  table.Observers = {"a", "b"};
  PositionFit fit;
  struct Row {
    long double X, Y;
    FitVerdict VX, VY;
    RowLeftOut LeftOut;
    double RX, RY;
  };
  const Row rows[] = {
      {0.1L, 0.2L, FitVerdict::Used, FitVerdict::Used, RowLeftOut::No, 0.0003, 0.0004},
      {0.2L, 0.2L, FitVerdict::Used, FitVerdict::Used, RowLeftOut::No, -0.0004, 0.0003},
      {0.3L, 0.2L, FitVerdict::Used, FitVerdict::Used, RowLeftOut::No, 0.0012, 0.0016},
      {0.25L, 0.21L, FitVerdict::Rejected, FitVerdict::Used, RowLeftOut::No, 0.25, 0.0},
      {0.15L, 0.19L, FitVerdict::Excluded, FitVerdict::Excluded, RowLeftOut::SunDown, 0.0, 0.0},
      {0.9L, -0.2L, FitVerdict::Rejected, FitVerdict::Rejected, RowLeftOut::No, 0.6, 0.4},
      {2675.0L, 0.56L, FitVerdict::Excluded, FitVerdict::Excluded, RowLeftOut::OffDisc, 0.0, 0.0},
  };
  for (const Row& r : rows) {
    table.Rows.push_back({.Observer = 0, .X = r.X, .Y = r.Y});
    fit.Rows.push_back(
        {.LeftOut = r.LeftOut, .X = r.VX, .Y = r.VY, .ResidualX = r.RX, .ResidualY = r.RY});
  }
  toolkit::OutputStream out{.Fd = toolkit::MemoryOutput, .Buffer = {}, .Error = 0};
  WriteResidualSvg(out, table, fit);
  const std::string& svg = out.Buffer;
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  EXPECT_EQ(Occurrences(svg, "<line "), (3 + 1) * 3 + (1 + 1) * 2);
  EXPECT_EQ(Occurrences(svg, "<circle "), 1 + 1 + 1u);  // the disc, the ring, its key
  EXPECT_NE(svg.find(">3 rows used: arrow from fitted to observed<"), std::string::npos);
  EXPECT_NE(svg.find(">2 with x or y rejected<"), std::string::npos);
  EXPECT_NE(svg.find(">1 of those beyond the panel<"), std::string::npos);
  EXPECT_NE(svg.find(">1 kept out of the fit<"), std::string::npos);
  EXPECT_NE(svg.find(">1 off the disc, not drawn<"), std::string::npos);
  EXPECT_NE(svg.find(">residuals magnified 10 times<"), std::string::npos);
  EXPECT_NE(svg.find(">0.00050 solar radii, the median residual<"), std::string::npos);
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
