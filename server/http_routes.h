// The server's answers to HTTP requests, routed by cpp-httplib: the JSON
// API (api_routes) and the HTML pages (page_routes), behind the checks
// every request passes here: the rate limit of submissions, the origin of
// a browser's submission, and the security headers.
#ifndef SERVER_HTTP_ROUTES_H_
#define SERVER_HTTP_ROUTES_H_

#include <cstddef>
#include <string>

#include "almanac/site_contacts.h"
#include "server/entry_submission.h"
#include "server/live_result.h"
#include "server/organiser_session.h"
#include "server/rate_limit.h"
#include "server/result_views.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace server {

// The largest body taken: a form or an entry is a few hundred bytes.
constexpr std::size_t MaxBodyBytes = 64 * 1024;

// Everything the handlers share.
struct ServerContext {
  CampaignDesk Desk;
  LiveReducer Reducer;
  ResultViewCache Views;  // of the reducer's latest result
  RateLimit Limit;
  OrganiserSessions Sessions;
  std::string TrustedProxy;  // "" for none
  ContactGeometry Geometry;  // of the campaign's transit, for each site's contacts
  std::string TransitText;   // the transit in a sentence, for the home page
};

// AddRoutes: every route of the server, and its limits and headers.
// Given:    server, not yet listening; context, which outlives it.
// Notes:    No route maps a URL to a file: every answer is made in memory.
void AddRoutes(httplib::Server& server, ServerContext& context);

// The pieces the routes share.

// BearerSecret: the secret of an "Authorization: Bearer SECRET" header, or
// "" when there is none.
std::string BearerSecret(const httplib::Request& req);

// IsOrganiser: whether the request carries the organiser's token as Bearer.
bool IsOrganiser(const ServerContext& context, const httplib::Request& req);

// AfterChange: wakes the reducer when result says a change was committed.
void AfterChange(ServerContext& context, const ChangeResult& result);

// ParseId: the whole number of a route's match, or 0 when it is none.
std::int64_t ParseId(const std::string& text);

}  // namespace server

#endif  // SERVER_HTTP_ROUTES_H_
