// What the organiser's page shows of the entries and the sites: the
// choices of its form (status, contact, reason, site and the order), read
// from the query of a GET, and the rows that pass them, in that order.
#ifndef SERVER_ORGANISER_FILTER_H_
#define SERVER_ORGANISER_FILTER_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "server/campaign_store.h"
#include "server/http_exchange.h"
#include "server/live_result.h"

namespace server {

// The kinds of an entry's status the form offers: a status's words before
// its ':' ("rejected: 9.1 sigma" is "rejected").
constexpr std::array<std::string_view, 7> StatusKinds = {
    "used",      "rejected",       "not seen", "not used", "rejected by the organiser",
    "withdrawn", "not yet reduced"};

// The contacts the form offers, for timings.
constexpr std::array<std::string_view, 4> ContactChoices = {"I", "II", "III", "IV"};

// The orders of the entries: by id; by the site's name; by contact, then
// time; by time; by the residual's size, largest first (none last); by
// status.
constexpr std::array<std::string_view, 6> SortChoices = {"entry", "site",     "contact",
                                                         "time",  "residual", "status"};

// The organiser's choices, each "" for all (Sort "" for by id).
struct OrganiserQuery {
  std::string Status;   // one of StatusKinds
  std::string Contact;  // one of ContactChoices
  std::string Reason;   // words the status or the organiser's reason holds, in any case
  std::string Site;     // words the site's name holds, in any case
  std::string Sort;     // one of SortChoices
};

// The length past which the words of Reason and Site are cut: a search's
// words, no longer than a name.
constexpr std::size_t MaxQueryBytes = 400;

// QueryOfParams: the choices of a request's parameters (status, contact,
// reason, site, sort), each trimmed; a status, contact or order that is
// none of the choices is taken as "" (all, by id).
OrganiserQuery QueryOfParams(const std::vector<HttpField>& params);

// QueryText: the query of the choices made, urlencoded, after a '?' ("" when
// none is made): the address of the page as chosen.
std::string QueryText(const OrganiserQuery& query);

// QueryOfParamsText: the parameters as they came, urlencoded, after a '?'
// ("" for none): QueryText's when they are the choices made and only
// those, in its order.
std::string QueryOfParamsText(const std::vector<HttpField>& params);

// StatusKind: the words of a status before its ':'.
std::string_view StatusKind(std::string_view status);

// SelectedEntries: the entries that pass the choices, in their order.
// Given:    kind; shown, every entry with its verdict (CommittedEntries);
//           reasons, the organiser's reason of each entry of shown.All ("" for
//           none); query.
// Returned: indexes into shown.All.
std::vector<std::size_t> SelectedEntries(CampaignKind kind, const LiveResult& shown,
                                         const std::vector<std::string>& reasons,
                                         const OrganiserQuery& query);

// A registered site with the count of its entries.
struct SiteRow {
  StoredSite Site;
  std::size_t Given = 0;    // entries ever given, in any state
  std::size_t InForce = 0;  // of them, active now
  bool Pending = false;     // awaits the organiser's approval
};

// SelectedSites: the sites whose name holds query.Site, by name when the
// order is "site", else by id.
// Returned: indexes into sites.
std::vector<std::size_t> SelectedSites(const std::vector<SiteRow>& sites,
                                       const OrganiserQuery& query);

}  // namespace server

#endif  // SERVER_ORGANISER_FILTER_H_
