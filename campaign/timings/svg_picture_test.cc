#include "campaign/timings/svg_picture.h"

#include <string>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

// Four timings of three sites: two used at one site, one an hour off at
// another, one not seen at a third.
TEST(TimingSvgTest, EveryTimingAndEverySiteIsDrawn) {
  TimingTable table;
  table.Observers = {"a", "b", "c"};
  TimingFit fit;
  fit.Fit.Defined = true;
  fit.Fit.Slope = 1.0;
  fit.Fit.SlopeError = fit.Fit.JackknifeError = 0.001;
  fit.Fit.Offsets = {2.0, 0.0, 0.0, 0.0};
  fit.Fit.Used = 2;
  struct Row {
    long double Latitude, Longitude;
    double Sensitivity, Observed, Residual;
    TimingVerdict Verdict;
    std::size_t Contact;
  };
  const Row rows[] = {
      {10.0L, 20.0L, -100.0, -97.5, 0.5, TimingVerdict::Used, 0},
      {10.0L, 20.0L, 200.0, 201.5, -0.5, TimingVerdict::Used, 1},
      {-30.0L, 150.0L, 50.0, 3652.0, 3600.0, TimingVerdict::HoursOff, 0},
      {50.0L, -0.1L, 0.0, 0.0, 0.0, TimingVerdict::NotSeen, 3},
  };
  for (const Row& row : rows) {
    Timing t;
    t.LatitudeDeg = row.Latitude;
    t.LongitudeDeg = row.Longitude;
    t.Contact = row.Contact;
    table.Rows.push_back(t);
    TimingPrediction p;
    p.Contact = row.Contact;
    p.Sensitivity = row.Sensitivity;
    p.Observed = row.Observed;
    fit.Model.Rows.push_back(p);
    TimingOutcome o;
    o.Verdict = row.Verdict;
    o.Residual = row.Residual;
    fit.Rows.push_back(o);
  }
  toolkit::OutputStream out{.Fd = toolkit::MemoryOutput, .Buffer = {}, .Error = 0};
  WriteTimingSvg(out, table, fit);
  const std::string& svg = out.Buffer;
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  // Three timings in each of the two plots, two of contact I as circles and
  // one of II as a square, three sites on the map, three marks in the map's
  // legend, and in the key of the contacts a circle for I and a path for
  // each of II, III and IV.
  EXPECT_EQ(Occurrences(svg, "<circle "), 2u * 2 + 3 + 3 + 1);
  EXPECT_EQ(Occurrences(svg, "<path "), 1u * 2 + 3);
  // Contact II's timing, used, filled in its colour; the key counts the
  // timings drawn of each contact.
  EXPECT_EQ(Occurrences(svg, "Z\" fill=\"#1f5fbf\" fill-opacity=\"0.6\"/>"), 2u + 1);
  EXPECT_NE(svg.find(">contact I (2)<"), std::string::npos);
  EXPECT_NE(svg.find(">contact II (1)<"), std::string::npos);
  EXPECT_NE(svg.find(">contact III (0)<"), std::string::npos);
  EXPECT_NE(svg.find(">contact IV (0)<"), std::string::npos);
  // The rejected timing lies an hour above the range of the used ones, in
  // both plots.
  EXPECT_NE(svg.find("2 beyond an axis, on its edge"), std::string::npos);
  EXPECT_NE(svg.find("least squares: 8.7941&quot; \u00b1 0.0088&quot;"), std::string::npos);
  EXPECT_NE(svg.find(">1 sites with timings used<"), std::string::npos);
  EXPECT_NE(svg.find(">1 with a timing rejected<"), std::string::npos);
  EXPECT_NE(svg.find(">1 whose timings were not seen<"), std::string::npos);
}

// Each area draws only its panels: one timing of contact I used is a
// circle in each of the timings' two plots with one more in the key of the
// contacts, and one site on the map with the map legend's three marks.
TEST(TimingSvgTest, AnAreaDrawsOnlyItsPanels) {
  TimingTable table;
  table.Observers = {"a"};
  table.Rows.resize(1);
  TimingFit fit;
  fit.Fit.Defined = true;
  fit.Fit.Slope = 1.0;
  fit.Fit.SlopeError = fit.Fit.JackknifeError = 0.001;
  fit.Fit.Offsets = {0.0, 0.0, 0.0, 0.0};
  fit.Fit.Used = 1;
  fit.Model.Rows.resize(1);
  fit.Model.Rows[0].Sensitivity = 100.0;
  fit.Model.Rows[0].Observed = 100.0;
  fit.Rows.resize(1);
  const struct {
    SvgArea Area;
    std::size_t Circles;
  } cases[] = {
      {WholeTimingPicture, 2 + 1 + 1 + 3}, {TimingResidualsArea, 2 + 1}, {TimingMapArea, 1 + 3}};
  for (const auto& c : cases) {
    toolkit::OutputStream out{.Fd = toolkit::MemoryOutput, .Buffer = {}, .Error = 0};
    WriteTimingSvg(out, table, fit, c.Area);
    EXPECT_EQ(Occurrences(out.Buffer, "<circle "), c.Circles) << c.Area.Left;
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
