#include "server/page_routes.h"

#include <algorithm>

#include <httplib.h>

#include "campaign/tables/timing_table.h"
#include "server/campaign_export.h"
#include "server/html_pages.h"
#include "server/secret_token.h"
#include "server/site_forecast.h"

namespace {

constexpr std::string_view HtmlType = "text/html; charset=utf-8";
constexpr std::string_view SvgType = "image/svg+xml";
constexpr int Ok = 200, SeeOther = 303, BadRequest = 400, Unauthorized = 401, Forbidden = 403,
              NotFound = 404, ServerError = 500;

using Request = const httplib::Request&;
using Response = httplib::Response&;

void AnswerPage(Response res, int status, const std::string& html) {
  res.status = status;
  res.set_content(html, std::string(HtmlType));
}

void Redirect(Response res, const std::string& location) {
  res.status = SeeOther;
  res.set_header("Location", location);
}

void AnswerMessage(const ServerContext& context, Response res, int status,
                   const std::string& heading, const std::string& sentence) {
  AnswerPage(res, status, MessagePage(context.Desk.Campaign, heading, sentence));
}

std::string Param(Request req, const std::string& name) {
  return req.has_param(name) ? req.get_param_value(name) : "";
}

// The inputs of a form, their values from the request.
std::vector<FormInput> SiteInputs(Request req) {
  return {
      {"observer", "Name (yours or your team's, with the town)", Param(req, "observer"), "", {}},
      {"latitude", "Latitude, degrees north", Param(req, "latitude"), "", {}},
      {"longitude", "Longitude, degrees east", Param(req, "longitude"), "", {}},
      {"height", "Height, metres (optional)", Param(req, "height"), "", {}}};
}

// The fields of an entry from its site and the site page's form.
EntryFields FormEntry(CampaignKind kind, const StoredSite& site, Request req) {
  const bool timings = kind == CampaignKind::Timings;
  return {.Observer = site.Observer,
          .Latitude = site.Latitude,
          .Longitude = site.Longitude,
          .Height = site.Height,
          .Contact = timings ? Param(req, "contact") : "",
          .Time = Param(req, "time"),
          .Date = Param(req, "date"),
          .Uncertainty = timings ? Param(req, "uncertainty") : "",
          .X = timings ? "" : Param(req, "x"),
          .Y = timings ? "" : Param(req, "y")};
}

// The inputs of the site page's form, showing fields.
std::vector<FormInput> EntryInputs(CampaignKind kind, const EntryFields& fields) {
  if (kind == CampaignKind::Timings) {
    std::vector<std::string> contacts(campaign::ContactNames.begin(), campaign::ContactNames.end());
    return {{"contact", "Contact", fields.Contact, "", contacts},
            {"time", "Time, UT, hh:mm:ss with any decimals", fields.Time, "", {}},
            {"date", "Date, UT, YYYY-MM-DD (optional)", fields.Date, "", {}},
            {"uncertainty", "Uncertainty, seconds (optional)", fields.Uncertainty, "", {}}};
  }
  return {{"time", "Time, UT, hh:mm:ss", fields.Time, "", {}},
          {"x", "x, solar radii, west", fields.X, "", {}},
          {"y", "y, solar radii, north", fields.Y, "", {}},
          {"date", "Date, UT, YYYY-MM-DD (optional)", fields.Date, "", {}}};
}

// Puts a problem beside its input; false when no input is to blame.
bool MarkInput(std::vector<FormInput>& inputs, const FieldProblem& problem) {
  for (FormInput& input : inputs) {
    if (input.Name == problem.Field) {
      input.Error = problem.What;
      return true;
    }
  }
  return false;
}

void Home(const ServerContext& context, Response res) {
  AnswerPage(res, Ok, HomePage(context.Desk.Campaign, context.TransitText));
}

void Register(ServerContext& context, Request req, Response res) {
  StoredSite site{.Id = 0,
                  .Observer = Param(req, "observer"),
                  .Latitude = Param(req, "latitude"),
                  .Longitude = Param(req, "longitude"),
                  .Height = Param(req, "height")};
  const ChangeResult result = RegisterSite(context.Desk, site);
  if (result.Outcome == ChangeOutcome::Created) {
    Redirect(res, "/site/" + result.Key);
    return;
  }
  if (result.Outcome == ChangeOutcome::Failed) {
    AnswerMessage(context, res, ServerError, "Not saved", "The database failed: try again.");
    return;
  }
  std::vector<FormInput> inputs = SiteInputs(req);
  const bool beside = MarkInput(inputs, result.Problem);
  AnswerPage(res, BadRequest,
             RegisterPage(context.Desk.Campaign, inputs, beside ? "" : result.Problem.What));
}

// The site of a page's key, or the answer that there is none.
bool FindKeySite(ServerContext& context, const std::string& key, Response res,
                 std::optional<StoredSite>& site) {
  std::string error;
  bool read = false;
  {
    std::lock_guard<std::mutex> lock(context.Desk.Lock);
    read = FindSiteByKey(context.Desk.Store, SecretHash(key), site, error);
  }
  if (!read) {
    AnswerMessage(context, res, ServerError, "Not found", "The database failed: try again.");
    return false;
  }
  if (!site) {
    AnswerMessage(context, res, NotFound, "No such site",
                  "This link is no site's: check it against the one you were given.");
    return false;
  }
  return true;
}

// The verdicts of entries, from the latest result ("" for one it has not
// reduced yet).
std::vector<EntryVerdict> VerdictsOf(ServerContext& context,
                                     const std::vector<StoredEntry>& entries) {
  const std::shared_ptr<const LiveResult> result = CurrentResult(context.Reducer);
  std::vector<EntryVerdict> verdicts;
  for (const StoredEntry& entry : entries) {
    const auto at =
        std::lower_bound(result->All.begin(), result->All.end(), entry.Id,
                         [](const StoredEntry& e, std::int64_t id) { return e.Id < id; });
    const bool current =
        at != result->All.end() && at->Id == entry.Id && at->Revision == entry.Revision;
    verdicts.push_back(current ? result->Verdicts[at - result->All.begin()] : EntryVerdict{});
  }
  return verdicts;
}

// The entry form of a site's page as it is to be shown.
struct SiteForm {
  int Status = Ok;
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
                    .SavedId = ParseId(Param(req, "saved")),
                    .CorrectId = form.CorrectId};
  std::string failure;
  bool read = false;
  {
    std::lock_guard<std::mutex> lock(context.Desk.Lock);
    read = SiteEntries(context.Desk.Store, site->Id, view.Entries, failure);
  }
  if (!read) {
    AnswerMessage(context, res, ServerError, "Not found", "The database failed: try again.");
    return;
  }
  if (form.FromEntry) {
    const EntryFields* fields = ActiveFields(view.Entries, form.CorrectId);
    if (fields == nullptr) {
      AnswerMessage(context, res, NotFound, "Not found",
                    "This site has no such entry in force to correct.");
      return;
    }
    view.Inputs = EntryInputs(context.Desk.Campaign.Kind, *fields);
  }
  view.Verdicts = VerdictsOf(context, view.Entries);
  AnswerPage(res, form.Status, SitePage(context.Desk.Campaign, view));
}

