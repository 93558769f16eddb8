// The JSON of the API's answers, made from the records: an entry's
// problem, the entries of a result with their verdicts, and the result's
// numbers.
#ifndef SERVER_API_JSON_H_
#define SERVER_API_JSON_H_

#include <cstdint>
#include <string>

#include "server/campaign_store.h"
#include "server/entry_fields.h"
#include "server/entry_paging.h"
#include "server/live_result.h"

namespace server {

// ProblemJson: {"error": "TEXT", "field": "NAME"}.
std::string ProblemJson(const FieldProblem& problem);

// IdJson: {"id": N}.
std::string IdJson(std::int64_t id);

// EntriesJson: {"entries": [...], "revision": N} of a result: each entry's
// id, its fields as given ("" for one not given), its status and residual.
std::string EntriesJson(CampaignKind kind, const LiveResult& result);

// EntriesPageJson: {"entries": [...], "revision": N, "page": P, "pages": C,
// "per_page": EntriesPerPage}: the entries of one page, as EntriesJson
// gives each.
std::string EntriesPageJson(CampaignKind kind, const LiveResult& result, const EntryPage& page);

// ResultJson: the numbers of a result, as GET /api/result answers them, the
// database's revision, which the result's reaches shortly after a change,
// and the sites that await approval ("pending_sites").
std::string ResultJson(const LiveResult& result, std::int64_t databaseRevision);

}  // namespace server

#endif  // SERVER_API_JSON_H_
