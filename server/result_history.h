// The live result's history: the astronomical unit and its error as the
// entries came in, one point for each result that moved what the result
// page shows, kept bounded by thinning the older points.
#ifndef SERVER_RESULT_HISTORY_H_
#define SERVER_RESULT_HISTORY_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

// One result of the history.
struct HistoryPoint {
  std::int64_t Id = 0;        // its row in the store, 0 before it is kept
  std::int64_t Revision = 0;  // of the database, the result's
  std::size_t Entries = 0;    // active entries reduced
  std::size_t Used = 0;
  // Earth radii and km, nothing while the fit is undefined.
  std::optional<long double> AuRe, AuReError, AuKm, AuKmError;
  std::string Time;  // when the result was made, UTC, "YYYY-MM-DDTHH:MM:SSZ"
};

// The most points kept: past it the history is thinned (ThinHistory).
constexpr std::size_t MaxHistoryPoints = 1000;

// MovesHistory: whether a result is a new point of the history.
// Given:    history, oldest first; next, the newest result.
// Returned: true when next's astronomical unit or its error, in whole Earth
//           radii as the result's line writes them, differs from the last
//           point's, or the fit became defined or undefined; an undefined
//           result before any point is none.
bool MovesHistory(const std::vector<HistoryPoint>& history, const HistoryPoint& next);

// ThinHistory: the history bounded.
// Given:    history, oldest first; maxPoints, the most it may hold.
// Returned: history with every second point between its first and its
//           last taken out when it holds more than maxPoints (so that it
//           halves, the first and the latest kept); the ids of the points
//           taken out, none when it was within bounds.
std::vector<std::int64_t> ThinHistory(std::vector<HistoryPoint>& history,
                                      std::size_t maxPoints = MaxHistoryPoints);

// UtcTimeText: a time in seconds since 1970 as "YYYY-MM-DDTHH:MM:SSZ".
std::string UtcTimeText(std::int64_t seconds);

}  // namespace server

#endif  // SERVER_RESULT_HISTORY_H_
