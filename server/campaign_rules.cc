/*
 * Stores and reads the campaign's rules in tables created beside the campaign schema. WriteRules
 * creates the rules and approvals tables and writes the single rules row in one transaction.
 * ReadRules falls back to the defaults when the table or its row is absent, using HasRuleTables to
 * look for the table in sqlite_schema. CountSitePositions counts a site's active entries over a
 * half-open range of slots.
 */
#include "server/campaign_rules.h"

#include <string_view>

#include <sqlite3.h>

#include "server/store_statement.h"

namespace server {

namespace {

// The rules, one row; the approvals, one row per site approved with the
// revision that approved it.
constexpr std::string_view RuleTables =
    "CREATE TABLE rules ("
    " id INTEGER PRIMARY KEY CHECK (id = 1),"
    " sites TEXT NOT NULL CHECK (sites IN ('open', 'approved')),"
    " positions_per_minute INTEGER NOT NULL CHECK (positions_per_minute >= 1));"
    "CREATE TABLE approvals ("
    " site INTEGER PRIMARY KEY REFERENCES sites (id), revision INTEGER NOT NULL);";

}  // namespace

// Counts the rows of sqlite_schema that name a table 'rules'; kept is true when there is one. The
// approvals table is not looked for, since WriteRules creates both together.
bool HasRuleTables(CampaignStore& store, bool& kept, std::string& error) {
  Statement query;
  if (!Prepare(store, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'rules'",
               query, error)) {
    return false;
  }
  if (sqlite3_step(query.Handle) != SQLITE_ROW) {
    error = StoreFailure(store, "read the rules");
    return false;
  }
  kept = sqlite3_column_int64(query.Handle, 0) != 0;
  return true;
}

bool WriteRules(CampaignStore& store, const CampaignRules& rules, std::string& error) {
  char* message = nullptr;
  // BEGIN IMMEDIATE and both CREATE TABLEs run as one exec, so the tables and the row inserted
  // below commit together or not at all. If any part fails, the ROLLBACK undoes whatever of it
  // ran.
  if (sqlite3_exec(store.Db, ("BEGIN IMMEDIATE;" + std::string(RuleTables)).c_str(), nullptr,
                   nullptr, &message) != SQLITE_OK) {
    error = store.Path + ": write the rules: " + (message != nullptr ? message : "out of memory");
    sqlite3_free(message);
    sqlite3_exec(store.Db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  Statement insert;
  // Each step runs only if the one before succeeded. Sites is stored as 'open' or 'approved', the
  // only values the CHECK accepts, and a PositionsPerMinute below 1 makes the step fail.
  const bool written =
      Prepare(store, "INSERT INTO rules (id, sites, positions_per_minute) VALUES (1, ?1, ?2)",
              insert, error) &&
      sqlite3_bind_text(insert.Handle, 1, rules.Sites == SiteAdmission::Open ? "open" : "approved",
                        -1, SQLITE_STATIC) == SQLITE_OK &&
      sqlite3_bind_int64(insert.Handle, 2, rules.PositionsPerMinute) == SQLITE_OK &&
      sqlite3_step(insert.Handle) == SQLITE_DONE &&
      sqlite3_exec(store.Db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (written) return true;
  // When no earlier step left a message, the store's own error describes the failure.
  if (error.empty()) error = StoreFailure(store, "write the rules");
  sqlite3_exec(store.Db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

bool ReadRules(CampaignStore& store, CampaignRules& rules, std::string& error) {
  // Reset first, so both early returns of true hand back the defaults.
  rules = {};
  bool kept = false;
  if (!HasRuleTables(store, kept, error)) return false;
  if (!kept) return true;
  Statement read;
  if (!Prepare(store, "SELECT sites, positions_per_minute FROM rules", read, error)) return false;
  const int step = sqlite3_step(read.Handle);
  // A rules table with no row also yields the defaults.
  if (step == SQLITE_DONE) return true;
  if (step != SQLITE_ROW) {
    error = StoreFailure(store, "read the rules");
    return false;
  }
  const unsigned char* sites = sqlite3_column_text(read.Handle, 0);
  // Any value other than 'approved', NULL included, reads as Open.
  rules.Sites =
      sites != nullptr && std::string_view(reinterpret_cast<const char*>(sites)) == "approved"
          ? SiteAdmission::Approved
          : SiteAdmission::Open;
  rules.PositionsPerMinute = static_cast<long>(sqlite3_column_int64(read.Handle, 1));
  return true;
}

bool CountSitePositions(CampaignStore& store, std::int64_t siteId, std::int64_t first,
                        std::int64_t last, std::int64_t except, std::int64_t& count,
                        std::string& error) {
  Statement query;
  // Only each entry's latest version counts, and only while it is active, so a withdrawn or
  // rejected entry frees its place. The slot range is half-open: first 600 and last 660 count
  // slots 600 to 659. Leaving out except keeps that entry's own version out of the count.
  if (!Prepare(store,
               "SELECT count(*) FROM entries e"
               " JOIN versions v ON v.entry = e.id AND v.revision = e.latest"
               " WHERE e.site = ?1 AND v.state = 'active' AND v.slot >= ?2 AND v.slot < ?3"
               " AND e.id != ?4",
               query, error)) {
    return false;
  }
  if (sqlite3_bind_int64(query.Handle, 1, siteId) != SQLITE_OK ||
      sqlite3_bind_int64(query.Handle, 2, first) != SQLITE_OK ||
      sqlite3_bind_int64(query.Handle, 3, last) != SQLITE_OK ||
      sqlite3_bind_int64(query.Handle, 4, except) != SQLITE_OK ||
      sqlite3_step(query.Handle) != SQLITE_ROW) {
    error = StoreFailure(store, "count the site's positions");
    return false;
  }
  count = sqlite3_column_int64(query.Handle, 0);
  return true;
}

}  // namespace server
