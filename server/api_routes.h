// The JSON API: entries submitted, corrected, withdrawn, rejected and
// restored, the entries and the result read, and the export.
#ifndef SERVER_API_ROUTES_H_
#define SERVER_API_ROUTES_H_

#include <string>
#include <vector>

#include "server/http_adapter.h"
#include "server/server_context.h"

namespace server {

// AddApiRoutes: the routes under /api/, added to routes.
void AddApiRoutes(std::vector<HttpRoute>& routes, ServerContext& context);

// AnswerJson: an answer of status whose body is json and a line end.
void AnswerJson(HttpResponse& res, HttpStatus status, const std::string& json);

// RefuseJson: an answer of status whose body is {"error": what, "field": ""}.
void RefuseJson(HttpResponse& res, HttpStatus status, const std::string& what);

// AnswerExport: the latest result's export, as a file to save.
void AnswerExport(ServerContext& context, HttpResponse& res);

}  // namespace server

#endif  // SERVER_API_ROUTES_H_
