/*
 * Runs two reads of the campaign's store, each under the desk's lock so that neither overlaps
 * another request's use of the database.
 */
#include "server/campaign_desk.h"

#include "server/secret_token.h"

namespace server {

bool FindSiteOfKey(CampaignDesk& desk, const std::string& key, std::optional<StoredSite>& site,
                   std::string& error) {
  // The key is hashed before the lock is taken, so the lock covers only the lookup.
  const std::string hash = SecretHash(key);
  std::lock_guard<std::mutex> lock(desk.Lock);
  return FindSiteByKey(desk.Store, hash, site, error);
}

bool ReadSiteEntries(CampaignDesk& desk, std::int64_t siteId, std::vector<StoredEntry>& entries,
                     std::string& error) {
  std::lock_guard<std::mutex> lock(desk.Lock);
  return SiteEntries(desk.Store, siteId, entries, error);
}

}  // namespace server
