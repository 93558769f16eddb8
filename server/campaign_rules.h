// The rules an organiser sets at init that bound what one site weighs in
// the live result: whether a new site counts at once or once approved, and
// how many positions one site may give in a minute of UT.  Kept in the
// campaign's database beside the campaign, in tables of their own.
#ifndef SERVER_CAMPAIGN_RULES_H_
#define SERVER_CAMPAIGN_RULES_H_

#include <cstdint>
#include <string>

#include "server/campaign_store.h"

namespace server {

// How a new site comes to count: at once, or once the organiser approves it.
enum class SiteAdmission { Open, Approved };

// The positions one site may have in force in one minute of UT: a place on
// the disc changes by about a thousandth of the Sun's radius a minute, so
// more of them only repeat one observation's weight.
constexpr long DefaultPositionsPerMinute = 1;
constexpr long MaxPositionsPerMinute = 60;  // one a second

struct CampaignRules {
  SiteAdmission Sites = SiteAdmission::Open;
  long PositionsPerMinute = DefaultPositionsPerMinute;
};

// WriteRules: the rules of a new campaign, and the table of the sites'
// approvals.
// Returned: false and error when they cannot be written.
bool WriteRules(CampaignStore& store, const CampaignRules& rules, std::string& error);

// ReadRules: the campaign's rules.
// Returned: true and rules (the defaults for a database made before the
//           rules were kept); false and error on a failed read.
bool ReadRules(CampaignStore& store, CampaignRules& rules, std::string& error);

// HasRuleTables: whether the database keeps rules and approvals.
bool HasRuleTables(CampaignStore& store, bool& kept, std::string& error);

// CountSitePositions: the site's active entries whose slot (the instant of a
// position) lies from first up to, not including, last, other than the
// entry except (0 for none).
// Returned: true and count; false and error on a failed read.
bool CountSitePositions(CampaignStore& store, std::int64_t siteId, std::int64_t first,
                        std::int64_t last, std::int64_t except, std::int64_t& count,
                        std::string& error);

}  // namespace server

#endif  // SERVER_CAMPAIGN_RULES_H_
