#include "server/result_views.h"

#include <utility>

#include "server/api_json.h"
#include "server/html_pages.h"

namespace server {
namespace {

void Publish(ResultViewer& viewer, ResultViews views) {
  auto made = std::make_shared<const ResultViews>(std::move(views));
  std::lock_guard<std::mutex> lock(viewer.Lock);
  viewer.Latest = std::move(made);
}

// Makes the views of each result published after the one seen: of the
// latest only, when several came during one making.
void RunViewer(ResultViewer* viewer, LiveReducer* reducer, std::uint64_t seen) {
  std::shared_ptr<const LiveResult> result;
  while (WaitForResult(*reducer, seen, result)) {
    Publish(*viewer, MakeViews(viewer->Campaign, std::move(result)));
  }
}

}  // namespace

ResultViews MakeViews(const CampaignRecord& campaign, std::shared_ptr<const LiveResult> result) {
  ResultViews views{.Result = std::move(result), .Page = {}, .EntriesJson = {}};
  views.Page = ResultPage(campaign, *views.Result);
  views.EntriesJson = EntriesJson(campaign.Kind, *views.Result);
  return views;
}

void StartViews(ResultViewer& viewer, const CampaignRecord& campaign, LiveReducer& reducer) {
  viewer.Campaign = campaign;
  std::uint64_t seen = 0;
  std::shared_ptr<const LiveResult> result;
  if (!WaitForResult(reducer, seen, result)) return;
  Publish(viewer, MakeViews(campaign, std::move(result)));
  viewer.Thread = std::thread(RunViewer, &viewer, &reducer, seen);
}

std::shared_ptr<const ResultViews> LatestViews(ResultViewer& viewer) {
  std::lock_guard<std::mutex> lock(viewer.Lock);
  return viewer.Latest;
}

void StopViews(ResultViewer& viewer) {
  if (viewer.Thread.joinable()) viewer.Thread.join();
}

}  // namespace server
