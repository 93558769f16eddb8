/*
 * Builds the API's JSON answers by joining strings, with texts passed through JsonString and the
 * measured numbers through JsonNumber. EntriesArray writes the opening brace and the array of
 * entries but leaves the object open, so EntriesJson and EntriesPageJson each append their own
 * revision and paging members and then the closing brace.
 */
#include "server/api_json.h"

#include "server/entry_fields.h"
#include "server/json_text.h"

namespace server {
namespace {

// The members of an entry in the JSON of GET /api/entries, its fields as
// given ("" for one not given).
std::string EntryMembers(CampaignKind kind, const EntryFields& f) {
  std::string json;
  for (const FieldPlace& place : FieldsOf(kind)) {
    // Each member begins with a comma because it follows the entry's id; f.*place.Text reads the
    // field that this kind's place points to.
    json += ", " + JsonString(place.Name) + ": " + JsonString(f.*place.Text);
  }
  return json;
}

// {"entries": [...] of the entries first to end, without its closing brace.
std::string EntriesArray(CampaignKind kind, const LiveResult& result, std::size_t first,
                         std::size_t end) {
  std::string json = "{\"entries\": [";
  for (std::size_t i = first; i < end; ++i) {
    // Verdicts is indexed with the same i as All, so it needs a verdict for every entry in the
    // range; first equal to end gives an empty array.
    const StoredEntry& entry = result.All[i];
    if (i > first) json += ", ";
    json += "{\"id\": " + std::to_string(entry.Id) + EntryMembers(kind, entry.Fields) +
            ", \"status\": " + JsonString(result.Verdicts[i].Status) +
            ", \"residual\": " + JsonNumber(result.Verdicts[i].Residual) + "}";
  }
  return json + "]";
}

}  // namespace

std::string ProblemJson(const FieldProblem& problem) {
  return "{\"error\": " + JsonString(problem.What) + ", \"field\": " + JsonString(problem.Field) +
         "}";
}

std::string IdJson(std::int64_t id) { return "{\"id\": " + std::to_string(id) + "}"; }

std::string EntriesJson(CampaignKind kind, const LiveResult& result) {
  // The whole result is the one range from 0 to All.size(); an empty result gives {"entries": [],
  // "revision": N}.
  return EntriesArray(kind, result, 0, result.All.size()) +
         ", \"revision\": " + std::to_string(result.Revision) + "}";
}

std::string EntriesPageJson(CampaignKind kind, const LiveResult& result, const EntryPage& page) {
  // The page's First and End go straight into the loop, so they must lie within All.
  return EntriesArray(kind, result, page.First, page.End) +
         ", \"revision\": " + std::to_string(result.Revision) +
         ", \"page\": " + std::to_string(page.Number) +
         ", \"pages\": " + std::to_string(page.Count) +
         ", \"per_page\": " + std::to_string(EntriesPerPage) + "}";
}

std::string ResultJson(const LiveResult& r, std::int64_t databaseRevision) {
  return "{\"entries\": " + std::to_string(r.Entries) + ", \"used\": " + std::to_string(r.Used) +
         ", \"rejected\": " + std::to_string(r.Rejected) +
         ", \"not_seen\": " + std::to_string(r.NotSeen) + ", \"au_re\": " + JsonNumber(r.AuRe) +
         ", \"au_re_error\": " + JsonNumber(r.AuReError) + ", \"au_km\": " + JsonNumber(r.AuKm) +
         ", \"au_km_error\": " + JsonNumber(r.AuKmError) +
         ", \"pi_arcsec\": " + JsonNumber(r.PiArcsec) +
         ", \"pi_arcsec_error\": " + JsonNumber(r.PiArcsecError) +
         ", \"revision\": " + std::to_string(r.Revision) + ", \"line\": " + JsonString(r.Line) +
         ", \"database_revision\": " + std::to_string(databaseRevision) +
         ", \"pending_sites\": " + std::to_string(r.PendingSites) + "}";
}

}  // namespace server
