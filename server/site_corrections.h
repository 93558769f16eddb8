// A site put right: its latitude, longitude and height corrected by its
// owner or the organiser, each earlier version kept with its time, and its
// entries moved with it; and a new private key for a site whose key is
// lost or known to others.  The name is the site's identity and stays.
#ifndef SERVER_SITE_CORRECTIONS_H_
#define SERVER_SITE_CORRECTIONS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/campaign_desk.h"
#include "server/campaign_store.h"
#include "server/entry_submission.h"

namespace server {

// Who wrote a version of a site, as the history names it.
constexpr std::string_view RegisteredBy = "registration";
constexpr std::string_view OwnerBy = "site";
constexpr std::string_view OrganiserBy = "organiser";

// One version of a site's place, the first its registration's.
struct SiteVersion {
  std::int64_t Revision = 0;  // of the campaign when it was written
  std::string At;             // UT, "YYYY-MM-DD hh:mm:ss"
  std::string By;             // RegisteredBy, OwnerBy or OrganiserBy
  std::string Latitude, Longitude, Height;
};

// ReadAllSites: every registered site, by id.
// Returned: false only on a failed read (error).
bool ReadAllSites(CampaignDesk& desk, std::vector<StoredSite>& sites, std::string& error);

// FindSiteOfId: the site of an id, nothing when there is none.
bool FindSiteOfId(CampaignDesk& desk, std::int64_t siteId, std::optional<StoredSite>& site,
                  std::string& error);

// ReadSiteHistory: the versions of a site's place, oldest first (a site
// registered before versions were kept has none before its first
// correction, which then keeps the place it replaced as its first).
bool ReadSiteHistory(CampaignDesk& desk, std::int64_t siteId, std::vector<SiteVersion>& versions,
                     std::string& error);

// CorrectSite: a site's new latitude, longitude and height.
// Given:    desk; siteId; given, its fields as given (an Observer of ""
//           for the site's own); by, OwnerBy or OrganiserBy.
// Returned: Same with the id when done (Committed) or when the place is
//           the same already (nothing written); Missing for no such site;
//           Invalid with Problem for a field that does not read (the
//           registration's checks) or a name other than the site's;
//           Failed for a failed write.
// Notes:    One revision of the campaign: the site's row, its new version
//           and a new version of each of its entries (whatever its state)
//           that holds the new place, so that the live result, the export
//           and the entries reduce them there and an entry's history shows
//           where it was.
ChangeResult CorrectSite(CampaignDesk& desk, std::int64_t siteId, StoredSite given,
                         std::string_view by);

// ReissueSiteKey: a new private key for a site; the old one is no site's
// from the commit on.
// Returned: Same with the id and Key, the new key (shown once: only its
//           hash is kept); Missing for no such site; Failed.
// Notes:    The result does not change: no revision is counted.
ChangeResult ReissueSiteKey(CampaignDesk& desk, std::int64_t siteId);

// OtherSites: sites without the one of that id.
std::vector<StoredSite> OtherSites(const std::vector<StoredSite>& sites, std::int64_t siteId);

}  // namespace server

#endif  // SERVER_SITE_CORRECTIONS_H_
