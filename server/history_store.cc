/*
 * Keeps the result history in its own SQLite table. OpenHistory creates the table when it is
 * absent and loads every row in id order. RecordResult appends a point and deletes the thinned
 * ones inside one immediate transaction, working on a copy of the in-memory history that replaces
 * it only after COMMIT succeeds, so the vector and the table stay in step. Numbers are written as
 * text and read back with strtold, and absent or non-finite ones are stored as NULL.
 */
#include "server/history_store.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include <sqlite3.h>

#include "campaign/common/significant_digits.h"
#include "server/store_statement.h"

namespace server {

namespace {

// The numbers are kept as text of 21 significant digits, which reads back
// as the very extended real (SQLite's REAL is a double).
constexpr std::string_view HistoryTable =
    "CREATE TABLE IF NOT EXISTS result_history ("
    " id INTEGER PRIMARY KEY, revision INTEGER NOT NULL, entries INTEGER NOT NULL,"
    " used INTEGER NOT NULL, au_re TEXT, au_re_error TEXT, au_km TEXT, au_km_error TEXT,"
    " time TEXT NOT NULL)";

// Rows get larger ids as they are inserted, and thinning keeps the newest row, so id order is the
// order of recording.
constexpr std::string_view ReadPoints =
    "SELECT id, revision, entries, used, au_re, au_re_error, au_km, au_km_error, time"
    " FROM result_history ORDER BY id";

constexpr std::string_view InsertPoint =
    "INSERT INTO result_history (revision, entries, used, au_re, au_re_error, au_km,"
    " au_km_error, time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";

constexpr std::string_view DeletePoint = "DELETE FROM result_history WHERE id = ?1";

// The columns of a point's numbers, from au_re on.
constexpr int FirstNumberColumn = 4;

// Runs SQL that returns no rows. On failure it frames SQLite's message with the database path, or
// says out of memory when SQLite gave none, and then frees the message (sqlite3_free accepts
// null).
bool Run(CampaignStore& store, std::string_view sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(store.Db, std::string(sql).c_str(), nullptr, nullptr, &message) == SQLITE_OK) {
    return true;
  }
  error =
      store.Path + ": the result's history: " + (message != nullptr ? message : "out of memory");
  sqlite3_free(message);
  return false;
}

// Keeps an error already set by a failed prepare or Run, and otherwise takes SQLite's from
// StoreFailure; the ROLLBACK's own outcome is ignored, so the first error is the one reported.
bool Fail(CampaignStore& store, std::string& error) {
  if (error.empty()) error = StoreFailure(store, "the result's history");
  sqlite3_exec(store.Db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

std::optional<long double> ColumnNumber(const Statement& statement, int column) {
  // NULL is how BindNumber stores an absent or non-finite number, so it reads back as no value.
  if (sqlite3_column_type(statement.Handle, column) == SQLITE_NULL) return std::nullopt;
  return std::strtold(ColumnText(statement, column).c_str(), nullptr);
}

HistoryPoint ReadPoint(const Statement& read) {
  HistoryPoint p;
  // These column numbers follow the SELECT list of ReadPoints, so changing one means changing the
  // other.
  p.Id = sqlite3_column_int64(read.Handle, 0);
  p.Revision = sqlite3_column_int64(read.Handle, 1);
  p.Entries = static_cast<std::size_t>(sqlite3_column_int64(read.Handle, 2));
  p.Used = static_cast<std::size_t>(sqlite3_column_int64(read.Handle, 3));
  p.AuRe = ColumnNumber(read, FirstNumberColumn);
  p.AuReError = ColumnNumber(read, FirstNumberColumn + 1);
  p.AuKm = ColumnNumber(read, FirstNumberColumn + 2);
  p.AuKmError = ColumnNumber(read, FirstNumberColumn + 3);
  p.Time = ColumnText(read, FirstNumberColumn + 4);
  return p;
}

bool BindNumber(Statement& statement, int place, const std::optional<long double>& value) {
  // Non-finite values are stored as NULL and so read back as absent.
  if (!value || !std::isfinite(*value))
    return sqlite3_bind_null(statement.Handle, place) == SQLITE_OK;
  campaign::SignificantBuffer buffer;
  const std::string_view text = campaign::FormatSignificant(*value, buffer);
  // SQLITE_TRANSIENT makes SQLite copy the text now, since buffer ends when this function returns.
  return sqlite3_bind_text(statement.Handle, place, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT) == SQLITE_OK;
}

bool BindPoint(Statement& insert, const HistoryPoint& p) {
  return sqlite3_bind_int64(insert.Handle, 1, p.Revision) == SQLITE_OK &&
         sqlite3_bind_int64(insert.Handle, 2, static_cast<std::int64_t>(p.Entries)) == SQLITE_OK &&
         sqlite3_bind_int64(insert.Handle, 3, static_cast<std::int64_t>(p.Used)) == SQLITE_OK &&
         BindNumber(insert, 4, p.AuRe) && BindNumber(insert, 5, p.AuReError) &&
         BindNumber(insert, 6, p.AuKm) && BindNumber(insert, 7, p.AuKmError) &&
         sqlite3_bind_text(insert.Handle, 8, p.Time.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK;
}

// Inserts the point and deletes the thinned ones, in the transaction under
// way; point's Id is its row's.
bool WritePoint(CampaignStore& store, HistoryPoint& point, const std::vector<std::int64_t>& thinned,
                std::string& error) {
  {
    // The braces end the insert statement before any delete is prepared; the new row's id is read
    // right after its step.
    Statement insert;
    if (!Prepare(store, InsertPoint, insert, error) || !BindPoint(insert, point) ||
        sqlite3_step(insert.Handle) != SQLITE_DONE) {
      return false;
    }
  }
  point.Id = sqlite3_last_insert_rowid(store.Db);
  for (std::int64_t id : thinned) {
    Statement remove;
    if (!Prepare(store, DeletePoint, remove, error) ||
        sqlite3_bind_int64(remove.Handle, 1, id) != SQLITE_OK ||
        sqlite3_step(remove.Handle) != SQLITE_DONE) {
      // A failed step leaves error empty, and Fail then fills it from the database.
      return false;
    }
  }
  return true;
}

bool StillAtPath(CampaignStore& store) {
  int moved = 0;
  // A failed file control counts as moved, so nothing is written when SQLite cannot tell.
  return sqlite3_file_control(store.Db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
         moved == 0;
}

}  // namespace

bool OpenHistory(CampaignStore& store, std::vector<HistoryPoint>& history, std::string& error) {
  // Cleared first, so no points of an earlier read remain; after a failed step the vector holds
  // the rows read before it.
  history.clear();
  if (!Run(store, HistoryTable, error)) return false;
  Statement read;
  if (!Prepare(store, ReadPoints, read, error)) return false;
  while (true) {
    const int step = sqlite3_step(read.Handle);
    if (step == SQLITE_DONE) return true;
    if (step != SQLITE_ROW) {
      error = StoreFailure(store, "read the result's history");
      return false;
    }
    history.push_back(ReadPoint(read));
  }
}

bool RecordResult(CampaignStore& store, std::vector<HistoryPoint>& history,
                  const HistoryPoint& point, std::string& error, std::size_t maxPoints) {
  if (!MovesHistory(history, point)) return true;
  // A copy, so history stays as it was if any write fails.
  std::vector<HistoryPoint> next = history;
  next.push_back(point);
  // The new point's id is not known yet; it is the last, which thinning keeps.
  const std::vector<std::int64_t> thinned = ThinHistory(next, maxPoints);
  // Reported as success, so a database moved under the server does not reach the caller as an
  // error.
  if (!StillAtPath(store)) return true;
  // BEGIN IMMEDIATE takes the write lock at once, so a busy database fails here, before any row is
  // touched; no transaction is open yet, so there is nothing to roll back.
  if (!Run(store, "BEGIN IMMEDIATE", error)) return false;
  if (!WritePoint(store, next.back(), thinned, error) || !Run(store, "COMMIT", error)) {
    return Fail(store, error);
  }
  history = std::move(next);
  return true;
}

}  // namespace server
