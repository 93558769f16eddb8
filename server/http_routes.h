// The server's answers to HTTP requests: the JSON API and the HTML pages,
// routed by cpp-httplib.
#ifndef SERVER_HTTP_ROUTES_H_
#define SERVER_HTTP_ROUTES_H_

#include <cstddef>

#include "server/entry_submission.h"

namespace httplib {
class Server;
}

// The largest body taken: a form or an entry is a few hundred bytes.
constexpr std::size_t MaxBodyBytes = 64 * 1024;

// AddRoutes: every route of the server, and its limits and headers.
// Given:    server, not yet listening; desk, which outlives it.
// Notes:    No route maps a URL to a file: every answer is made in memory.
void AddRoutes(httplib::Server& server, CampaignDesk& desk);

#endif  // SERVER_HTTP_ROUTES_H_
