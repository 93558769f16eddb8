// The HTML pages' routes: the home page, a site's registration and page
// with its entries, the live result and its pictures, and the organiser's
// pages behind the session the secret link opens.
#ifndef SERVER_PAGE_ROUTES_H_
#define SERVER_PAGE_ROUTES_H_

#include <string_view>
#include <vector>

#include "server/http_adapter.h"
#include "server/server_context.h"

namespace server {

// The organiser's session cookie.
constexpr std::string_view SessionCookie = "organiser";

// AddPageRoutes: every route of a page, added to routes.
void AddPageRoutes(std::vector<HttpRoute>& routes, ServerContext& context);

}  // namespace server

#endif  // SERVER_PAGE_ROUTES_H_
