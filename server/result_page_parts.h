// The result page's parts that tell the astronomical unit in km beside its
// line in Earth radii, and show the picture of its history.
#ifndef SERVER_RESULT_PAGE_PARTS_H_
#define SERVER_RESULT_PAGE_PARTS_H_

#include <string>

#include "server/live_result.h"

namespace server {

// AuKmParagraph: <p id="au-km">In km: N km +/- M km</p>, as the timings'
// report writes it (whole km), "" while the fit gives no km.
std::string AuKmParagraph(const LiveResult& result);

// HistoryPicture: the picture /result/history.svg with its heading, ""
// while no result of the history is defined.
std::string HistoryPicture(const LiveResult& result);

}  // namespace server

#endif  // SERVER_RESULT_PAGE_PARTS_H_
