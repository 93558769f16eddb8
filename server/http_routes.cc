#include "server/http_routes.h"

#include <charconv>
#include <string>

#include <httplib.h>

#include "server/json_text.h"

namespace {

constexpr std::string_view JsonType = "application/json";

void AnswerJson(httplib::Response& res, int status, const std::string& json) {
  res.status = status;
  res.set_content(json + "\n", std::string(JsonType) + "; charset=utf-8");
}

std::string ProblemJson(const FieldProblem& problem) {
  return "{\"error\": " + JsonString(problem.What) + ", \"field\": " + JsonString(problem.Field) +
         "}";
}

std::string IdJson(std::int64_t id) { return "{\"id\": " + std::to_string(id) + "}"; }

bool IsJson(const httplib::Request& req) {
  const std::string type = req.get_header_value("Content-Type");
  return type == JsonType || type.starts_with(std::string(JsonType) + ";");
}

// The entry's fields from a JSON body, or the answer that refuses it.
bool ReadEntryBody(const CampaignDesk& desk, const httplib::Request& req, httplib::Response& res,
                   EntryFields& fields) {
  if (!IsJson(req)) {
    AnswerJson(res, 415,
               ProblemJson({"the body is not JSON (Content-Type: application/json)", ""}));
    return false;
  }
  std::vector<JsonMember> members;
  JsonError error;
  if (!ReadFlatObject(req.body, members, error)) {
    AnswerJson(res, 400, ProblemJson({error.What, error.Member}));
    return false;
  }
  FieldProblem problem;
  if (!FieldsFromMembers(desk.Campaign.Kind, members, fields, problem)) {
    AnswerJson(res, 400, ProblemJson(problem));
    return false;
  }
  return true;
}

void AnswerChange(httplib::Response& res, const ChangeResult& result) {
  switch (result.Outcome) {
    case ChangeOutcome::Created:
      AnswerJson(
          res, 201,
          "{\"id\": " + std::to_string(result.Id) + ", \"key\": " + JsonString(result.Key) + "}");
      return;
    case ChangeOutcome::Same:
      AnswerJson(res, 200, IdJson(result.Id));
      return;
    case ChangeOutcome::Invalid:
      AnswerJson(res, 400, ProblemJson(result.Problem));
      return;
    case ChangeOutcome::Forbidden:
      AnswerJson(res, 403, ProblemJson({"the key is not this entry's", ""}));
      return;
    case ChangeOutcome::Missing:
      AnswerJson(res, 404, ProblemJson({"no such entry", ""}));
      return;
    case ChangeOutcome::Conflict:
      AnswerJson(res, 409, ProblemJson(result.Problem));
      return;
    case ChangeOutcome::Failed:
      AnswerJson(res, 500, ProblemJson({"the database failed", ""}));
      return;
  }
}

void PostEntry(CampaignDesk& desk, const httplib::Request& req, httplib::Response& res) {
  EntryFields fields;
  if (!ReadEntryBody(desk, req, res, fields)) return;
  AnswerChange(res, SubmitEntry(desk, fields, 0));
}

void GetResult(CampaignDesk& desk, httplib::Response& res) {
  CampaignSnapshot snapshot;
  std::string error;
  {
    std::lock_guard<std::mutex> lock(desk.Lock);
    if (!ReadSnapshot(desk.Store, snapshot, error)) {
      AnswerJson(res, 500, ProblemJson({"the database failed", ""}));
      return;
    }
  }
  std::size_t active = 0;
  for (const StoredEntry& entry : snapshot.Entries) active += entry.State == EntryState::Active;
  AnswerJson(res, 200,
             "{\"entries\": " + std::to_string(active) +
                 ", \"used\": 0, \"rejected\": 0, \"not_seen\": 0, \"au_re\": null,"
                 " \"au_re_error\": null, \"au_km\": null, \"au_km_error\": null,"
                 " \"pi_arcsec\": null, \"pi_arcsec_error\": null, \"revision\": " +
                 std::to_string(snapshot.Revision) +
                 ", \"line\": \"Astronomical unit: undefined\"}");
}

}  // namespace

void AddRoutes(httplib::Server& server, CampaignDesk& desk) {
  server.set_payload_max_length(MaxBodyBytes);
  server.Post("/api/entries", [&desk](const httplib::Request& req, httplib::Response& res) {
    PostEntry(desk, req, res);
  });
  server.Get("/api/result",
             [&desk](const httplib::Request&, httplib::Response& res) { GetResult(desk, res); });
}
