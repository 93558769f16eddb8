// The views of the live result that the readers are answered with, the
// result page and the JSON of its entries, plain and compressed: made once
// per result, in a thread of their own as each result is published (the
// later pages of entries, and the JSON of them all, on their first
// request), and swapped whole with
// the result they show, so that their cost does not grow with the readers
// and every answer of one reader's request is of one result.
#ifndef SERVER_RESULT_VIEWS_H_
#define SERVER_RESULT_VIEWS_H_

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server/campaign_store.h"
#include "server/content_coding.h"
#include "server/live_result.h"

namespace server {

// The pages after the first of one result, made as readers first ask for
// each, and kept with the result: the HTML by language and number, the JSON
// by number.
struct LaterPages {
  std::mutex Lock;  // guards the maps and All, so that each is made once
  std::map<std::pair<std::size_t, std::size_t>, std::shared_ptr<const CodedBody>> Html;
  std::map<std::size_t, std::shared_ptr<const CodedBody>> Json;
  std::shared_ptr<const CodedBody> All;  // GET /api/entries: every entry
};

// The views of one result, and the result itself, each with its gzip form.
struct ResultViews {
  CampaignRecord Campaign;
  std::shared_ptr<const LiveResult> Result;
  std::vector<CodedBody> Pages;               // GET /result: its first page, by language
  CodedBody ResidualsSvg, MapSvg, PlacesSvg;  // the result's pictures, "" when it has none
  std::shared_ptr<LaterPages> Later;          // GET /result?page=N, /api/entries?page=N
  std::vector<CodedBody>
      HistorySvgs;        // GET /result/history.svg by language, "" while none is defined
  CodedBody HistoryJson;  // GET /api/result/history
};

// MakeViews: the views of a result of the campaign.
ResultViews MakeViews(const CampaignRecord& campaign, std::shared_ptr<const LiveResult> result);

// ResultPageView, EntriesJsonView: page number of the result page (in the
// language of the thread's page locale) or of the API's entries, made on
// the first request for it.
// Returned: the page, which lives as long as views; nullptr when there is
//           no such page (PageOfEntries).
// Notes:    EntriesJsonView's page 0 is every entry: the JSON of 50,000
//           entries is 11 MB, made only when someone asks for it.
const CodedBody* ResultPageView(const ResultViews& views, std::size_t number);
const CodedBody* EntriesJsonView(const ResultViews& views, std::size_t number);

// HistorySvgView: the picture of the result's history in the language of
// the thread's page locale.
const CodedBody& HistorySvgView(const ResultViews& views);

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
