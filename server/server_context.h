// Everything the routes share: the campaign's desk, the live result and
// the views made of it, the rate limit, the organiser's sessions, and what
// is known of the transit.
#ifndef SERVER_SERVER_CONTEXT_H_
#define SERVER_SERVER_CONTEXT_H_

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "almanac/site_contacts.h"
#include "server/campaign_desk.h"
#include "server/committed_reads.h"
#include "server/entry_submission.h"
#include "server/live_result.h"
#include "server/organiser_session.h"
#include "server/rate_limit.h"
#include "server/result_views.h"

namespace server {

struct ServerContext {
  CampaignDesk Desk;
  LiveReducer Reducer;
  ResultViewer Views;         // of the reducer's results: what the readers are answered from
  CommittedReader Committed;  // the export and the organiser's page, as committed
  RateLimit Limit;
  OrganiserSessions Sessions;
  std::string TrustedProxy;               // "" for none
  almanac::ContactGeometry Geometry;      // of the campaign's transit, for each site's contacts
  std::vector<std::string> TransitTexts;  // the transit in a sentence, for the home page,
                                          // by language
  // Whether standard error has been told that the database file went.
  std::atomic<bool> DatabaseMovedTold{false};
};

// AfterChange: wakes the reducer when result says a change was committed.
void AfterChange(ServerContext& context, const ChangeResult& result);

// LatestResult: the result of the latest views, the one every answer is of.
std::shared_ptr<const LiveResult> LatestResult(ServerContext& context);

}  // namespace server

#endif  // SERVER_SERVER_CONTEXT_H_
