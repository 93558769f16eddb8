// A site's page without its key in the address: the private link
// /site/KEY puts the key into an HttpOnly cookie and leads to /site, which
// shows the page of the cookie's site.  So the key is in the address bar,
// the history and a proxy's log only for the first visit of the link.  The
// forms of the page still name the key in their actions, which no address
// bar shows.
#ifndef SERVER_SITE_SESSION_H_
#define SERVER_SITE_SESSION_H_

#include <string>
#include <string_view>
#include <vector>

#include "server/http_exchange.h"

namespace server {

// The cookie's name, and the page it leads to.
constexpr std::string_view SiteCookie = "site";
constexpr std::string_view SitePagePath = "/site";

// How long a browser keeps the cookie: past the transit's day.
constexpr long SiteCookieSeconds = 90L * 24 * 3600;

// SiteCookieHeader: the Set-Cookie value that keeps key: for /site and
// below only, HttpOnly, SameSite=Lax (so that the link opened from an
// e-mail, a navigation from another site, still finds it after the
// redirection), for SiteCookieSeconds.
std::string SiteCookieHeader(std::string_view key);

// SiteCookieKeys: the keys of the request's site cookies (a browser keeps
// one of a name and path); each may be no site's.
std::vector<std::string> SiteCookieKeys(const HttpRequest& request);

// SiteAddress: /site with the request's "saved" and "correct" parameters
// (the receipt, the form of a correction) as its query, each a number.
std::string SiteAddress(const HttpRequest& request);

}  // namespace server

#endif  // SERVER_SITE_SESSION_H_
