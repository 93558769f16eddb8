// The campaign and its database, behind one lock: every use of the
// database by the requests goes through here or entry_submission, which
// hold the lock for it.
#ifndef SERVER_CAMPAIGN_DESK_H_
#define SERVER_CAMPAIGN_DESK_H_

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/campaign_rules.h"
#include "server/campaign_store.h"
#include "server/entry_fields.h"

namespace server {

struct CampaignDesk {
  CampaignRecord Campaign;
  CampaignTransit Transit;
  CampaignRules Rules;  // as init set them
  std::mutex Lock;      // guards Store
  CampaignStore Store;
  // The changes committed, the database's revision, read without the lock.
  std::atomic<std::int64_t> Revision{0};
};

// FindSiteOfKey: the site whose private key is key, nothing when there is
// none.
// Returned: false only on a failed read (error).
bool FindSiteOfKey(CampaignDesk& desk, const std::string& key, std::optional<StoredSite>& site,
                   std::string& error);

// ReadSiteEntries: the site's entries at their latest versions, by id.
// Returned: false only on a failed read (error).
bool ReadSiteEntries(CampaignDesk& desk, std::int64_t siteId, std::vector<StoredEntry>& entries,
                     std::string& error);

}  // namespace server

#endif  // SERVER_CAMPAIGN_DESK_H_
