/*
 * Serves a site's place over two interfaces. The HTML pages let an owner (known by a key in a
 * cookie or in the URL) and an organiser (known by a session cookie, plus the csrf token on forms)
 * see a site, correct its place and reissue its key. The JSON API under /api/sites/ID takes a
 * bearer key or token instead. Every correction goes through CorrectSite and then AfterChange, and
 * the ChangeResult's outcome picks a redirect, a page with the refused inputs, or a JSON answer.
 * ReadPlaceView gathers the other sites, the history and the warnings that each page and GET
 * needs. AddSiteRoutes wraps only the HTML routes in InPageLanguage.
 */
#include "server/site_routes.h"

#include <optional>

#include "server/api_json.h"
#include "server/api_routes.h"
#include "server/html_pages.h"
#include "server/json_text.h"
#include "server/page_catalog.h"
#include "server/page_language.h"
#include "server/page_routes.h"
#include "server/request_helpers.h"
#include "server/secret_token.h"
#include "server/site_corrections.h"
#include "server/site_place_html.h"
#include "server/site_session.h"
#include "server/site_warnings.h"

namespace server {
namespace {

using Request = const HttpRequest&;
using Response = HttpResponse&;

// The type of every HTML answer here.
constexpr std::string_view HtmlType = "text/html; charset=utf-8";
// The media type that ReadPlaceBody requires of a PUT body, with or without parameters.
constexpr std::string_view JsonType = "application/json";

void AnswerPage(Response res, HttpStatus status, const std::string& html) {
  Answer(res, status, html, HtmlType);
}

// A 303 makes the browser follow a successful POST with a GET of the location, so reloading the
// page does not post the form again.
void Redirect(Response res, const std::string& location) {
  res.Status = HttpStatus::SeeOther;
  AddHeader(res, "Location", location);
}

void AnswerMessage(const ServerContext& context, Response res, HttpStatus status,
                   const std::string& heading, const std::string& sentence) {
  AnswerPage(res, status, MessagePage(context.Desk.Campaign, heading, sentence));
}

// This text is fixed in English, used on the organiser's pages; the owner's failure below takes
// its text from the catalog.
void DatabaseFailed(const ServerContext& context, Response res) {
  AnswerMessage(context, res, HttpStatus::ServerError, "Not done",
                "The database failed: try again.");
}

// The owner's correction not saved: the database failed.
void OwnerDatabaseFailed(const ServerContext& context, Response res) {
  AnswerMessage(context, res, HttpStatus::ServerError, PageText("message.not-saved"),
                PageText("message.database-failed"));
}

// The place of a site as its pages show it, read from the database.
bool ReadPlaceView(ServerContext& context, const StoredSite& site, PlaceView& view) {
  std::vector<StoredSite> sites;
  std::string error;
  view.Site = site;
  if (!ReadAllSites(context.Desk, sites, error) ||
      !ReadSiteHistory(context.Desk, site.Id, view.History, error)) {
    return false;
  }
  view.Others = OtherSites(sites, site.Id);
  view.Warnings = SiteWarnings(context.Geometry, context.Desk.Transit.Day, site, view.Others);
  return true;
}

// The site whose key one of the request's cookies keeps.
std::optional<StoredSite> CookieSite(ServerContext& context, Request req, std::string& key) {
  for (const std::string& candidate : SiteCookieKeys(req)) {
    std::optional<StoredSite> site;
    std::string error;
    if (FindSiteOfKey(context.Desk, candidate, site, error) && site) {
      key = candidate;
      return site;
    }
  }
  return std::nullopt;
}

// GET /site/place: the owner's form of correction.
void OwnerPlacePage(ServerContext& context, Request req, Response res) {
  std::string key;
  const std::optional<StoredSite> site = CookieSite(context, req, key);
  if (!site) {
    AnswerMessage(context, res, HttpStatus::Unauthorized, PageText("message.your-site"),
                  PageText("message.open-site-link"));
    return;
  }
  AnswerPage(res, HttpStatus::Ok,
             PlacePage(context.Desk.Campaign, *site, key, PlaceInputs(*site), ""));
}

// The inputs of a refused correction: the values kept, the fault beside
// its input; what no input is to blame for, in error.
std::vector<FormInput> RefusedInputs(const StoredSite& given, const FieldProblem& problem,
                                     std::string& error) {
  std::vector<FormInput> inputs = PlaceInputs(given);
  error = MarkInput(inputs, problem) ? "" : problem.What;
  return inputs;
}

// POST /site/KEY/place: the owner's correction.
void OwnerCorrects(ServerContext& context, Request req, Response res) {
  const std::string key = req.Matches[1];
  std::optional<StoredSite> site;
  std::string error;
  if (!FindSiteOfKey(context.Desk, key, site, error)) return OwnerDatabaseFailed(context, res);
  if (!site) {
    AnswerMessage(context, res, HttpStatus::NotFound, PageText("message.no-such-site"),
                  PageText("message.link-of-no-site"));
    return;
  }
  const StoredSite given = SiteOfForm(req);
  const ChangeResult result = CorrectSite(context.Desk, site->Id, given, OwnerBy);
  // AfterChange sees every result before the answer is chosen.
  AfterChange(context, result);
  // Same is the success outcome, and the owner is sent back to their site page.
  if (result.Outcome == ChangeOutcome::Same) return Redirect(res, std::string(SitePagePath));
  // Every outcome other than Same and Invalid is answered as a database failure.
  if (result.Outcome != ChangeOutcome::Invalid) return OwnerDatabaseFailed(context, res);
  const std::vector<FormInput> inputs = RefusedInputs(given, result.Problem, error);
  AnswerPage(res, HttpStatus::BadRequest,
             PlacePage(context.Desk.Campaign, *site, key, inputs, error));
}

// The organiser's session of the request's cookie, and its forms' token.
bool OrganiserSession(ServerContext& context, Request req, std::string& csrf) {
  for (const std::string& session : CookieValues(req, SessionCookie)) {
    if (SessionCsrf(context.Sessions, session, csrf)) return true;
  }
  return false;
}

// The organiser's page of a site, with the form's inputs, its error, and
// a link just issued.
void ShowOrganiserSite(ServerContext& context, Response res, HttpStatus status, std::int64_t id,
                       const std::string& csrf, std::optional<std::vector<FormInput>> inputs,
                       const std::string& error, const std::string& newLink) {
  std::optional<StoredSite> site;
  std::string failure;
  if (!FindSiteOfId(context.Desk, id, site, failure)) return DatabaseFailed(context, res);
  if (!site) {
    AnswerMessage(context, res, HttpStatus::NotFound, "No such site", "There is no such site.");
    return;
  }
  OrganiserSiteView view{
      .Place = {}, .Inputs = {}, .Error = error, .Csrf = csrf, .NewLink = newLink};
  if (!ReadPlaceView(context, *site, view.Place)) return DatabaseFailed(context, res);
  view.Inputs = inputs ? *inputs : PlaceInputs(*site);
  AnswerPage(res, status, OrganiserSitePage(context.Desk.Campaign, view));
}

// Viewing needs only the session, not the csrf check, because GET changes nothing.
void OrganiserSite(ServerContext& context, Request req, Response res) {
  std::string csrf;
  if (!OrganiserSession(context, req, csrf)) {
    AnswerMessage(context, res, HttpStatus::Unauthorized, "Organiser",
                  "Open the organiser's secret link, /organiser?token=TOKEN, first.");
    return;
  }
  ShowOrganiserSite(context, res, HttpStatus::Ok, ParseId(req.Matches[1]), csrf, std::nullopt, "",
                    "");
}

// Whether a form is the organiser's own (its session and its token), or
// the answer that refuses it; csrf the session's token.
bool OrganiserForm(ServerContext& context, Request req, Response res, std::string& csrf) {
  if (OrganiserSession(context, req, csrf) &&
      SecretMatches(ParamValue(req, "csrf"), SecretHash(csrf))) {
    return true;
  }
  AnswerMessage(context, res, HttpStatus::Forbidden, "Refused",
                "This form is not from the organiser's page: open it again and retry.");
  return false;
}

// Unlike the owner's route, Missing gets its own 404 here. Invalid shows the organiser's page
// again, with status 400 and the submitted values.
void OrganiserCorrects(ServerContext& context, Request req, Response res) {
  std::string csrf;
  if (!OrganiserForm(context, req, res, csrf)) return;
  const std::int64_t id = ParseId(req.Matches[1]);
  const StoredSite given = SiteOfForm(req);
  const ChangeResult result = CorrectSite(context.Desk, id, given, OrganiserBy);
  AfterChange(context, result);
  if (result.Outcome == ChangeOutcome::Same) {
    return Redirect(res, "/organiser/sites/" + std::to_string(id));
  }
  if (result.Outcome == ChangeOutcome::Missing) {
    AnswerMessage(context, res, HttpStatus::NotFound, "Not corrected", "There is no such site.");
    return;
  }
  if (result.Outcome != ChangeOutcome::Invalid) return DatabaseFailed(context, res);
  std::string error;
  std::vector<FormInput> inputs = RefusedInputs(given, result.Problem, error);
  ShowOrganiserSite(context, res, HttpStatus::BadRequest, id, csrf, std::move(inputs), error, "");
}

// For a reissue, Same signals success and carries the new key. The page then shows the private
// link as /site/KEY, this one time.
void OrganiserReissues(ServerContext& context, Request req, Response res) {
  std::string csrf;
  if (!OrganiserForm(context, req, res, csrf)) return;
  const std::int64_t id = ParseId(req.Matches[1]);
  const ChangeResult result = ReissueSiteKey(context.Desk, id);
  if (result.Outcome == ChangeOutcome::Missing) {
    AnswerMessage(context, res, HttpStatus::NotFound, "No new link", "There is no such site.");
    return;
  }
  if (result.Outcome != ChangeOutcome::Same) return DatabaseFailed(context, res);
  ShowOrganiserSite(context, res, HttpStatus::Ok, id, csrf, std::nullopt, "",
                    "/site/" + result.Key);
}

// --- The API ---

void Unauthorised(Response res, const std::string& what) {
  AddHeader(res, "WWW-Authenticate", "Bearer");
  RefuseJson(res, HttpStatus::Unauthorized, what);
}

// Who asks about site id: the organiser (by its token) or the site's owner
// (by its key); else the answer that refuses the request.
bool SiteCaller(ServerContext& context, Request req, Response res, std::int64_t id,
                std::string_view& by) {
  const std::string secret = BearerSecret(req);
  if (secret.empty()) {
    Unauthorised(res, "give the site's key or the organiser's token: Authorization: Bearer KEY");
    return false;
  }
  if (IsOrganiser(req, context.Desk.Campaign)) {
    by = OrganiserBy;
    return true;
  }
  std::optional<StoredSite> site;
  std::string error;
  if (!FindSiteOfKey(context.Desk, secret, site, error)) {
    RefuseJson(res, HttpStatus::ServerError, "the database failed");
    return false;
  }
  if (!site || site->Id != id) {
    AnswerJson(res, HttpStatus::Forbidden,
               ProblemJson({site ? "the key is not this site's" : "the key is no site's", ""}));
    return false;
  }
  by = OwnerBy;
  return true;
}

// Writes a JSON array of strings, comma-separated, giving "[]" for none.
std::string StringsJson(const std::vector<std::string>& texts) {
  std::string json = "[";
  for (std::size_t i = 0; i < texts.size(); ++i)
    json += (i == 0 ? "" : ", ") + JsonString(texts[i]);
  return json + "]";
}

// Writes one object per version, in the order given. The revision is written as a number and the
// other fields as strings.
std::string HistoryJson(const std::vector<SiteVersion>& versions) {
  std::string json = "[";
  for (std::size_t i = 0; i < versions.size(); ++i) {
    const SiteVersion& v = versions[i];
    json += std::string(i == 0 ? "" : ", ") + "{\"revision\": " + std::to_string(v.Revision) +
            ", \"time\": " + JsonString(v.At) + ", \"by\": " + JsonString(v.By) +
            ", \"latitude\": " + JsonString(v.Latitude) +
            ", \"longitude\": " + JsonString(v.Longitude) +
            ", \"height\": " + JsonString(v.Height) + "}";
  }
  return json + "]";
}

// The site of the route's id, or the answer that there is none.
bool RouteSite(ServerContext& context, Request req, Response res, std::optional<StoredSite>& site) {
  std::string error;
  if (!FindSiteOfId(context.Desk, ParseId(req.Matches[1]), site, error)) {
    RefuseJson(res, HttpStatus::ServerError, "the database failed");
    return false;
  }
  if (!site) RefuseJson(res, HttpStatus::NotFound, "no such site");
  return site.has_value();
}

// GET /api/sites/ID: the site, its warnings and its history.
void GetSite(ServerContext& context, Request req, Response res) {
  std::string_view by;
  std::optional<StoredSite> site;
  if (!SiteCaller(context, req, res, ParseId(req.Matches[1]), by) ||
      !RouteSite(context, req, res, site)) {
    return;
  }
  PlaceView view;
  if (!ReadPlaceView(context, *site, view)) {
    RefuseJson(res, HttpStatus::ServerError, "the database failed");
    return;
  }
  AnswerJson(res, HttpStatus::Ok,
             "{\"id\": " + std::to_string(site->Id) + ", \"observer\": " +
                 JsonString(site->Observer) + ", \"latitude\": " + JsonString(site->Latitude) +
                 ", \"longitude\": " + JsonString(site->Longitude) + ", \"height\": " +
                 JsonString(site->Height) + ", \"warnings\": " + StringsJson(view.Warnings) +
                 ", \"history\": " + HistoryJson(view.History) + "}");
}

// The site's fields from a correction's JSON body, its name the site's
// when the body gives none; or the answer that refuses it.
bool ReadPlaceBody(ServerContext& context, Request req, Response res, const StoredSite& site,
                   StoredSite& given) {
  const std::string type = HeaderValue(req, "Content-Type");
  if (type != JsonType && !type.starts_with(std::string(JsonType) + ";")) {
    RefuseJson(res, HttpStatus::UnsupportedMediaType,
               "the body is not JSON (Content-Type: application/json)");
    return false;
  }
  std::vector<JsonMember> members;
  JsonError error;
  if (!ReadFlatObject(req.Body, members, error)) {
    AnswerJson(res, HttpStatus::BadRequest, ProblemJson({error.What, error.Member}));
    return false;
  }
  // When the body has no observer member, the stored name is appended. SiteFromMembers then always
  // sees a name, and the PUT can change only latitude, longitude and height.
  bool named = false;
  for (const JsonMember& member : members) named = named || member.Name == "observer";
  if (!named) members.push_back({.Name = "observer", .Text = site.Observer, .Number = false});
  FieldProblem problem;
  if (!SiteFromMembers(context.Desk.Campaign.Kind, members, given, problem)) {
    AnswerJson(res, HttpStatus::BadRequest, ProblemJson(problem));
    return false;
  }
  return true;
}

// PUT /api/sites/ID: the site's new latitude, longitude and height.
void PutSite(ServerContext& context, Request req, Response res) {
  std::string_view by;
  std::optional<StoredSite> site;
  StoredSite given;
  if (!SiteCaller(context, req, res, ParseId(req.Matches[1]), by) ||
      !RouteSite(context, req, res, site) || !ReadPlaceBody(context, req, res, *site, given)) {
    return;
  }
  const ChangeResult result = CorrectSite(context.Desk, site->Id, given, by);
  AfterChange(context, result);
  if (result.Outcome == ChangeOutcome::Invalid) {
    AnswerJson(res, HttpStatus::BadRequest, ProblemJson(result.Problem));
  } else if (result.Outcome == ChangeOutcome::Missing) {
    RefuseJson(res, HttpStatus::NotFound, "no such site");
  } else if (result.Outcome != ChangeOutcome::Same) {
    RefuseJson(res, HttpStatus::ServerError, "the database failed");
  } else {
    // The warnings are read again after the change, so they describe the place just saved.
    AnswerJson(res, HttpStatus::Ok,
               "{\"id\": " + std::to_string(site->Id) +
                   ", \"warnings\": " + SiteWarningsJson(context, site->Id) + "}");
  }
}

// POST /api/sites/ID/key: a new private key for the site, the organiser's.
void PostSiteKey(ServerContext& context, Request req, Response res) {
  if (!IsOrganiser(req, context.Desk.Campaign)) {
    Unauthorised(res, "give the organiser's token: Authorization: Bearer TOKEN");
    return;
  }
  const ChangeResult result = ReissueSiteKey(context.Desk, ParseId(req.Matches[1]));
  if (result.Outcome == ChangeOutcome::Missing) {
    RefuseJson(res, HttpStatus::NotFound, "no such site");
  } else if (result.Outcome != ChangeOutcome::Same) {
    RefuseJson(res, HttpStatus::ServerError, "the database failed");
  } else {
    AnswerJson(
        res, HttpStatus::Ok,
        "{\"id\": " + std::to_string(result.Id) + ", \"key\": " + JsonString(result.Key) + "}");
  }
}

}  // namespace

// On a database failure the section is "", so the site page still renders, only without its place.
std::string SitePlaceSection(ServerContext& context, const StoredSite& site) {
  PlaceView view;
  return ReadPlaceView(context, site, view) ? PlaceSectionHtml(view) : "";
}

// Runs only when the preview button's "preview" parameter is present. A site that fails CheckSite
// marks the blamed input and shows no preview.
std::string RegisterPreviewOf(ServerContext& context, const HttpRequest& req,
                              std::vector<FormInput>& inputs) {
  if (!HasParam(req, "preview")) return "";
  StoredSite site = SiteOfForm(req);
  FieldProblem problem;
  if (!CheckSite(context.Desk.Transit, site, problem)) {
    MarkInput(inputs, problem);
    return "";
  }
  PlaceView view;
  std::vector<StoredSite> sites;
  std::string error;
  // A failed read of the stored sites gives no preview and no error.
  if (!ReadAllSites(context.Desk, sites, error)) return "";
  view.Site = site;
  // The previewed site is not stored and has no id, so the others are the stored sites whose name
  // differs from the one typed.
  for (const StoredSite& other : sites) {
    if (other.Observer != site.Observer) view.Others.push_back(other);
  }
  view.Warnings = SiteWarnings(context.Geometry, context.Desk.Transit.Day, site, view.Others);
  return RegisterPreview(view);
}

// Both a failed read and a missing site give "[]", so the PUT answer always holds an array.
std::string SiteWarningsJson(ServerContext& context, std::int64_t siteId) {
  std::optional<StoredSite> site;
  std::string error;
  PlaceView view;
  if (!FindSiteOfId(context.Desk, siteId, site, error) || !site ||
      !ReadPlaceView(context, *site, view)) {
    return "[]";
  }
  return StringsJson(view.Warnings);
}

// Each handler captures a pointer to context, so the context must outlive the routes. Ids are
// limited to 18 digits, which always fits a std::int64_t. Owner keys must be 43 characters of
// letters, digits, '_' and '-'.
void AddSiteRoutes(std::vector<HttpRoute>& routes, ServerContext& context) {
  ServerContext* c = &context;
  const std::string site = R"(/api/sites/(\d{1,18}))";
  const std::string organiserSite = R"(/organiser/sites/(\d{1,18}))";
  routes.push_back(
      {HttpMethod::Get, std::string(SitePagePath) + "/place",
       InPageLanguage([c](Request req, Response res) { OwnerPlacePage(*c, req, res); })});
  routes.push_back(
      {HttpMethod::Post, "/site/([A-Za-z0-9_-]{43})/place",
       InPageLanguage([c](Request req, Response res) { OwnerCorrects(*c, req, res); })});
  routes.push_back({HttpMethod::Get, organiserSite, InPageLanguage([c](Request req, Response res) {
                      OrganiserSite(*c, req, res);
                    })});
  routes.push_back(
      {HttpMethod::Post, organiserSite + "/place",
       InPageLanguage([c](Request req, Response res) { OrganiserCorrects(*c, req, res); })});
  routes.push_back(
      {HttpMethod::Post, organiserSite + "/key",
       InPageLanguage([c](Request req, Response res) { OrganiserReissues(*c, req, res); })});
  // The API routes are not wrapped in InPageLanguage. Their refusal texts are fixed English, while
  // the warnings in their answers are made by SiteWarnings in whatever locale is set.
  routes.push_back(
      {HttpMethod::Get, site, [c](Request req, Response res) { GetSite(*c, req, res); }});
  routes.push_back(
      {HttpMethod::Put, site, [c](Request req, Response res) { PutSite(*c, req, res); }});
  routes.push_back({HttpMethod::Post, site + "/key",
                    [c](Request req, Response res) { PostSiteKey(*c, req, res); }});
}

}  // namespace server