// The site's page, with the form of a new entry or, for ?correct=ID, the
// form that corrects that entry, its fields filled in.
void SitePageOfKey(ServerContext& context, Request req, Response res) {
  const CampaignKind kind = context.Desk.Campaign.Kind;
  const std::int64_t correct = ParseId(Param(req, "correct"));
  ShowSite(context, req, res, req.matches[1],
           {.Status = Ok,
            .Inputs = EntryInputs(kind, FormEntry(kind, StoredSite{}, req)),
            .Error = "",
            .CorrectId = correct,
            .FromEntry = correct != 0});
}

// Saves the site page's form: a new entry, or with correctId the new
// fields of that entry (its history keeps the old ones).
void SaveEntry(ServerContext& context, Request req, Response res, std::int64_t correctId) {
  const std::string key = req.matches[1];
  std::optional<StoredSite> site;
  if (!FindKeySite(context, key, res, site)) return;
  const CampaignKind kind = context.Desk.Campaign.Kind;
  const EntryFields fields = FormEntry(kind, *site, req);
  const ChangeResult result = correctId != 0
                                  ? CorrectEntry(context.Desk, correctId, "", site->Id, fields)
                                  : SubmitEntry(context.Desk, fields, site->Id);
  AfterChange(context, result);
  if (result.Outcome == ChangeOutcome::Created || result.Outcome == ChangeOutcome::Same) {
    Redirect(res, "/site/" + key + "?saved=" + std::to_string(result.Id));
    return;
  }
  if (result.Outcome == ChangeOutcome::Missing || result.Outcome == ChangeOutcome::Forbidden) {
    AnswerMessage(context, res, NotFound, "Not corrected", "This site has no such entry.");
    return;
  }
  std::vector<FormInput> inputs = EntryInputs(kind, fields);
  const bool beside = MarkInput(inputs, result.Problem);
  ShowSite(
      context, req, res, key,
      {.Status = result.Outcome == ChangeOutcome::Failed ? ServerError : BadRequest,
       .Inputs = std::move(inputs),
       .Error = beside ? "" : (result.Problem.What.empty() ? "Not saved." : result.Problem.What),
       .CorrectId = correctId,
       .FromEntry = false});
}

