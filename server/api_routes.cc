#include "server/api_routes.h"

#include <httplib.h>

#include "server/api_json.h"
#include "server/campaign_export.h"
#include "server/json_text.h"
#include "server/result_views.h"

namespace server {

namespace {

constexpr std::string_view JsonType = "application/json";
constexpr int Ok = 200, Created = 201, BadRequest = 400, Unauthorized = 401, Forbidden = 403,
              NotFound = 404, Conflict = 409, UnsupportedMediaType = 415, ServerError = 500;

void AnswerJson(httplib::Response& res, int status, const std::string& json) {
  res.status = status;
  res.set_content(json + "\n", std::string(JsonType) + "; charset=utf-8");
}

bool IsJson(const httplib::Request& req) {
  const std::string type = req.get_header_value("Content-Type");
  return type == JsonType || type.starts_with(std::string(JsonType) + ";");
}

void Refuse(httplib::Response& res, int status, const std::string& what) {
  AnswerJson(res, status, ProblemJson({what, ""}));
}

void Unauthorised(httplib::Response& res, const std::string& what) {
  res.set_header("WWW-Authenticate", "Bearer");
  Refuse(res, Unauthorized, what);
}

// The entry's fields from a JSON body, or the answer that refuses it.
bool ReadEntryBody(const ServerContext& context, const httplib::Request& req,
                   httplib::Response& res, EntryFields& fields) {
  if (!IsJson(req)) {
    Refuse(res, UnsupportedMediaType, "the body is not JSON (Content-Type: application/json)");
    return false;
  }
  std::vector<JsonMember> members;
  JsonError error;
  if (!ReadFlatObject(req.body, members, error)) {
    AnswerJson(res, BadRequest, ProblemJson({error.What, error.Member}));
    return false;
  }
  FieldProblem problem;
  if (!FieldsFromMembers(context.Desk.Campaign.Kind, members, fields, problem)) {
    AnswerJson(res, BadRequest, ProblemJson(problem));
    return false;
  }
  return true;
}

void AnswerChange(httplib::Response& res, const ChangeResult& result, bool withState = false) {
  switch (result.Outcome) {
    case ChangeOutcome::Created:
      AnswerJson(
          res, Created,
          "{\"id\": " + std::to_string(result.Id) + ", \"key\": " + JsonString(result.Key) + "}");
      return;
    case ChangeOutcome::Same:
      AnswerJson(
          res, Ok,
          withState
              ? "{\"id\": " + std::to_string(result.Id) + ", \"status\": " +
                    JsonString(result.State == EntryState::Rejected ? "rejected" : "active") + "}"
              : IdJson(result.Id));
      return;
    case ChangeOutcome::Invalid:
      AnswerJson(res, BadRequest, ProblemJson(result.Problem));
      return;
    case ChangeOutcome::Forbidden:
      Refuse(res, Forbidden, "the key is not this entry's");
      return;
    case ChangeOutcome::Missing:
      Refuse(res, NotFound, "no such entry");
      return;
    case ChangeOutcome::Conflict:
      AnswerJson(res, Conflict, ProblemJson(result.Problem));
      return;
    case ChangeOutcome::Failed:
      Refuse(res, ServerError, "the database failed");
      return;
  }
}

void PostEntry(ServerContext& context, const httplib::Request& req, httplib::Response& res) {
  EntryFields fields;
  if (!ReadEntryBody(context, req, res, fields)) return;
  const ChangeResult result = SubmitEntry(context.Desk, fields, 0);
  AfterChange(context, result);
  AnswerChange(res, result);
}

// The key of a PUT or DELETE, or the answer that refuses the request.
bool EntryKey(const httplib::Request& req, httplib::Response& res, std::string& key) {
  key = BearerSecret(req);
  if (!key.empty()) return true;
  Unauthorised(res, "give the entry's key: Authorization: Bearer KEY");
  return false;
}

void PutEntry(ServerContext& context, const httplib::Request& req, httplib::Response& res) {
  std::string key;
  EntryFields fields;
  if (!EntryKey(req, res, key) || !ReadEntryBody(context, req, res, fields)) return;
  const ChangeResult result = CorrectEntry(context.Desk, ParseId(req.matches[1]), key, 0, fields);
  AfterChange(context, result);
  AnswerChange(res, result);
}

void DeleteEntry(ServerContext& context, const httplib::Request& req, httplib::Response& res) {
  std::string key;
  if (!EntryKey(req, res, key)) return;
  const ChangeResult result = WithdrawEntry(context.Desk, ParseId(req.matches[1]), key, 0);
  AfterChange(context, result);
  AnswerChange(res, result);
}

void JudgeByApi(ServerContext& context, const httplib::Request& req, httplib::Response& res) {
  if (!IsOrganiser(context, req)) {
    Unauthorised(res, "give the organiser's token: Authorization: Bearer TOKEN");
    return;
  }
  const ChangeResult result =
      JudgeEntry(context.Desk, ParseId(req.matches[1]), req.matches[2] == "reject");
  AfterChange(context, result);
  AnswerChange(res, result, true);
}

void GetExport(ServerContext& context, const httplib::Request& req, httplib::Response& res) {
  if (!IsOrganiser(context, req)) {
    Unauthorised(res, "give the organiser's token: Authorization: Bearer TOKEN");
    return;
  }
  res.set_header("Content-Disposition",
                 "attachment; filename=\"" + std::string(ExportFileName) + "\"");
  res.set_content(CurrentResult(context.Reducer)->Export, "text/csv; charset=utf-8");
}

}  // namespace

void AddApiRoutes(httplib::Server& server, ServerContext& context) {
  using Request = const httplib::Request&;
  using Response = httplib::Response&;
  ServerContext* c = &context;
  server.Post("/api/entries", [c](Request req, Response res) { PostEntry(*c, req, res); });
  server.Put(R"(/api/entries/(\d{1,18}))",
             [c](Request req, Response res) { PutEntry(*c, req, res); });
  server.Delete(R"(/api/entries/(\d{1,18}))",
                [c](Request req, Response res) { DeleteEntry(*c, req, res); });
  server.Post(R"(/api/entries/(\d{1,18})/(reject|restore))",
              [c](Request req, Response res) { JudgeByApi(*c, req, res); });
  server.Get("/api/entries", [c](Request, Response res) {
    AnswerJson(res, Ok,
               ViewsOf(c->Views, c->Desk.Campaign, CurrentResult(c->Reducer))->EntriesJson);
  });
  server.Get("/api/result", [c](Request, Response res) {
    AnswerJson(res, Ok, ResultJson(*CurrentResult(c->Reducer), c->Desk.Revision));
  });
  server.Get("/api/export.csv", [c](Request req, Response res) { GetExport(*c, req, res); });
}

}  // namespace server
