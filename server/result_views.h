// The views of the live result that the readers are answered with, the
// result page and the JSON of its entries: made once per result, in a
// thread of their own as each result is published, and swapped whole with
// the result they show, so that their cost does not grow with the readers
// and every answer of one reader's request is of one result.
#ifndef SERVER_RESULT_VIEWS_H_
#define SERVER_RESULT_VIEWS_H_

#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/campaign_store.h"
#include "server/live_result.h"

namespace server {

// The views of one result, and the result itself.
struct ResultViews {
  std::shared_ptr<const LiveResult> Result;
  std::string Page;         // GET /result
  std::string EntriesJson;  // GET /api/entries
};

// MakeViews: the views of a result of the campaign.
ResultViews MakeViews(const CampaignRecord& campaign, std::shared_ptr<const LiveResult> result);

// The maker of the views: one thread, woken by each result published.
struct ResultViewer {
  CampaignRecord Campaign;
  std::mutex Lock;  // guards Latest
  std::shared_ptr<const ResultViews> Latest;
  std::thread Thread;
};

// StartViews: makes the views of the reducer's result at once (so that they
// are there before the first request), and starts the thread that makes
// those of each result published after it.
// Given:    viewer; campaign; reducer, started, which outlives the thread.
void StartViews(ResultViewer& viewer, const CampaignRecord& campaign, LiveReducer& reducer);

// LatestViews: the views of the latest result made.
std::shared_ptr<const ResultViews> LatestViews(ResultViewer& viewer);

// StopViews: ends the thread, after StopReducer (which ends its wait).
void StopViews(ResultViewer& viewer);

}  // namespace server

#endif  // SERVER_RESULT_VIEWS_H_
