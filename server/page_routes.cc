/*
 * Serves the HTML pages, each handler either reading a site through its key or checking the
 * organiser's session before it acts. A handler then reads or changes data through the desk, calls
 * AfterChange after each change that reaches the desk, and answers with a rendered page, a 303
 * redirect or a message page. A site's pending state and the pending sites are read under the
 * desk's lock, while the organiser's committed data is read through context.Committed outside it.
 * AddPageRoutes wraps every handler in InPageLanguage and captures a pointer to the context, so
 * the context must outlive the routes.
 */
#include "server/page_routes.h"

#include <algorithm>
#include <optional>

#include "server/api_routes.h"
#include "server/content_coding.h"
#include "server/entry_forecast.h"
#include "server/entry_paging.h"
#include "server/html_pages.h"
#include "server/judgement_reasons.h"
#include "server/organiser_page.h"
#include "server/page_catalog.h"
#include "server/page_language.h"
#include "server/request_helpers.h"
#include "server/result_views.h"
#include "server/secret_token.h"
#include "server/site_approval.h"
#include "server/site_forecast.h"
#include "server/site_routes.h"
#include "server/site_session.h"

namespace server {
namespace {

constexpr std::string_view HtmlType = "text/html; charset=utf-8";
constexpr std::string_view SvgType = "image/svg+xml";

using Request = const HttpRequest&;
using Response = HttpResponse&;

void AnswerPage(Response res, HttpStatus status, const std::string& html) {
  Answer(res, status, html, HtmlType);
}

// 303 makes the browser follow with a GET, so reloading the page it lands on does not post the
// form again.
void Redirect(Response res, const std::string& location) {
  res.Status = HttpStatus::SeeOther;
  AddHeader(res, "Location", location);
}

void AnswerMessage(const ServerContext& context, Response res, HttpStatus status,
                   const std::string& heading, const std::string& sentence) {
  AnswerPage(res, status, MessagePage(context.Desk.Campaign, heading, sentence));
}

// The transit texts are picked by the language of the current page locale.
void Home(const ServerContext& context, Response res) {
  AnswerPage(res, HttpStatus::Ok,
             HomePage(context.Desk.Campaign, context.TransitTexts[CurrentPageLocale().Language]));
}

// Created leads to the site's private link, whose handler sets the cookie; Failed gives 500; any
// other outcome shows the form again with 400.
void Register(ServerContext& context, Request req, Response res) {
  const StoredSite given = SiteOfForm(req);
  const ChangeResult result = RegisterSite(context.Desk, given);
  if (result.Outcome == ChangeOutcome::Created) {
    Redirect(res, "/site/" + result.Key);
    return;
  }
  if (result.Outcome == ChangeOutcome::Failed) {
    AnswerMessage(context, res, HttpStatus::ServerError, PageText("message.not-saved"),
                  PageText("message.database-failed"));
    return;
  }
  std::vector<FormInput> inputs = SiteInputs(given);
  // When the problem can be marked beside one of its inputs, the page-wide error is left empty so
  // the problem is not shown twice.
  const bool beside = MarkInput(inputs, result.Problem);
  AnswerPage(res, HttpStatus::BadRequest,
             RegisterPage(context.Desk.Campaign, inputs, beside ? "" : result.Problem.What));
}

// The site of a page's key, or the answer that there is none.
bool FindKeySite(ServerContext& context, const std::string& key, Response res,
                 std::optional<StoredSite>& site) {
  std::string error;
  // A failed read (500) is told apart from a key of no site (404).
  if (!FindSiteOfKey(context.Desk, key, site, error)) {
    AnswerMessage(context, res, HttpStatus::ServerError, PageText("message.not-found"),
                  PageText("message.database-failed"));
    return false;
  }
  if (!site) {
    AnswerMessage(context, res, HttpStatus::NotFound, PageText("message.no-such-site"),
                  PageText("message.link-of-no-site"));
    return false;
  }
  return true;
}

// The verdicts of entries, from the latest result (a verdict of its own for
// one it has not reduced at its latest version).
std::vector<EntryVerdict> VerdictsOf(ServerContext& context,
                                     const std::vector<StoredEntry>& entries) {
  // The shared pointer keeps this result alive for the whole loop, even if LatestResult returns a
  // newer one meanwhile.
  const std::shared_ptr<const LiveResult> result = LatestResult(context);
  std::vector<EntryVerdict> verdicts;
  for (const StoredEntry& entry : entries) {
    // lower_bound needs result->Verdicts sorted by EntryId, ascending.
    const auto at =
        std::lower_bound(result->Verdicts.begin(), result->Verdicts.end(), entry.Id,
                         [](const EntryVerdict& v, std::int64_t id) { return v.EntryId < id; });
    // The index is used in result->All, so All and Verdicts must hold the same entry at the same
    // index.
    const std::size_t index = at - result->Verdicts.begin();
    // A verdict counts only for the revision that was reduced: an entry at revision 3 whose result
    // reduced revision 2 gets a default EntryVerdict.
    const bool current = at != result->Verdicts.end() && at->EntryId == entry.Id &&
                         result->All[index].Revision == entry.Revision;
    verdicts.push_back(current ? *at : EntryVerdict{});
  }
  return verdicts;
}

// The fields of each entry, for EntryForecasts.
std::vector<EntryFields> FieldsOfEntries(const std::vector<StoredEntry>& entries) {
  std::vector<EntryFields> fields;
  for (const StoredEntry& entry : entries) fields.push_back(entry.Fields);
  return fields;
}

// The entry form of a site's page as it is to be shown.
struct SiteForm {
  // 200 for a plain view; 400 or 500 when a refused form is shown again.
  HttpStatus Status = HttpStatus::Ok;
  std::vector<FormInput> Inputs;
  std::string Error;           // of the whole entry, "" for none
  std::int64_t CorrectId = 0;  // the entry the form corrects, 0: a new one
  bool FromEntry = false;      // the inputs are to show that entry's fields
};

// The fields of the site's active entry id, or nothing.
const EntryFields* ActiveFields(const std::vector<StoredEntry>& entries, std::int64_t id) {
  for (const StoredEntry& entry : entries) {
    if (entry.Id == id && entry.State == EntryState::Active) return &entry.Fields;
  }
  return nullptr;
}

// The place section, verdicts and forecasts are built only after the entries are read, because
// each of them depends on the entries.
void ShowSite(ServerContext& context, Request req, Response res, const std::string& key,
              SiteForm form) {
  std::optional<StoredSite> site;
  if (!FindKeySite(context, key, res, site)) return;
  SitePageView view{.Site = *site,
                    .Key = key,
                    .Contacts = SiteForecast(context.Geometry, context.Desk.Transit.Day, *site),
                    .Entries = {},
                    .Verdicts = {},
                    .Inputs = std::move(form.Inputs),
                    .Error = form.Error,
                    .SavedId = ParseId(ParamValue(req, "saved")),
                    .CorrectId = form.CorrectId,
                    .Pending = false,
                    .PlaceSection = ""};
  std::string failure;
  bool read = false;
  {
    // The lock is held only for the pending check, which reads the store directly, and is released
    // before ReadSiteEntries, which is given the whole desk.
    std::lock_guard<std::mutex> lock(context.Desk.Lock);
    read = SiteIsPending(context.Desk.Store, context.Desk.Rules, site->Id, view.Pending, failure);
  }
  // Either failure gives the same 500 message.
  if (!read || !ReadSiteEntries(context.Desk, site->Id, view.Entries, failure)) {
    AnswerMessage(context, res, HttpStatus::ServerError, PageText("message.not-found"),
                  PageText("message.database-failed"));
    return;
  }
  // The stored fields replace the form's inputs. Because view.Entries holds only this site's
  // entries, an entry id of another site gives 404 here.
  if (form.FromEntry) {
    const EntryFields* fields = ActiveFields(view.Entries, form.CorrectId);
    if (fields == nullptr) {
      AnswerMessage(context, res, HttpStatus::NotFound, PageText("message.not-found"),
                    PageText("message.no-entry-to-correct"));
      return;
    }
    view.Inputs = EntryInputs(context.Desk.Campaign.Kind, *fields);
  }
  view.Verdicts = VerdictsOf(context, view.Entries);
  view.PlaceSection = SitePlaceSection(context, *site);
  // FieldsOfEntries keeps the entries' order, so each forecast lines up with its entry.
  view.Forecasts =
      EntryForecasts(context.Desk.Campaign, context.Desk.Transit, FieldsOfEntries(view.Entries));
  AnswerPage(res, form.Status, SitePage(context.Desk.Campaign, view));
}

// The site's page, with the form of a new entry or, for ?correct=ID, the
// form that corrects that entry, its fields filled in.
void SitePageOfKey(ServerContext& context, Request req, Response res, const std::string& key) {
  // The new-entry inputs are read from the query with an empty StoredSite, so a GET can prefill
  // the entry fields but not the site's own fields.
  const CampaignKind kind = context.Desk.Campaign.Kind;
  // A value that is not a positive number parses to 0: ?correct=abc shows the new-entry form.
  const std::int64_t correct = ParseId(ParamValue(req, "correct"));
  ShowSite(context, req, res, key,
           {.Status = HttpStatus::Ok,
            .Inputs = EntryInputs(kind, EntryOfForm(kind, StoredSite{}, req)),
            .Error = "",
            .CorrectId = correct,
            .FromEntry = correct != 0});
}

// The site's private link: its key goes into the cookie, and the page is
// /site, the key out of the address bar.
void EnterSite(ServerContext& context, Request req, Response res) {
  std::optional<StoredSite> site;
  // Matches[1] is the 43-character key from the route pattern. No cookie is set unless that key
  // finds a site.
  if (!FindKeySite(context, req.Matches[1], res, site)) return;
  AddHeader(res, "Set-Cookie", SiteCookieHeader(req.Matches[1]));
  Redirect(res, SiteAddress(req));
}

// /site: the page of the site whose key the cookie keeps.
void SiteOfCookie(ServerContext& context, Request req, Response res) {
  // The request may carry several cookies with this name. The first key that finds a site wins,
  // and a failed lookup is treated like no site, so the next key is tried.
  for (const std::string& key : SiteCookieKeys(req)) {
    std::optional<StoredSite> site;
    std::string error;
    if (FindSiteOfKey(context.Desk, key, site, error) && site) {
      // SitePageOfKey looks the site up again through FindKeySite.
      SitePageOfKey(context, req, res, key);
      return;
    }
  }
  AnswerMessage(context, res, HttpStatus::Unauthorized, PageText("message.your-site"),
                PageText("message.open-site-link"));
}

// Saves the site page's form: a new entry, or with correctId the new
// fields of that entry (its history keeps the old ones).
void SaveEntry(ServerContext& context, Request req, Response res, std::int64_t correctId) {
  // Matches[1] is the site's key; on the correct route the entry id is Matches[2], which the
  // caller parses.
  const std::string key = req.Matches[1];
  std::optional<StoredSite> site;
  if (!FindKeySite(context, key, res, site)) return;
  const CampaignKind kind = context.Desk.Campaign.Kind;
  const EntryFields fields = EntryOfForm(kind, *site, req);
  const ChangeResult result = correctId != 0
                                  ? CorrectEntry(context.Desk, correctId, "", site->Id, fields)
                                  : SubmitEntry(context.Desk, fields, site->Id);
  // AfterChange is called for every outcome, before the answer is chosen.
  AfterChange(context, result);
  // Same, a save that changed nothing, also counts as saved. ?saved= gives the page the entry to
  // mark as saved.
  if (result.Outcome == ChangeOutcome::Created || result.Outcome == ChangeOutcome::Same) {
    Redirect(res, std::string(SitePagePath) + "?saved=" + std::to_string(result.Id));
    return;
  }
  // An entry the site does not have and an entry it may not change get the same 404.
  if (result.Outcome == ChangeOutcome::Missing || result.Outcome == ChangeOutcome::Forbidden) {
    AnswerMessage(context, res, HttpStatus::NotFound, PageText("message.not-corrected"),
                  PageText("message.site-has-no-such-entry"));
    return;
  }
  // The submitted fields are shown again, not the stored ones, because FromEntry is false.
  // CorrectId is kept, so the form still corrects the same entry.
  std::vector<FormInput> inputs = EntryInputs(kind, fields);
  const bool beside = MarkInput(inputs, result.Problem);
  ShowSite(
      context, req, res, key,
      {.Status = result.Outcome == ChangeOutcome::Failed ? HttpStatus::ServerError
                                                         : HttpStatus::BadRequest,
       .Inputs = std::move(inputs),
       .Error = beside ? "" : (result.Problem.What.empty() ? "Not saved." : result.Problem.What),
       .CorrectId = correctId,
       .FromEntry = false});
}

void Withdraw(ServerContext& context, Request req, Response res) {
  const std::string key = req.Matches[1];
  std::optional<StoredSite> site;
  if (!FindKeySite(context, key, res, site)) return;
  // An id too long for int64 parses to 0.
  const ChangeResult result = WithdrawEntry(context.Desk, ParseId(req.Matches[2]), "", site->Id);
  AfterChange(context, result);
  // Only Same leads back to the site page. Failed gives 500, and every other outcome gives 404.
  if (result.Outcome == ChangeOutcome::Same) {
    Redirect(res, std::string(SitePagePath));
  } else if (result.Outcome == ChangeOutcome::Failed) {
    AnswerMessage(context, res, HttpStatus::ServerError, PageText("message.not-withdrawn"),
                  PageText("message.database-failed"));
  } else {
    AnswerMessage(context, res, HttpStatus::NotFound, PageText("message.not-withdrawn"),
                  PageText("message.site-has-no-such-entry"));
  }
}

void AnswerPicture(ServerContext& context, Request req, Response res, const CodedBody& svg) {
  // An empty Plain means no picture has been made yet. The answer is then an HTML message page,
  // not SVG.
  if (svg.Plain.empty()) {
    AnswerMessage(context, res, HttpStatus::NotFound, PageText("message.no-picture"),
                  PageText("message.no-picture-yet"));
    return;
  }
  SetCodedBody(req, res, svg, SvgType);
}

// The member pointer chooses the picture: &ResultViews::MapSvg answers views->MapSvg, so three
// routes share this handler.
void Picture(ServerContext& context, Request req, Response res, const CodedBody ResultViews::*svg) {
  const std::shared_ptr<const ResultViews> views = LatestViews(context.Views);
  AnswerPicture(context, req, res, (*views).*svg);
}

// The history's picture, whose texts are the page's language's.
void AnswerHistory(ServerContext& context, Request req, Response res) {
  const std::shared_ptr<const ResultViews> views = LatestViews(context.Views);
  AnswerPicture(context, req, res, HistorySvgView(*views));
  // Caches must keep a copy for each language, which is why Accept-Language and Cookie are
  // appended. Only an existing Vary field is extended; if there is none, none is added.
  for (HttpField& field : res.Headers) {
    if (field.Name == "Vary") field.Value += ", Accept-Language, Cookie";
  }
}

// GET /result, its first page, or with ?page=N another.
void Result(ServerContext& context, Request req, Response res) {
  const std::shared_ptr<const ResultViews> views = LatestViews(context.Views);
  // Without ?page the first page is answered.
  const CodedBody* body = ResultPageView(*views, 1);
  if (HasParam(req, "page")) {
    const std::optional<std::size_t> number = PageNumber(ParamValue(req, "page"));
    // A value that is not a number gives 400; a number with no page gives 404.
    if (!number) {
      AnswerMessage(context, res, HttpStatus::BadRequest, PageText("message.no-such-page"),
                    PageText("message.page-not-a-number"));
      return;
    }
    body = ResultPageView(*views, *number);
    if (body == nullptr) {
      AnswerMessage(context, res, HttpStatus::NotFound, PageText("message.no-such-page"),
                    PageText("message.no-page-of-number"));
      return;
    }
  }
  res.Status = HttpStatus::Ok;
  SetCodedBody(req, res, *body, HtmlType);
}

// The organiser's session of the request's cookie, and its forms' token.
bool OrganiserSession(ServerContext& context, Request req, std::string& csrf) {
  // Every cookie with the session name is tried, and the first known session supplies the token
  // for its forms.
  for (const std::string& session : CookieValues(req, SessionCookie)) {
    if (SessionCsrf(context.Sessions, session, csrf)) return true;
  }
  return false;
}

// Whether the request is in the organiser's session (csrf its forms'
// token), or the answer that it is not.
bool InSession(ServerContext& context, Request req, Response res, std::string& csrf) {
  if (OrganiserSession(context, req, csrf)) return true;
  AnswerMessage(context, res, HttpStatus::Unauthorized, PageText("message.organiser"),
                PageText("message.open-organiser-link"));
  return false;
}

// The organiser's page as it now is, read from the database as committed,
// with the choices of query and the error of an action refused ("" for
// none).
void ShowOrganiser(ServerContext& context, Response res, HttpStatus status,
                   const OrganiserQuery& query, const std::string& csrf, const std::string& error) {
  // The result first, the entries after it: every version the result
  // reduced is then one the entries hold or an older one.
  const std::shared_ptr<const LiveResult> result = LatestResult(context);
  CampaignSnapshot snapshot;
  OrganiserView view{.Shown = {},
                     .Reasons = {},
                     .Sites = {},
                     .Pending = {},
                     .Query = query,
                     .Csrf = csrf,
                     .Error = error};
  std::string failure;
  // Committed data is read through context.Committed without the desk's lock; only the pending
  // sites, read from the desk's store, take it.
  bool read = ReadCommitted(context.Committed, snapshot, failure) &&
              ReadCommittedSites(context.Committed, view.Sites, failure);
  if (read) {
    std::lock_guard<std::mutex> lock(context.Desk.Lock);
    read = ReadPendingSites(context.Desk.Store, view.Pending, failure);
  }
  // Any of the three reads failing gives one 500 message.
  if (!read) {
    AnswerMessage(context, res, HttpStatus::ServerError, PageText("message.organiser"),
                  PageText("message.database-failed"));
    return;
  }
  view.Shown = CommittedEntries(*result, snapshot);
  for (const StoredEntry& entry : view.Shown.All) {
    // The reasons run parallel to view.Shown.All; an entry without a reason gets "".
    view.Reasons.push_back(LatestReason(snapshot.Reasons, entry.Id, entry.Revision).value_or(""));
  }
  // Rows are marked pending by matching site id, checking each row against each pending site.
  for (SiteRow& row : view.Sites) {
    for (const PendingSite& pending : view.Pending) {
      if (pending.Site.Id == row.Site.Id) row.Pending = true;
    }
  }
  AnswerPage(res, status, OrganiserPage(context.Desk.Campaign, view));
}

void Organiser(ServerContext& context, Request req, Response res) {
  // A matching token opens a session and redirects to /organiser without the token in the address.
  // The cookie is HttpOnly, SameSite=Strict and sent only under /organiser. A token that does not
  // match gives 401.
  if (HasParam(req, "token")) {
    if (!SecretMatches(ParamValue(req, "token"), context.Desk.Campaign.TokenHash)) {
      AnswerMessage(context, res, HttpStatus::Unauthorized, PageText("message.not-organisers-link"),
                    PageText("message.token-not-campaigns"));
      return;
    }
    std::string csrf;
    const std::string session = OpenSession(context.Sessions, csrf);
    AddHeader(res, "Set-Cookie",
              std::string(SessionCookie) + "=" + session +
                  "; Path=/organiser; HttpOnly; SameSite=Strict");
    Redirect(res, "/organiser");
    return;
  }
  std::string csrf;
  if (!InSession(context, req, res, csrf)) return;
  // The form sends its empty choices too: the address becomes the choices
  // made, and only those, in their order.
  const OrganiserQuery query = QueryOfParams(req.Params);
  // The address is made canonical: a query with empty choices is redirected once to the address of
  // the choices made, and the second request matches and is shown.
  if (QueryOfParamsText(req.Params) != QueryText(query)) {
    Redirect(res, "/organiser" + QueryText(query));
    return;
  }
  ShowOrganiser(context, res, HttpStatus::Ok, query, csrf, "");
}

// Whether a form is the organiser's own (its session and its token), or
// the answer that refuses it.
bool OrganiserForm(ServerContext& context, Request req, Response res) {
  std::string csrf;
  // Both the session cookie and the form's csrf field are required. SecretMatches compares the
  // field with the hash of the session's token; if either is missing or wrong, the answer is 403.
  if (OrganiserSession(context, req, csrf) &&
      SecretMatches(ParamValue(req, "csrf"), SecretHash(csrf))) {
    return true;
  }
  AnswerMessage(context, res, HttpStatus::Forbidden, PageText("message.refused"),
                PageText("message.form-not-organisers"));
  return false;
}

// The answer to an action of the organiser's page: the page as it now is,
// with the choices its form carried back: after a change, led to it (303);
// after a refusal, the page itself with why, under the refusal's status.
void AnswerAction(ServerContext& context, Request req, Response res, const ChangeResult& result,
                  const std::string& refused) {
  // BackQuery is the query the form carried back, so the page keeps the filters in use.
  const OrganiserQuery query = BackQuery(req);
  if (result.Outcome == ChangeOutcome::Same) {
    // Back at the row acted on, among many.
    Redirect(res, "/organiser" + QueryText(query) + (refused == "site" ? "#site-row-" : "#entry-") +
                      std::to_string(result.Id));
    return;
  }
  // Missing gives 404, Invalid 400 and Conflict 409; every other outcome, Failed included, gives
  // 500.
  const HttpStatus status = result.Outcome == ChangeOutcome::Missing    ? HttpStatus::NotFound
                            : result.Outcome == ChangeOutcome::Invalid  ? HttpStatus::BadRequest
                            : result.Outcome == ChangeOutcome::Conflict ? HttpStatus::Conflict
                                                                        : HttpStatus::ServerError;
  // A problem's own words (the reason's, the store's) stay as the desk
  // gives them, in English.
  const bool site = refused == "site";
  const std::string why =
      result.Outcome == ChangeOutcome::Missing
          ? (site ? PageText("organiser.no-such-site") : PageText("organiser.no-such-entry"))
      : result.Outcome == ChangeOutcome::Failed ? PageText("organiser.database-failed")
                                                : result.Problem.What;
  // The id is shown as it stood in the address, unparsed.
  const std::initializer_list<TextValue> values = {{"id", std::string(req.Matches[1])},
                                                   {"why", why}};
  std::string csrf;
  // The result is not checked because OrganiserForm has already passed before every call. This
  // call only fetches the token that the redisplayed page's forms carry.
  OrganiserSession(context, req, csrf);
  ShowOrganiser(context, res, status, query, csrf,
                site ? PageText("organiser.not-changed-site", values)
                     : PageText("organiser.not-changed-entry", values));
}

void Approve(ServerContext& context, Request req, Response res) {
  if (!OrganiserForm(context, req, res)) return;
  const ChangeResult result = ApproveSite(context.Desk, ParseId(req.Matches[1]));
  AfterChange(context, result);
  AnswerAction(context, req, res, result, "site");
}

// A Reject or a Restore from the organiser's page, with the reason given
// beside the button.
void Judge(ServerContext& context, Request req, Response res) {
  if (!OrganiserForm(context, req, res)) return;
  std::string reason;
  FieldProblem problem;
  ChangeResult result;
  // An invalid reason never reaches the desk and calls no AfterChange. It becomes an Invalid
  // outcome, and so a 400, with "the reason " put before the problem's words.
  if (!CheckReason(ParamValue(req, "reason"), reason, problem)) {
    result.Outcome = ChangeOutcome::Invalid;
    result.Problem = {"the reason " + problem.What, problem.Field};
  } else {
    // Matches[2] is "reject" or "restore" by the route's pattern, so a false argument means
    // restore.
    result = JudgeEntry(context.Desk, ParseId(req.Matches[1]), req.Matches[2] == "reject", reason);
    AfterChange(context, result);
  }
  AnswerAction(context, req, res, result, "entry");
}

// One entry's history, in the organiser's session.
void OrganiserEntry(ServerContext& context, Request req, Response res) {
  std::string csrf;
  if (!InSession(context, req, res, csrf)) return;
  std::vector<StoredEntry> versions;
  std::vector<EntryReason> reasons;
  std::string error;
  // ParseId gives 0 for an id out of range, which finds no versions and gives 404.
  if (!ReadCommittedHistory(context.Committed, ParseId(req.Matches[1]), versions, reasons, error)) {
    AnswerMessage(context, res, HttpStatus::ServerError, PageText("message.organiser"),
                  PageText("message.database-failed"));
  } else if (versions.empty()) {
    AnswerMessage(context, res, HttpStatus::NotFound, PageText("message.not-found"),
                  PageText("message.no-such-entry"));
  } else {
    AnswerPage(res, HttpStatus::Ok, EntryHistoryPage(context.Desk.Campaign, versions, reasons));
  }
}

void OrganiserExport(ServerContext& context, Request req, Response res) {
  std::string csrf;
  // The export is a GET, so it needs the session but no csrf check.
  if (InSession(context, req, res, csrf)) AnswerExport(context, res);
}

}  // namespace

void AddPageRoutes(std::vector<HttpRoute>& routes, ServerContext& context) {
  // Every handler captures this pointer, not a copy of the context.
  ServerContext* c = &context;
  // 43 characters of letters, digits, "_" and "-". This is Matches[1] on every site route.
  const std::string key = "/site/([A-Za-z0-9_-]{43})";
  const auto get = [&routes](std::string pattern, HttpHandler handle) {
    // InPageLanguage wraps each handler, so PageText and CurrentPageLocale serve the request's
    // language.
    routes.push_back({HttpMethod::Get, std::move(pattern), InPageLanguage(std::move(handle))});
  };
  const auto post = [&routes](std::string pattern, HttpHandler handle) {
    routes.push_back({HttpMethod::Post, std::move(pattern), InPageLanguage(std::move(handle))});
  };
  get("/", [c](Request, Response res) { Home(*c, res); });
  get("/register", [c](Request req, Response res) {
    std::vector<FormInput> inputs = SiteInputs(SiteOfForm(req));
    const std::string preview = RegisterPreviewOf(*c, req, inputs);
    AnswerPage(res, HttpStatus::Ok, RegisterPage(c->Desk.Campaign, inputs, "", preview));
  });
  post("/register", [c](Request req, Response res) { Register(*c, req, res); });
  get(key, [c](Request req, Response res) { EnterSite(*c, req, res); });
  get(std::string(SitePagePath), [c](Request req, Response res) { SiteOfCookie(*c, req, res); });
  post(key + "/entries", [c](Request req, Response res) { SaveEntry(*c, req, res, 0); });
  // At most 18 digits keeps an id within int64: 999,999,999,999,999,999 is less than
  // 9,223,372,036,854,775,807.
  post(key + R"(/entries/(\d{1,18})/correct)",
       [c](Request req, Response res) { SaveEntry(*c, req, res, ParseId(req.Matches[2])); });
  post(key + R"(/entries/(\d{1,18})/withdraw)",
       [c](Request req, Response res) { Withdraw(*c, req, res); });
  get("/result", [c](Request req, Response res) { Result(*c, req, res); });
  get("/result/residuals.svg",
      [c](Request req, Response res) { Picture(*c, req, res, &ResultViews::ResidualsSvg); });
  get("/result/map.svg",
      [c](Request req, Response res) { Picture(*c, req, res, &ResultViews::MapSvg); });
  get("/result/places.svg",
      [c](Request req, Response res) { Picture(*c, req, res, &ResultViews::PlacesSvg); });
  get("/result/history.svg", [c](Request req, Response res) { AnswerHistory(*c, req, res); });
  get("/organiser", [c](Request req, Response res) { Organiser(*c, req, res); });
  post(R"(/organiser/entries/(\d{1,18})/(reject|restore))",
       [c](Request req, Response res) { Judge(*c, req, res); });
  post(R"(/organiser/sites/(\d{1,18})/approve)",
       [c](Request req, Response res) { Approve(*c, req, res); });
  get(R"(/organiser/entries/(\d{1,18}))",
      [c](Request req, Response res) { OrganiserEntry(*c, req, res); });
  get("/organiser/export.csv", [c](Request req, Response res) { OrganiserExport(*c, req, res); });
}

}  // namespace server
