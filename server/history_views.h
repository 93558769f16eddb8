// The live result's history as its readers get it: the JSON of
// GET /api/result/history and the picture /result/history.svg, the
// astronomical unit and its error band against the entries reduced.
#ifndef SERVER_HISTORY_VIEWS_H_
#define SERVER_HISTORY_VIEWS_H_

#include <string>
#include <vector>

#include "server/result_history.h"

namespace server {

// HistoryJson: {"points": [{"revision": N, "entries": N, "used": N,
// "au_re": X, "au_re_error": X, "au_km": X, "au_km_error": X, "time":
// "YYYY-MM-DDTHH:MM:SSZ"}, ...], "max_points": MaxHistoryPoints}, oldest
// first, the numbers null while the fit was undefined.
std::string HistoryJson(const std::vector<HistoryPoint>& history);

// The picture's size, pixels.
constexpr long double HistoryWidth = 720.0L;
constexpr long double HistoryHeight = 440.0L;

// HistorySvg: the picture of the history: each defined point's
// astronomical unit (Earth radii on the left axis, km on the right) at the
// number of entries reduced, joined by a line, within the band of its
// error; "" when no point is defined.
// Notes:    The scale is the points' own, and no value known beforehand is
//           drawn, so that the picture shows the campaign's result and
//           nothing it might be led towards.  Points whose band reaches past
//           CapErrors of the latest point's error (or CapFraction of its
//           value, when more) are cut at the frame: the first entries'
//           errors are far wider than the last ones'.
constexpr long double CapErrors = 10.0L;
constexpr long double CapFraction = 0.01L;
std::string HistorySvg(const std::vector<HistoryPoint>& history);

}  // namespace server

#endif  // SERVER_HISTORY_VIEWS_H_
