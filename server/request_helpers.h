// What the routes read from a request: the client's address, a bearer
// secret, an id of a path, the fields of a form and the cookies.
#ifndef SERVER_REQUEST_HELPERS_H_
#define SERVER_REQUEST_HELPERS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/campaign_store.h"
#include "server/http_exchange.h"

namespace server {

// ClientAddress: the client's address: the peer's, or behind the trusted
// proxy (trustedProxy, "" for none) the last address of X-Forwarded-For,
// the one the proxy itself added (the peer's when that is blank).
std::string ClientAddress(const HttpRequest& request, const std::string& trustedProxy);

// BearerSecret: the secret of an "Authorization: Bearer SECRET" header,
// its blanks trimmed, or "" when there is none.
std::string BearerSecret(const HttpRequest& request);

// IsOrganiser: whether the request carries the campaign's token as Bearer.
bool IsOrganiser(const HttpRequest& request, const CampaignRecord& campaign);

// ParseId: the whole number of a route's match, or 0 when it is none (not
// all digits, not above 0, or past an int64).
std::int64_t ParseId(const std::string& text);

// CookieValues: the values of the cookies of that name in the Cookie
// header, in order.
std::vector<std::string> CookieValues(const HttpRequest& request, std::string_view name);

// SiteOfForm: the fields of a site in the registration form (observer,
// latitude, longitude, height; "" for one not given), its id 0.
StoredSite SiteOfForm(const HttpRequest& request);

// EntryOfForm: the fields of an entry from its site and the site page's
// form: for timings contact, time, date and uncertainty, for positions
// time, x, y and date.
EntryFields EntryOfForm(CampaignKind kind, const StoredSite& site, const HttpRequest& request);

}  // namespace server

#endif  // SERVER_REQUEST_HELPERS_H_
