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

// EntriesJson: {"entries": [...], "revision": N} of a result.
std::string EntriesJson(CampaignKind kind, const LiveResult& result);

// ResultJson: the numbers of a result, as GET /api/result answers them, and
// the database's revision, which the result's reaches shortly after a change.
std::string ResultJson(const LiveResult& result, std::int64_t databaseRevision);

// ProblemJson: {"error": "TEXT", "field": "NAME"}.
std::string ProblemJson(const FieldProblem& problem);

}  // namespace server

#endif  // SERVER_API_ROUTES_H_
