// The router: every route of the server, the JSON API (api_routes) and
// the HTML pages (page_routes), behind the checks every request passes
// here: the rate limit of submissions, the origin of a browser's
// submission, and the security headers.
#ifndef SERVER_HTTP_ROUTES_H_
#define SERVER_HTTP_ROUTES_H_

#include <cstddef>

#include "server/http_adapter.h"
#include "server/server_context.h"

namespace server {

// The largest body taken: a form or an entry is a few hundred bytes.
constexpr std::size_t MaxBodyBytes = 64 * 1024;  // a whole number of KiB

// ServerService: every route of the server, and its limits and headers.
// Given:    context, which outlives the service.
// Notes:    No route maps a URL to a file: every answer is made in memory.
HttpService ServerService(ServerContext& context);

}  // namespace server

#endif  // SERVER_HTTP_ROUTES_H_
