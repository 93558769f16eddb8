// The sites that await the organiser's approval in a campaign whose sites
// count only once approved (init --sites approved): listed for the
// organiser with their entries, approved one by one, and left out of the
// live result until then.
#ifndef SERVER_SITE_APPROVAL_H_
#define SERVER_SITE_APPROVAL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "server/campaign_desk.h"
#include "server/campaign_rules.h"
#include "server/campaign_store.h"
#include "server/entry_submission.h"

namespace server {

// A site not yet approved, and its entries at their latest versions.
struct PendingSite {
  StoredSite Site;
  std::vector<StoredEntry> Entries;  // by id
};

// SiteIsPending: whether a site awaits approval (never under open rules).
// Returned: true and pending; false and error on a failed read.
bool SiteIsPending(CampaignStore& store, const CampaignRules& rules, std::int64_t siteId,
                   bool& pending, std::string& error);

// ReadPendingSites: every site that awaits approval, by id, with its entries.
// Returned: true and sites (none under open rules); false and error.
bool ReadPendingSites(CampaignStore& store, std::vector<PendingSite>& sites, std::string& error);

// LeaveOutPendingSites: the entries of the sites that await approval taken
// out of a snapshot, and those sites counted.
// Given:    store, the connection the snapshot was read on; snapshot.
// Returned: true, snapshot without them and pendingSites; false and error.
// Notes:    Read after the snapshot: a site approved in between counts one
//           reduction early, and its approval, a revision of its own,
//           reduces the campaign again at once.
bool LeaveOutPendingSites(CampaignStore& store, CampaignSnapshot& snapshot,
                          std::size_t& pendingSites, std::string& error);

// ApproveSite: the organiser approves a site, a revision of the campaign.
// Returned: Same with its id (also for a site that needs no approval, or
//           counts already: nothing is written); Missing for no such site;
//           Failed with Problem.What for a failed write.
ChangeResult ApproveSite(CampaignDesk& desk, std::int64_t siteId);

// AwaitingText: "1 site awaits approval." or "N sites await approval.".
std::string AwaitingText(std::size_t pendingSites);

}  // namespace server

#endif  // SERVER_SITE_APPROVAL_H_
