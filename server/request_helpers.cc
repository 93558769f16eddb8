/*
 * Turns parts of a request into values for the routes: the client's address behind a configured
 * proxy, the bearer secret and the organiser check, ids, cookie values, and the site and entry
 * fields of forms.
 */
#include "server/request_helpers.h"

#include <charconv>

#include "server/entry_fields.h"
#include "server/secret_token.h"
#include "toolkit/blank_text.h"

namespace server {

std::string ClientAddress(const HttpRequest& request, const std::string& trustedProxy) {
  // The forwarded header is used only when the request comes straight from the configured proxy.
  if (trustedProxy.empty() || request.RemoteAddress != trustedProxy ||
      !HasHeader(request, "X-Forwarded-For")) {
    return request.RemoteAddress;
  }
  const std::string forwarded = HeaderValue(request, "X-Forwarded-For");
  const std::size_t comma = forwarded.rfind(',');
  const std::string last = std::string(toolkit::TrimBlanks(
      comma == std::string::npos ? std::string_view(forwarded)
                                 : std::string_view(forwarded).substr(comma + 1)));
  return last.empty() ? request.RemoteAddress : last;
}

std::string BearerSecret(const HttpRequest& request) {
  static constexpr std::string_view Bearer = "Bearer ";
  const std::string value = HeaderValue(request, "Authorization");
  // The prefix must match exactly, with one space; any other header gives "".
  return value.starts_with(Bearer)
             ? std::string(toolkit::TrimBlanks(std::string_view(value).substr(Bearer.size())))
             : "";
}

bool IsOrganiser(const HttpRequest& request, const CampaignRecord& campaign) {
  const std::string token = BearerSecret(request);
  // An empty token never counts as a match.
  return !token.empty() && SecretMatches(token, campaign.TokenHash);
}

std::int64_t ParseId(const std::string& text) {
  std::int64_t id = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The whole text must be a positive int64: "12a", "", "-3", "0" and out-of-range values all give
  // 0, which callers read as no id.
  return fault == std::errc() && end == text.data() + text.size() && id > 0 ? id : 0;
}

std::vector<std::string> CookieValues(const HttpRequest& request, std::string_view name) {
  const std::string cookies = HeaderValue(request, "Cookie");
  const std::string start = std::string(name) + "=";
  std::vector<std::string> values;
  // The header is split on ";", each part's leading spaces are stripped, and every cookie with
  // this exact name is kept in order. The "=" in start stops a name that only begins with the
  // wanted one from matching. Values are kept as sent.
  for (std::size_t at = 0; at < cookies.size();) {
    std::size_t end = cookies.find(';', at);
    if (end == std::string::npos) end = cookies.size();
    std::string_view cookie = std::string_view(cookies).substr(at, end - at);
    while (cookie.starts_with(' ')) cookie.remove_prefix(1);
    if (cookie.starts_with(start)) values.emplace_back(cookie.substr(start.size()));
    at = end + 1;
  }
  return values;
}

StoredSite SiteOfForm(const HttpRequest& request) {
  // Id 0 marks a site not yet stored; the texts are kept as the form sent them.
  return {.Id = 0,
          .Observer = ParamValue(request, "observer"),
          .Latitude = ParamValue(request, "latitude"),
          .Longitude = ParamValue(request, "longitude"),
          .Height = ParamValue(request, "height")};
}

EntryFields EntryOfForm(CampaignKind kind, const StoredSite& site, const HttpRequest& request) {
  EntryFields fields;
  fields.Observer = site.Observer;
  fields.Latitude = site.Latitude;
  fields.Longitude = site.Longitude;
  fields.Height = site.Height;
  // The site's fields come from the stored site, never from the form. Only the kind's fields after
  // the first SiteFieldCount are read from the parameters.
  for (const FieldPlace& place : FieldsOf(kind).subspan(SiteFieldCount)) {
    fields.*place.Text = ParamValue(request, place.Name);
  }
  return fields;
}

}  // namespace server
