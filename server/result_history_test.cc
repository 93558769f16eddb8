#include "server/result_history.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace server {
namespace TRANSIT_TEST_FILE {

HistoryPoint Point(std::int64_t id, std::optional<long double> au,
                   std::optional<long double> error) {
  return {.Id = id,
          .Revision = id,
          .Entries = static_cast<std::size_t>(id),
          .Used = 0,
          .AuRe = au,
          .AuReError = error,
          .AuKm = std::nullopt,
          .AuKmError = std::nullopt,
          .Time = ""};
}

// Whether each result after the last point, 23440.4 +/- 26.3 RE (shown as
// 23440 +/- 26), is a new point: only what the line in whole Earth radii
// shows, and the fit's becoming undefined, move it.
TEST(ResultHistory, APointOnlyWhenTheLineInWholeEarthRadiiMoves) {
  const std::vector<HistoryPoint> history = {Point(1, 23440.4L, 26.3L)};
  struct Case {
    std::optional<long double> Au, Error;
    bool Moves;
  } cases[] = {
      {23440.4L, 26.3L, false},            // the same result, a later revision
      {23440.49L, 25.6L, false},           // 23440 +/- 26 still
      {23440.51L, 26.3L, true},            // 23441
      {23440.4L, 26.51L, true},            // +/- 27
      {23439.6L, 26.3L, false},            // 23440 again, rounded up
      {23439.4L, 26.3L, true},             // 23439
      {std::nullopt, std::nullopt, true},  // the fit undefined
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MovesHistory(history, Point(2, c.Au, c.Error)), c.Moves)
        << (c.Au ? std::to_string(static_cast<double>(*c.Au)) : "undefined");
  }
}

TEST(ResultHistory, AnUndefinedResultIsAPointOnlyAfterADefinedOne) {
  const HistoryPoint undefined = Point(2, std::nullopt, std::nullopt);
  EXPECT_FALSE(MovesHistory({}, undefined));
  EXPECT_TRUE(MovesHistory({}, Point(1, 23000.0L, 900.0L)));
  EXPECT_FALSE(MovesHistory({Point(1, 23000.0L, 900.0L), undefined}, undefined));
  EXPECT_TRUE(MovesHistory({Point(1, 23000.0L, 900.0L), undefined}, Point(3, 23000.0L, 900.0L)));
}

std::vector<std::int64_t> Ids(const std::vector<HistoryPoint>& history) {
  std::vector<std::int64_t> ids;
  for (const HistoryPoint& p : history) ids.push_back(p.Id);
  return ids;
}

// Points 1 to n, each its own id.
std::vector<HistoryPoint> Points(int n) {
  std::vector<HistoryPoint> history;
  for (int i = 1; i <= n; ++i) history.push_back(Point(i, 23000.0L + i, 10.0L));
  return history;
}

TEST(ResultHistory, ThinningHalvesTheMiddleAndKeepsTheFirstAndTheLatest) {
  // Within the bound: nothing goes.
  std::vector<HistoryPoint> five = Points(5);
  EXPECT_TRUE(ThinHistory(five, 5).empty());
  EXPECT_EQ(Ids(five), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
  // Six of at most five: 2 and 4 go, 6 (the latest) stays though its index
  // is odd.
  std::vector<HistoryPoint> six = Points(6);
  EXPECT_EQ(ThinHistory(six, 5), (std::vector<std::int64_t>{2, 4}));
  EXPECT_EQ(Ids(six), (std::vector<std::int64_t>{1, 3, 5, 6}));
  // Seven: 2, 4 and 6 go, 7 is at an even index.
  std::vector<HistoryPoint> seven = Points(7);
  EXPECT_EQ(ThinHistory(seven, 6), (std::vector<std::int64_t>{2, 4, 6}));
  EXPECT_EQ(Ids(seven), (std::vector<std::int64_t>{1, 3, 5, 7}));
}

TEST(ResultHistory, ThousandsOfMovesStayWithinTheBound) {
  std::vector<HistoryPoint> history;
  for (int i = 1; i <= 20000; ++i) {
    history.push_back(Point(i, 23000.0L + i, 10.0L));
    ThinHistory(history);
    ASSERT_LE(history.size(), MaxHistoryPoints);
  }
  EXPECT_EQ(history.front().Id, 1);
  EXPECT_EQ(history.back().Id, 20000);
  EXPECT_GT(history.size(), MaxHistoryPoints / 2);
}

TEST(ResultHistory, TimesAreWrittenInUtc) {
  EXPECT_EQ(UtcTimeText(0), "1970-01-01T00:00:00Z");
  // 12577 days from 1970 to 2004-06-08, and 05:40:01: 12577 * 86400 + 20401.
  EXPECT_EQ(UtcTimeText(1086673201), "2004-06-08T05:40:01Z");
}

}  // namespace TRANSIT_TEST_FILE
}  // namespace server
