/*
 * Registers the /api/ routes and handles each request in the same order: check the body's type and
 * read it as a flat JSON object, check the credential (a site's key, an entry's key or the
 * organiser's token), call the desk's change, pass the outcome to AfterChange, then let
 * AnswerChange turn the ChangeOutcome into a status and a JSON body. Reads of entries, the result
 * and its history come from the latest prepared views rather than the database; the export reads
 * the committed snapshot. Every handler gets the context through a pointer captured when the
 * routes are added.
 */
#include "server/api_routes.h"

#include <optional>

#include "server/api_json.h"
#include "server/campaign_export.h"
#include "server/content_coding.h"
#include "server/entry_forecast.h"
#include "server/entry_paging.h"
#include "server/json_text.h"
#include "server/judgement_reasons.h"
#include "server/request_helpers.h"
#include "server/result_views.h"
#include "server/site_approval.h"
#include "server/site_routes.h"
#include "toolkit/blank_text.h"

namespace server {
namespace {

constexpr std::string_view JsonType = "application/json";
constexpr std::string_view CsvType = "text/csv; charset=utf-8";

bool IsJson(const HttpRequest& req) {
  const std::string type = HeaderValue(req, "Content-Type");
  // The match is exact, letter case included: "application/json; charset=utf-8" passes,
  // "application/jsonp" does not.
  return type == JsonType || type.starts_with(std::string(JsonType) + ";");
}

void Unauthorised(HttpResponse& res, const std::string& what) {
  // The Bearer challenge tells the client which kind of Authorization header each 401 here asks
  // for.
  AddHeader(res, "WWW-Authenticate", "Bearer");
  RefuseJson(res, HttpStatus::Unauthorized, what);
}

// The entry's fields from a JSON body, or the answer that refuses it.
bool ReadEntryBody(const ServerContext& context, const HttpRequest& req, HttpResponse& res,
                   EntryFields& fields) {
  // The type is checked before the body is read, so a non-JSON body gets 415 rather than a parse
  // error's 400.
  if (!IsJson(req)) {
    RefuseJson(res, HttpStatus::UnsupportedMediaType,
               "the body is not JSON (Content-Type: application/json)");
    return false;
  }
  std::vector<JsonMember> members;
  JsonError error;
  if (!ReadFlatObject(req.Body, members, error)) {
    // A parse error names the member it stopped at, which becomes the answer's "field".
    AnswerJson(res, HttpStatus::BadRequest, ProblemJson({error.What, error.Member}));
    return false;
  }
  FieldProblem problem;
  // Which fields are accepted depends on the campaign's kind.
  if (!FieldsFromMembers(context.Desk.Campaign.Kind, members, fields, problem)) {
    AnswerJson(res, HttpStatus::BadRequest, ProblemJson(problem));
    return false;
  }
  return true;
}

// The member of a timing's warning at entry, ", \"warning\": TEXT", or
// nothing when it has none.
std::string WarningMember(const std::string& warning) {
  // The leading comma lets this follow the id or key member; an empty warning adds nothing at all.
  return warning.empty() ? "" : ", \"warning\": " + JsonString(warning);
}

// What a timing saved is said to be against its site's prediction.
std::string EntryWarning(const ServerContext& context, const ChangeResult& result,
                         const EntryFields& fields) {
  // Only a saved or unchanged entry gets a warning; EntryForecasts is given a one-entry list, so
  // front() is the forecast of this entry.
  if (result.Outcome != ChangeOutcome::Created && result.Outcome != ChangeOutcome::Same) return "";
  return EntryForecasts(context.Desk.Campaign, context.Desk.Transit, {fields}).front().Warning;
}

void AnswerChange(HttpResponse& res, const ChangeResult& result, bool withState = false,
                  const std::string& warning = "") {
  // Created gives 201, Same 200, Invalid 400, Forbidden 403, Missing 404, Conflict 409 and Failed
  // 500; with withState, Same reports "rejected" or "active" instead of a warning.
  switch (result.Outcome) {
    case ChangeOutcome::Created:
      AnswerJson(res, HttpStatus::Created,
                 "{\"id\": " + std::to_string(result.Id) + ", \"key\": " + JsonString(result.Key) +
                     WarningMember(warning) + "}");
      return;
    case ChangeOutcome::Same:
      AnswerJson(
          res, HttpStatus::Ok,
          withState
              ? "{\"id\": " + std::to_string(result.Id) + ", \"status\": " +
                    JsonString(result.State == EntryState::Rejected ? "rejected" : "active") + "}"
              : "{\"id\": " + std::to_string(result.Id) + WarningMember(warning) + "}");
      return;
    case ChangeOutcome::Invalid:
      AnswerJson(res, HttpStatus::BadRequest, ProblemJson(result.Problem));
      return;
    case ChangeOutcome::Forbidden:
      // A Forbidden outcome without a problem means the key did not match the entry; one with a
      // problem is passed on as it is.
      if (result.Problem.What.empty()) {
        RefuseJson(res, HttpStatus::Forbidden, "the key is not this entry's");
      } else {
        AnswerJson(res, HttpStatus::Forbidden, ProblemJson(result.Problem));
      }
      return;
    case ChangeOutcome::Missing:
      RefuseJson(res, HttpStatus::NotFound, "no such entry");
      return;
    case ChangeOutcome::Conflict:
      AnswerJson(res, HttpStatus::Conflict, ProblemJson(result.Problem));
      return;
    case ChangeOutcome::Failed:
      RefuseJson(res, HttpStatus::ServerError, "the database failed");
      return;
  }
}

// A new entry, from the site whose key the request carries as Bearer: a
// site registered with POST /api/sites or the form.
void PostEntry(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
  EntryFields fields;
  if (!ReadEntryBody(context, req, res, fields)) return;
  // The body is read before the key here, so a bad body is refused with 415 or 400 even when no
  // key is given.
  const std::string key = BearerSecret(req);
  if (key.empty()) {
    Unauthorised(res,
                 "give your site's key: Authorization: Bearer SITE_KEY (POST /api/sites or the "
                 "form at /register gives one)");
    return;
  }
  std::optional<StoredSite> site;
  std::string error;
  // False means a failed read; a key that matches no site returns true with site empty and is
  // answered with 403, not 401.
  if (!FindSiteOfKey(context.Desk, key, site, error)) {
    RefuseJson(res, HttpStatus::ServerError, "the database failed");
    return;
  }
  if (!site) {
    AnswerJson(res, HttpStatus::Forbidden, ProblemJson({"the key is no site's", ""}));
    return;
  }
  const ChangeResult result = SubmitEntry(context.Desk, fields, site->Id);
  // AfterChange sees every outcome, failed ones included, before the answer is written.
  AfterChange(context, result);
  AnswerChange(res, result, false, EntryWarning(context, result, fields));
}

// The key of a PUT or DELETE, or the answer that refuses the request.
bool EntryKey(const HttpRequest& req, HttpResponse& res, std::string& key) {
  key = BearerSecret(req);
  if (!key.empty()) return true;
  Unauthorised(res, "give the entry's key: Authorization: Bearer KEY");
  return false;
}

void PutEntry(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
  std::string key;
  EntryFields fields;
  // The key is checked first and the condition stops there, so a request without a key gets 401
  // and its body is never read.
  if (!EntryKey(req, res, key) || !ReadEntryBody(context, req, res, fields)) return;
  // Matches[1] is the id's digits; the route allows at most 18 of them, so 999999999999999999,
  // below 9223372036854775807, is the largest id that can arrive.
  const ChangeResult result = CorrectEntry(context.Desk, ParseId(req.Matches[1]), key, 0, fields);
  AfterChange(context, result);
  AnswerChange(res, result, false, EntryWarning(context, result, fields));
}

void DeleteEntry(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
  std::string key;
  if (!EntryKey(req, res, key)) return;
  const ChangeResult result = WithdrawEntry(context.Desk, ParseId(req.Matches[1]), key, 0);
  AfterChange(context, result);
  // With no warning passed, an unchanged entry answers only {"id": N}.
  AnswerChange(res, result);
}

// Whether the request is the organiser's, or the answer that refuses it.
bool OrganiserOnly(const ServerContext& context, const HttpRequest& req, HttpResponse& res) {
  if (IsOrganiser(req, context.Desk.Campaign)) return true;
  Unauthorised(res, "give the organiser's token: Authorization: Bearer TOKEN");
  return false;
}

// The reason of a judgement's body: none for an empty body (of any type),
// else a JSON object of at most a "reason"; or the answer that refuses it.
bool ReadJudgementBody(const HttpRequest& req, HttpResponse& res, std::string& reason) {
  reason.clear();
  // A body of only blanks is accepted with any Content-Type and leaves the reason empty.
  if (toolkit::TrimBlanks(req.Body).empty()) return true;
  if (!IsJson(req)) {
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
  FieldProblem problem;
  if (!ReasonOfMembers(members, reason, problem)) {
    AnswerJson(res, HttpStatus::BadRequest, ProblemJson(problem));
    return false;
  }
  return true;
}

void JudgeByApi(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
  std::string reason;
  if (!OrganiserOnly(context, req, res) || !ReadJudgementBody(req, res, reason)) return;
  const ChangeResult result =
      JudgeEntry(context.Desk, ParseId(req.Matches[1]), req.Matches[2] == "reject", reason);
  AfterChange(context, result);
  // withState makes the answer say whether the entry now stands rejected or active.
  AnswerChange(res, result, true);
}

// A new site from a JSON body of its fields (observer, latitude, longitude,
// optional height), registered as the form registers one.
void PostSite(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
  if (!IsJson(req)) {
    RefuseJson(res, HttpStatus::UnsupportedMediaType,
               "the body is not JSON (Content-Type: application/json)");
    return;
  }
  std::vector<JsonMember> members;
  JsonError error;
  if (!ReadFlatObject(req.Body, members, error)) {
    AnswerJson(res, HttpStatus::BadRequest, ProblemJson({error.What, error.Member}));
    return;
  }
  StoredSite site;
  FieldProblem problem;
  // The site's fields are read by the campaign's kind, as an entry's are.
  if (!SiteFromMembers(context.Desk.Campaign.Kind, members, site, problem)) {
    AnswerJson(res, HttpStatus::BadRequest, ProblemJson(problem));
    return;
  }
  const ChangeResult result = RegisterSite(context.Desk, site);
  if (result.Outcome != ChangeOutcome::Created) {
    // Outcomes other than Created go through the same mapping as entries get.
    AnswerChange(res, result);
    return;
  }
  AnswerJson(
      res, HttpStatus::Created,
      "{\"id\": " + std::to_string(result.Id) + ", \"key\": " + JsonString(result.Key) +
          ", \"status\": " +
          JsonString(context.Desk.Rules.Sites == SiteAdmission::Approved ? "awaiting approval"
                                                                         : "active") +
          ", \"warnings\": " + SiteWarningsJson(context, result.Id) + "}");
}

void ApproveByApi(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
  if (!OrganiserOnly(context, req, res)) return;
  const ChangeResult result = ApproveSite(context.Desk, ParseId(req.Matches[1]));
  AfterChange(context, result);
  // Approval counts as done when the outcome is Same; any outcome but Missing and Same is answered
  // as a database failure.
  if (result.Outcome == ChangeOutcome::Missing) {
    RefuseJson(res, HttpStatus::NotFound, "no such site");
  } else if (result.Outcome != ChangeOutcome::Same) {
    RefuseJson(res, HttpStatus::ServerError, "the database failed");
  } else {
    AnswerJson(res, HttpStatus::Ok,
               "{\"id\": " + std::to_string(result.Id) + ", \"status\": \"approved\"}");
  }
}

void GetExport(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
  if (OrganiserOnly(context, req, res)) AnswerExport(context, res);
}

}  // namespace

void AnswerJson(HttpResponse& res, HttpStatus status, const std::string& json) {
  // A line end follows the JSON, and the type always carries the charset.
  Answer(res, status, json + "\n", std::string(JsonType) + "; charset=utf-8");
}

void RefuseJson(HttpResponse& res, HttpStatus status, const std::string& what) {
  AnswerJson(res, status, ProblemJson({what, ""}));
}

void AnswerExport(ServerContext& context, HttpResponse& res) {
  CampaignSnapshot snapshot;
  std::string error;
  // The export reads the committed snapshot, not the desk's store, so it takes no lock on the
  // desk.
  if (!ReadCommitted(context.Committed, snapshot, error)) {
    RefuseJson(res, HttpStatus::ServerError, "the database failed");
    return;
  }
  // The attachment disposition makes a browser save the CSV under ExportFileName instead of
  // showing it.
  AddHeader(res, "Content-Disposition",
            "attachment; filename=\"" + std::string(ExportFileName) + "\"");
  SetBody(res, CampaignExport(context.Desk.Campaign, snapshot), CsvType);
}

// GET /api/entries: every entry, or with ?page=N one page of them.
void GetEntries(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
  // The shared pointer keeps these views alive while body, which points into them, is used below.
  const std::shared_ptr<const ResultViews> views = LatestViews(context.Views);
  // Without ?page the body is the view of number 0, the one for every entry.
  const CodedBody* body = EntriesJsonView(*views, 0);
  if (HasParam(req, "page")) {
    const std::optional<std::size_t> number = PageNumber(ParamValue(req, "page"));
    if (!number) {
      RefuseJson(res, HttpStatus::BadRequest, "the page is not a number from 1");
      return;
    }
    body = EntriesJsonView(*views, *number);
    // A number that parses but lies past the last page, such as 5 of 3 pages, finds no view and
    // gets 404.
    if (body == nullptr) {
      RefuseJson(res, HttpStatus::NotFound, "there is no such page of entries");
      return;
    }
  }
  SetCodedBody(req, res, *body, std::string(JsonType) + "; charset=utf-8");
}

void AddApiRoutes(std::vector<HttpRoute>& routes, ServerContext& context) {
  using Request = const HttpRequest&;
  using Response = HttpResponse&;
  // The routes keep this pointer, so the context must outlive them.
  ServerContext* c = &context;
  // At most 18 digits keep every id within a signed 64-bit integer.
  const std::string entry = R"(/api/entries/(\d{1,18}))";
  routes.push_back({HttpMethod::Post, "/api/entries",
                    [c](Request req, Response res) { PostEntry(*c, req, res); }});
  routes.push_back(
      {HttpMethod::Put, entry, [c](Request req, Response res) { PutEntry(*c, req, res); }});
  routes.push_back(
      {HttpMethod::Delete, entry, [c](Request req, Response res) { DeleteEntry(*c, req, res); }});
  // The added group becomes Matches[2], read by JudgeByApi.
  routes.push_back({HttpMethod::Post, entry + "/(reject|restore)",
                    [c](Request req, Response res) { JudgeByApi(*c, req, res); }});
  routes.push_back(
      {HttpMethod::Post, "/api/sites", [c](Request req, Response res) { PostSite(*c, req, res); }});
  routes.push_back({HttpMethod::Post, R"(/api/sites/(\d{1,18})/approve)",
                    [c](Request req, Response res) { ApproveByApi(*c, req, res); }});
  routes.push_back({HttpMethod::Get, "/api/entries",
                    [c](Request req, Response res) { GetEntries(*c, req, res); }});
  routes.push_back({HttpMethod::Get, "/api/result", [c](Request, Response res) {
                      // The result's numbers come from the latest result, while the database's
                      // revision is the desk's atomic counter read without the lock, so the two
                      // can differ just after a change.
                      AnswerJson(res, HttpStatus::Ok,
                                 ResultJson(*LatestResult(*c), c->Desk.Revision));
                    }});
  routes.push_back({HttpMethod::Get, "/api/result/history", [c](Request req, Response res) {
                      // The history is served from the latest views, already prepared, rather than
                      // built per request.
                      SetCodedBody(req, res, LatestViews(c->Views)->HistoryJson,
                                   std::string(JsonType) + "; charset=utf-8");
                    }});
  routes.push_back({HttpMethod::Get, "/api/export.csv",
                    [c](Request req, Response res) { GetExport(*c, req, res); }});
}

}  // namespace server