void Withdraw(ServerContext& context, Request req, Response res) {
  const std::string key = req.matches[1];
  std::optional<StoredSite> site;
  if (!FindKeySite(context, key, res, site)) return;
  const ChangeResult result = WithdrawEntry(context.Desk, ParseId(req.matches[2]), "", site->Id);
  AfterChange(context, result);
  if (result.Outcome == ChangeOutcome::Same) {
    Redirect(res, "/site/" + key);
  } else if (result.Outcome == ChangeOutcome::Failed) {
    AnswerMessage(context, res, ServerError, "Not withdrawn", "The database failed: try again.");
  } else {
    AnswerMessage(context, res, NotFound, "Not withdrawn", "This site has no such entry.");
  }
}

void Picture(ServerContext& context, Response res, const std::string LiveResult::*svg) {
  const std::shared_ptr<const LiveResult> result = CurrentResult(context.Reducer);
  if ((*result).*svg == "") {
    AnswerMessage(context, res, NotFound, "No picture", "There is no picture yet.");
    return;
  }
  res.set_content((*result).*svg, std::string(SvgType));
}

// The organiser's session of the request's cookie, and its forms' token.
bool OrganiserSession(ServerContext& context, Request req, std::string& csrf) {
  const std::string cookies = req.get_header_value("Cookie");
  const std::string name = std::string(SessionCookie) + "=";
  for (std::size_t at = 0; at < cookies.size();) {
    std::size_t end = cookies.find(';', at);
    if (end == std::string::npos) end = cookies.size();
    std::string_view cookie = std::string_view(cookies).substr(at, end - at);
    while (cookie.starts_with(' ')) cookie.remove_prefix(1);
    if (cookie.starts_with(name) &&
        SessionCsrf(context.Sessions, std::string(cookie.substr(name.size())), csrf)) {
      return true;
    }
    at = end + 1;
  }
  return false;
}

void Organiser(ServerContext& context, Request req, Response res) {
  if (req.has_param("token")) {
    if (!SecretMatches(Param(req, "token"), context.Desk.Campaign.TokenHash)) {
      AnswerMessage(context, res, Unauthorized, "Not the organiser's link",
                    "This token is not the campaign's.");
      return;
    }
    std::string csrf;
    const std::string session = OpenSession(context.Sessions, csrf);
    res.set_header("Set-Cookie", std::string(SessionCookie) + "=" + session +
                                     "; Path=/organiser; HttpOnly; SameSite=Strict");
    Redirect(res, "/organiser");
    return;
  }
  std::string csrf;
  if (!OrganiserSession(context, req, csrf)) {
    AnswerMessage(context, res, Unauthorized, "Organiser",
                  "Open the organiser's secret link, /organiser?token=TOKEN, first.");
    return;
  }
  AnswerPage(res, Ok, OrganiserPage(context.Desk.Campaign, *CurrentResult(context.Reducer), csrf));
}

