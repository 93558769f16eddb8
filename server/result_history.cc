/*
 * Decides whether a live result is a new history point, keeps the history within a bound and
 * writes times in UTC. MovesHistory compares values through the same whole-radius formatting as
 * the result's line, so a point is added only when the shown text changes. ThinHistory edits the
 * history in place and returns the ids it removed.
 */
#include "server/result_history.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "reduction/fixed_format.h"

namespace server {

namespace {

// A value as the result's line writes it: whole Earth radii.
std::string Whole(long double value) { return reduction::FormatFixed(value, 0, 0); }

}  // namespace

bool MovesHistory(const std::vector<HistoryPoint>& history, const HistoryPoint& next) {
  // An empty history counts as undefined, so an undefined first result makes no point.
  const bool wasDefined = !history.empty() && history.back().AuRe.has_value();
  const bool defined = next.AuRe && next.AuReError;
  if (defined != wasDefined) return true;
  if (!defined) return false;
  const HistoryPoint& last = history.back();
  // Compared as formatted text: 23440.49 and 23440.4 both give "23440" and do not move. A last
  // point with no error reads as 0.
  return Whole(*next.AuRe) != Whole(*last.AuRe) ||
         Whole(*next.AuReError) != Whole(last.AuReError.value_or(0.0L));
}

std::vector<std::int64_t> ThinHistory(std::vector<HistoryPoint>& history, std::size_t maxPoints) {
  std::vector<std::int64_t> dropped;
  if (history.size() <= maxPoints) return dropped;
  std::vector<HistoryPoint> kept;
  for (std::size_t i = 0; i < history.size(); ++i) {
    // Odd indexes go except the last: of six points, indexes 1 and 3 go and index 5 stays.
    if (i % 2 == 1 && i + 1 < history.size()) {
      dropped.push_back(history[i].Id);
    } else {
      kept.push_back(history[i]);
    }
  }
  history = std::move(kept);
  return dropped;
}

std::string UtcTimeText(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

}  // namespace server
