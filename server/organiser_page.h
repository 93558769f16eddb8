// The organiser's page: the live result's line and counts, the export,
// the sites that await approval, a form of plain GET choices (status,
// contact, reason, site, order) over the entries, each with its site's
// coordinates and a Reject (with a reason) or Restore button, every site
// with its coordinates and entries, and the sites that have entered
// nothing.
#ifndef SERVER_ORGANISER_PAGE_H_
#define SERVER_ORGANISER_PAGE_H_

#include <string>
#include <vector>

#include "server/campaign_store.h"
#include "server/live_result.h"
#include "server/organiser_filter.h"
#include "server/site_approval.h"

namespace server {

// What the organiser's page shows, read from the database as committed.
struct OrganiserView {
  LiveResult Shown;                  // every entry with its verdict (CommittedEntries)
  std::vector<std::string> Reasons;  // the organiser's reason of each of Shown.All, "" for none
  std::vector<SiteRow> Sites;        // by id
  std::vector<PendingSite> Pending;  // the sites that await approval
  OrganiserQuery Query;
  std::string Csrf;   // the session's token, in every form that posts
  std::string Error;  // of the action just refused, "" for none
};

// OrganiserPage: the page (tables "pending" when some wait, "entries",
// "sites" and "no-entries", each row a card on a phone).
// Notes:    Each form that posts carries the choices in its field "back",
//           so that its answer shows the page as chosen.
std::string OrganiserPage(const CampaignRecord& campaign, const OrganiserView& view);

// EntryHistoryPage: every version of one entry, oldest first (table
// "history": the revision, its state, what it said, the site's coordinates
// and the organiser's reason given with it), and a link back to the page.
// Given:    versions, not empty; reasons, by entry, then revision.
std::string EntryHistoryPage(const CampaignRecord& campaign,
                             const std::vector<StoredEntry>& versions,
                             const std::vector<EntryReason>& reasons);

// BackQuery: the choices a form carried back (its field "back").
OrganiserQuery BackQuery(const HttpRequest& request);

}  // namespace server

#endif  // SERVER_ORGANISER_PAGE_H_
