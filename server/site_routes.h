// The routes of a site's place: its correction by its owner (the site page's
// form, PUT /api/sites/ID with its key) and by the organiser (the
// organiser's page of the site, the API with the token), its history, the
// warnings of its registration, and the new private link the organiser
// issues.
#ifndef SERVER_SITE_ROUTES_H_
#define SERVER_SITE_ROUTES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "server/form_inputs.h"
#include "server/http_adapter.h"
#include "server/server_context.h"

namespace server {

// AddSiteRoutes: the routes of sites' places, added to routes.
void AddSiteRoutes(std::vector<HttpRoute>& routes, ServerContext& context);

// SitePlaceSection: the site page's part of the site's place (its warnings,
// map and history); "" when the database fails to read.
std::string SitePlaceSection(ServerContext& context, const StoredSite& site);

// RegisterPreviewOf: for GET /register with the form's preview button, the
// site on the map and its warnings; a field that does not read marked in
// inputs instead (then ""); "" without the button.
std::string RegisterPreviewOf(ServerContext& context, const HttpRequest& req,
                              std::vector<FormInput>& inputs);

// SiteWarningsJson: the warnings of a registered site as a JSON array of
// strings ("[]" for none, or when the database fails to read).
std::string SiteWarningsJson(ServerContext& context, std::int64_t siteId);

}  // namespace server

#endif  // SERVER_SITE_ROUTES_H_
