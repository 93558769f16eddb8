#include "server/history_views.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace server {
namespace TRANSIT_TEST_FILE {

HistoryPoint Point(std::size_t entries, std::optional<long double> au,
                   std::optional<long double> error) {
  return {.Id = static_cast<std::int64_t>(entries),
          .Revision = static_cast<std::int64_t>(entries) + 1,
          .Entries = entries,
          .Used = entries,
          .AuRe = au,
          .AuReError = error,
          .AuKm = au ? std::optional<long double>(*au * 6378.137L) : std::nullopt,
          .AuKmError = error ? std::optional<long double>(*error * 6378.137L) : std::nullopt,
          .Time = "2004-06-08T08:00:00Z"};
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Two results, 23000 +/- 500 RE at 10 entries and 23400 +/- 100 at 20.
// Worked by hand: the bands span 22500 to 23500 RE (within the cap, the
// latest's 10 errors: 22400 to 24400), widened by 5% of 1000 to 22450 to
// 23550; the entries from 0 to 20.  The frame is x 100 to 600, y 320 (at
// 22450) to 60 (at 23550): x = 100 + 25 n, y = 320 - 260 (v - 22450) / 1100.
TEST(HistoryViews, ThePictureDrawsEachValueWithinItsErrorBand) {
  const std::string svg = HistorySvg({Point(10, 23000.0L, 500.0L), Point(20, 23400.0L, 100.0L)});
  // The band: upper edges 23500 and 23500, then lower 23300 and 22500.
  EXPECT_NE(svg.find("<polygon points=\"350.00,71.82 600.00,71.82 600.00,119.09 350.00,308.18\""),
            std::string::npos)
      << svg;
  // The values 23000 and 23400, joined and marked.
  EXPECT_NE(svg.find("<polyline points=\"350.00,190.00 600.00,95.45\""), std::string::npos);
  EXPECT_NE(svg.find("<circle cx=\"350.00\" cy=\"190.00\" r=\"3.00\""), std::string::npos);
  EXPECT_NE(svg.find("<circle cx=\"600.00\" cy=\"95.45\" r=\"3.00\""), std::string::npos);
  // The km of the same scale: 22450 to 23550 RE are 143,189,176 to
  // 150,205,126 km.
  EXPECT_NE(svg.find(">144000000</text>"), std::string::npos);
  EXPECT_NE(svg.find(">150000000</text>"), std::string::npos);
  EXPECT_NE(svg.find(">latest: 23400 RE +/- 100 RE (149248406 km +/- 637814 km) from 20 entries<"),
            std::string::npos);
  // No value known beforehand is drawn.
  EXPECT_EQ(svg.find("IAU"), std::string::npos);
  EXPECT_EQ(svg.find("23455"), std::string::npos);
}

TEST(HistoryViews, TheFirstWideBandsAreCutAtTheFrame) {
  // 20000 +/- 20000 at 1 entry: its band, 0 to 40000, is cut to the latest
  // 23400's ten errors, 22400 to 24400 (widened: 22300 to 24500).
  const std::string svg = HistorySvg(
      {Point(1, 20000.0L, 20000.0L), Point(10, 23000.0L, 500.0L), Point(20, 23400.0L, 100.0L)});
  EXPECT_NE(svg.find(">24000</text>"), std::string::npos);
  EXPECT_NE(svg.find(">22500</text>"), std::string::npos);
  EXPECT_EQ(svg.find(">20000</text>"), std::string::npos);
  EXPECT_NE(svg.find("<g clip-path=\"url(#plot)\">"), std::string::npos);
  EXPECT_EQ(Count(svg, "<circle"), 3u);
}

TEST(HistoryViews, AnUndefinedResultBreaksTheLine) {
  const std::vector<HistoryPoint> history = {Point(4, 23000.0L, 500.0L), Point(5, 23100.0L, 400.0L),
                                             Point(6, std::nullopt, std::nullopt),
                                             Point(8, 23300.0L, 300.0L)};
  const std::string svg = HistorySvg(history);
  EXPECT_EQ(Count(svg, "<polyline"), 2u);
  EXPECT_EQ(Count(svg, "<polygon"), 2u);
  EXPECT_EQ(Count(svg, "<circle"), 3u);
  EXPECT_NE(svg.find("came in, 3 results<"), std::string::npos);
  EXPECT_EQ(HistorySvg({}), "");
  EXPECT_EQ(HistorySvg({Point(6, std::nullopt, std::nullopt)}), "");
}

TEST(HistoryViews, PastAHundredResultsTheLineIsDrawnWithoutMarks) {
  std::vector<HistoryPoint> history;
  for (std::size_t n = 1; n <= 100; ++n) history.push_back(Point(n, 23000.0L + n, 500.0L));
  EXPECT_EQ(Count(HistorySvg(history), "<circle"), 100u);
  history.push_back(Point(101, 23101.0L, 500.0L));
  const std::string svg = HistorySvg(history);
  EXPECT_EQ(Count(svg, "<circle"), 0u);
  EXPECT_EQ(Count(svg, "<polyline"), 1u);
}

TEST(HistoryViews, TheJsonHoldsEveryPointOldestFirst) {
  EXPECT_EQ(HistoryJson({}), "{\"points\": [], \"max_points\": 1000}");
  HistoryPoint defined = Point(2, 23000.5L, 26.25L);
  defined.AuKm = 146700000.0L;
  defined.AuKmError = 167400.0L;
  EXPECT_EQ(HistoryJson({defined, Point(3, std::nullopt, std::nullopt)}),
            "{\"points\": [{\"revision\": 3, \"entries\": 2, \"used\": 2, \"au_re\": 23000.5, "
            "\"au_re_error\": 26.25, \"au_km\": 146700000, \"au_km_error\": 167400, \"time\": "
            "\"2004-06-08T08:00:00Z\"}, {\"revision\": 4, \"entries\": 3, \"used\": 3, \"au_re\": "
            "null, \"au_re_error\": null, \"au_km\": null, \"au_km_error\": null, \"time\": "
            "\"2004-06-08T08:00:00Z\"}], \"max_points\": 1000}");
}

}  // namespace TRANSIT_TEST_FILE
}  // namespace server
