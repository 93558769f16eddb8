// The views of the latest result that every reader is answered with, the
// result page and the JSON of its entries: made once per result, by the
// first request that finds a new one, and kept while it is the latest, so
// that their cost does not grow with the readers.
#ifndef SERVER_RESULT_VIEWS_H_
#define SERVER_RESULT_VIEWS_H_

#include <memory>
#include <mutex>
#include <string>

#include "server/campaign_store.h"
#include "server/live_result.h"

namespace server {

// The views of one result.
struct ResultViews {
  std::shared_ptr<const LiveResult> Result;  // what they show
  std::string Page;                          // GET /result
  std::string EntriesJson;                   // GET /api/entries
};

// The views of the latest result made.
struct ResultViewCache {
  std::mutex Lock;  // guards Latest, and the making of a result's views
  std::shared_ptr<const ResultViews> Latest;
};

// ViewsOf: the views of result.
// Given:    cache; campaign; result, the reducer's current one (not null).
// Returned: the cache's views when they are of that very result; else the
//           views made now, which the cache keeps in their place.
// Notes:    The views are made under the cache's lock: readers that come
//           together with a new result wait for the one that makes them.
std::shared_ptr<const ResultViews> ViewsOf(ResultViewCache& cache, const CampaignRecord& campaign,
                                           const std::shared_ptr<const LiveResult>& result);

}  // namespace server

#endif  // SERVER_RESULT_VIEWS_H_
