/*
 * Checks an organiser's reason, from a form field or a JSON body. WriteReason stores it in a
 * reasons table keyed by entry and revision, and ReadReasons reads the table back sorted, for
 * lookups by binary search. The table is created by WriteReason at the first reason. ReadReasons
 * first checks the schema, so a database without the table reads as having no reasons. WriteReason
 * and ReadReasons run in a transaction already under way.
 */
#include "server/judgement_reasons.h"

#include <algorithm>

#include <sqlite3.h>

#include "campaign/tables/table_fields.h"
#include "server/store_statement.h"
#include "toolkit/blank_text.h"
#include "toolkit/csv_reader.h"
#include "toolkit/shown_text.h"

namespace server {

namespace {

constexpr std::string_view ReasonField = "reason";

// One row per version that a judgement with a reason made; a database made
// before reasons were kept gets the table at its first one.
constexpr std::string_view ReasonTable =
    "CREATE TABLE IF NOT EXISTS reasons ("
    " entry INTEGER NOT NULL REFERENCES entries (id), revision INTEGER NOT NULL,"
    " reason TEXT NOT NULL, PRIMARY KEY (entry, revision))";

std::size_t CharacterCount(std::string_view text) {
  // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so "é" (C3 A9) counts 1. The
  // text is checked as UTF-8 before this is used.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

bool HasReasonTable(CampaignStore& store, bool& kept, std::string& error) {
  Statement query;
  if (!Prepare(store,
               "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'reasons'",
               query, error)) {
    return false;
  }
  // count(*) always yields one row, so anything but SQLITE_ROW is a failure.
  if (sqlite3_step(query.Handle) != SQLITE_ROW) {
    error = StoreFailure(store, "read the reasons");
    return false;
  }
  kept = sqlite3_column_int64(query.Handle, 0) != 0;
  return true;
}

}  // namespace

bool CheckReason(std::string_view text, std::string& reason, FieldProblem& problem) {
  const std::string_view trimmed = toolkit::TrimBlanks(text);
  const std::string field(ReasonField);
  if (!toolkit::ValidUtf8(trimmed)) {
    problem = {"is not UTF-8 text", field};
    return false;
  }
  if (CharacterCount(trimmed) > MaxReasonCharacters) {
    problem = {"\"" + toolkit::ShownUtf8Excerpt(trimmed) + "\" is longer than " +
                   std::to_string(MaxReasonCharacters) + " characters",
               field};
    return false;
  }
  // One line: the export writes it on a line of its own.
  if (!trimmed.empty() && !campaign::NameProblem(trimmed).empty()) {
    problem = {"\"" + toolkit::ShownUtf8Excerpt(trimmed) + "\" " +
                   std::string(campaign::NameProblem(trimmed)),
               field};
    return false;
  }
  reason = std::string(trimmed);
  return true;
}

bool ReasonOfMembers(const std::vector<JsonMember>& members, std::string& reason,
                     FieldProblem& problem) {
  reason.clear();
  for (const JsonMember& member : members) {
    // Any other member refuses the whole body. ReadFlatObject has already refused a second
    // "reason", so at most one is checked.
    if (member.Name != ReasonField) {
      problem = {"is not a member of a judgement: give only \"reason\"", member.Name};
      return false;
    }
    if (!CheckReason(member.Text, reason, problem)) return false;
  }
  return true;
}

bool WriteReason(CampaignStore& store, std::int64_t entry, std::string_view reason,
                 std::string& error) {
  char* message = nullptr;
  // CREATE TABLE IF NOT EXISTS runs on each write and does nothing once the table is there.
  if (sqlite3_exec(store.Db, std::string(ReasonTable).c_str(), nullptr, nullptr, &message) !=
      SQLITE_OK) {
    error = store.Path + ": write the reason: " + (message != nullptr ? message : "out of memory");
    sqlite3_free(message);
    return false;
  }
  Statement insert;
  if (!Prepare(store,
               "INSERT INTO reasons (entry, revision, reason)"
               " SELECT id, latest, ?2 FROM entries WHERE id = ?1",
               insert, error)) {
    return false;
  }
  if (sqlite3_bind_int64(insert.Handle, 1, entry) != SQLITE_OK ||
      sqlite3_bind_text(insert.Handle, 2, reason.data(), static_cast<int>(reason.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK ||
      sqlite3_step(insert.Handle) != SQLITE_DONE) {
    error = StoreFailure(store, "write the reason");
    return false;
  }
  return true;
}

bool ReadReasons(CampaignStore& store, std::vector<EntryReason>& reasons, std::string& error) {
  reasons.clear();
  bool kept = false;
  if (!HasReasonTable(store, kept, error)) return false;
  // No table yet: success with no reasons, and the table is not created.
  if (!kept) return true;
  Statement read;
  if (!Prepare(store, "SELECT entry, revision, reason FROM reasons ORDER BY entry, revision", read,
               error)) {
    return false;
  }
  for (;;) {
    const int step = sqlite3_step(read.Handle);
    if (step == SQLITE_DONE) return true;
    if (step != SQLITE_ROW) {
      error = StoreFailure(store, "read the reasons");
      return false;
    }
    reasons.push_back({.Entry = sqlite3_column_int64(read.Handle, 0),
                       .Revision = sqlite3_column_int64(read.Handle, 1),
                       .Text = ColumnText(read, 2)});
  }
}

std::optional<std::string> LatestReason(const std::vector<EntryReason>& reasons, std::int64_t entry,
                                        std::int64_t revision) {
  const auto at =
      std::lower_bound(reasons.begin(), reasons.end(), std::pair(entry, revision),
                       [](const EntryReason& r, std::pair<std::int64_t, std::int64_t> k) {
                         return std::pair(r.Entry, r.Revision) < k;
                       });
  // lower_bound gives the first reason at or after the key, so an exact match must be confirmed.
  // Searching for entry 3 at revision 1 may land on (3, 2), which gives nothing.
  if (at == reasons.end() || at->Entry != entry || at->Revision != revision) return std::nullopt;
  return at->Text;
}

}  // namespace server
