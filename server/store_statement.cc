/*
 * Lends the store's cached SQLite statements through Statement objects. Prepare reuses a cached
 * statement that is free, or compiles a new one and caches it when its SQL is not yet cached.
 * Release, which the destructor calls, either returns a cached statement for reuse or finalizes a
 * statement that was not cached. Each Prepare must be matched by one Release, which the destructor
 * ensures.
 */
#include "server/store_statement.h"

#include <algorithm>

#include <sqlite3.h>

namespace server {

Statement::~Statement() { Release(*this); }

std::string StoreFailure(const CampaignStore& store, std::string_view what) {
  // A store with no database handle has no SQLite message to report, so the text names memory
  // instead.
  return store.Path + ": " + std::string(what) + ": " +
         (store.Db != nullptr ? sqlite3_errmsg(store.Db) : "out of memory");
}

bool Prepare(CampaignStore& store, std::string_view sql, Statement& statement, std::string& error) {
  for (PreparedStatement& kept : store.Prepared) {
    if (kept.Sql != sql) continue;
    // A cached statement still in use by an outer caller cannot be shared. The loop stops and a
    // fresh statement is compiled for this use alone.
    if (kept.InUse) break;  // nested in its own use: a statement of the caller's own
    kept.InUse = true;
    statement.Handle = kept.Handle;
    statement.Kept = &kept;
    return true;
  }
  if (sqlite3_prepare_v3(store.Db, sql.data(), static_cast<int>(sql.size()),
                         SQLITE_PREPARE_PERSISTENT, &statement.Handle, nullptr) != SQLITE_OK) {
    error = StoreFailure(store, "prepare");
    return false;
  }
  // When the SQL is already cached but busy, the fresh statement is left uncached, and Release
  // later finalizes it.
  const bool kept = std::any_of(store.Prepared.begin(), store.Prepared.end(),
                                [sql](const PreparedStatement& other) { return other.Sql == sql; });
  if (!kept) {
    store.Prepared.push_back({.Sql = std::string(sql), .Handle = statement.Handle, .InUse = true});
    statement.Kept = &store.Prepared.back();
  }
  return true;
}

void Release(Statement& statement) {
  if (statement.Kept == nullptr) {
    sqlite3_finalize(statement.Handle);
  } else {
    // The statement is reset and its bindings are cleared, so the next borrower starts with no
    // pending step and no earlier values.
    sqlite3_reset(statement.Handle);
    sqlite3_clear_bindings(statement.Handle);
    statement.Kept->InUse = false;
  }
  statement.Handle = nullptr;
  statement.Kept = nullptr;
}

std::string ColumnText(const Statement& statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement.Handle, column);
  const int bytes = sqlite3_column_bytes(statement.Handle, column);
  // A NULL column gives "". The byte count is used so the whole value is copied, including any NUL
  // bytes inside it.
  return text == nullptr ? "" : std::string(reinterpret_cast<const char*>(text), bytes);
}

}  // namespace server
