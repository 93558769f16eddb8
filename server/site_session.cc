/*
 * Keeps a site's private key out of the address bar: SiteCookieHeader builds the Set-Cookie value
 * that stores the key, SiteCookieKeys reads it back from later requests, and SiteAddress builds
 * the /site address to redirect to. SiteAddress carries along only the parameters named in
 * KeptParameters.
 */
#include "server/site_session.h"

#include "server/request_helpers.h"

namespace server {
namespace {

// The parameters of the page that go on from the link to the page.
constexpr std::string_view KeptParameters[] = {"saved", "correct"};

// Empty text is not all digits, so a parameter given with no value is dropped.
bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string SiteCookieHeader(std::string_view key) {
  return std::string(SiteCookie) + "=" + std::string(key) + "; Path=" + std::string(SitePagePath) +
         "; Max-Age=" + std::to_string(SiteCookieSeconds) + "; HttpOnly; SameSite=Lax";
}

std::vector<std::string> SiteCookieKeys(const HttpRequest& request) {
  return CookieValues(request, SiteCookie);
}

// Each kept parameter goes on only when present and purely numeric, so ?saved=12&correct=x gives
// /site?saved=12. Any other text in the request never reaches the address.
std::string SiteAddress(const HttpRequest& request) {
  std::string address(SitePagePath);
  char separator = '?';
  for (const std::string_view name : KeptParameters) {
    const std::string value = ParamValue(request, name);
    if (!HasParam(request, name) || !AllDigits(value)) continue;
    // The first kept parameter opens the query with '?' and each one after it follows '&'.
    address += separator + std::string(name) + "=" + value;
    separator = '&';
  }
  return address;
}

}  // namespace server