void Judge(ServerContext& context, Request req, Response res) {
  std::string csrf;
  if (!OrganiserSession(context, req, csrf) ||
      !SecretMatches(Param(req, "csrf"), SecretHash(csrf))) {
    AnswerMessage(context, res, Forbidden, "Refused",
                  "This form is not from the organiser's page: open it again and retry.");
    return;
  }
  const ChangeResult result =
      JudgeEntry(context.Desk, ParseId(req.matches[1]), req.matches[2] == "reject");
  AfterChange(context, result);
  if (result.Outcome == ChangeOutcome::Same) {
    Redirect(res, "/organiser");
  } else if (result.Outcome == ChangeOutcome::Missing) {
    AnswerMessage(context, res, NotFound, "Not changed", "There is no such entry.");
  } else {
    AnswerMessage(context, res, result.Outcome == ChangeOutcome::Failed ? ServerError : 409,
                  "Not changed", result.Problem.What);
  }
}

void OrganiserExport(ServerContext& context, Request req, Response res) {
  std::string csrf;
  if (!OrganiserSession(context, req, csrf)) {
    AnswerMessage(context, res, Unauthorized, "Organiser",
                  "Open the organiser's secret link, /organiser?token=TOKEN, first.");
    return;
  }
  res.set_header("Content-Disposition",
                 "attachment; filename=\"" + std::string(ExportFileName) + "\"");
  res.set_content(CurrentResult(context.Reducer)->Export, "text/csv; charset=utf-8");
}

}  // namespace

void AddPageRoutes(httplib::Server& server, ServerContext& context) {
  ServerContext* c = &context;
  const std::string key = "/site/([A-Za-z0-9_-]{43})";
  server.Get("/", [c](Request, Response res) { Home(*c, res); });
  server.Get("/register", [c](Request req, Response res) {
    AnswerPage(res, Ok, RegisterPage(c->Desk.Campaign, SiteInputs(req), ""));
  });
  server.Post("/register", [c](Request req, Response res) { Register(*c, req, res); });
  server.Get(key, [c](Request req, Response res) { SitePageOfKey(*c, req, res); });
  server.Post(key + "/entries", [c](Request req, Response res) { SaveEntry(*c, req, res, 0); });
  server.Post(key + R"(/entries/(\d{1,18})/correct)",
              [c](Request req, Response res) { SaveEntry(*c, req, res, ParseId(req.matches[2])); });
  server.Post(key + R"(/entries/(\d{1,18})/withdraw)",
              [c](Request req, Response res) { Withdraw(*c, req, res); });
  server.Get("/result",
             [c](Request, Response res) { AnswerPage(res, Ok, CurrentResult(c->Reducer)->Page); });
  server.Get("/result/residuals.svg",
             [c](Request, Response res) { Picture(*c, res, &LiveResult::ResidualsSvg); });
  server.Get("/result/map.svg",
             [c](Request, Response res) { Picture(*c, res, &LiveResult::MapSvg); });
  server.Get("/result/places.svg",
             [c](Request, Response res) { Picture(*c, res, &LiveResult::PlacesSvg); });
  server.Get("/organiser", [c](Request req, Response res) { Organiser(*c, req, res); });
  server.Post(R"(/organiser/entries/(\d{1,18})/(reject|restore))",
              [c](Request req, Response res) { Judge(*c, req, res); });
  server.Get("/organiser/export.csv",
             [c](Request req, Response res) { OrganiserExport(*c, req, res); });
}
