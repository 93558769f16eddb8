#include "server/result_views.h"

#include "server/api_json.h"
#include "server/html_pages.h"

namespace server {

std::shared_ptr<const ResultViews> ViewsOf(ResultViewCache& cache, const CampaignRecord& campaign,
                                           const std::shared_ptr<const LiveResult>& result) {
  std::lock_guard<std::mutex> lock(cache.Lock);
  if (!cache.Latest || cache.Latest->Result != result) {
    cache.Latest = std::make_shared<const ResultViews>(
        ResultViews{.Result = result,
                    .Page = ResultPage(campaign, *result),
                    .EntriesJson = EntriesJson(campaign.Kind, *result)});
  }
  return cache.Latest;
}

}  // namespace server
