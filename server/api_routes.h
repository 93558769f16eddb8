// The JSON API: entries submitted, corrected, withdrawn, rejected and
// restored, the entries and the result read, and the export.
#ifndef SERVER_API_ROUTES_H_
#define SERVER_API_ROUTES_H_

#include <string>

#include "server/http_routes.h"
#include "server/live_result.h"

namespace server {

// AddApiRoutes: the routes under /api/.
void AddApiRoutes(httplib::Server& server, ServerContext& context);

}  // namespace server

#endif  // SERVER_API_ROUTES_H_
