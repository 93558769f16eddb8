/*
 * Keeps one campaign in an SQLite file in WAL mode: the campaign row with a running revision, the
 * observers' sites, and entries. Every change to an entry adds a row of versions under the next
 * campaign revision, and entries.latest points at the version in force. Writes run in BEGIN
 * IMMEDIATE transactions that end in Commit, which commits only while the file at the path is
 * still the one open, else rolls back and marks the store as moved. Reads join each entry to its
 * latest version through the column list built by VersionColumns, whose positions the column
 * constants follow. CloseStore finalizes kept statements before closing the connection.
 */
#include "server/campaign_store.h"

#include <array>
#include <cstring>
#include <string_view>

#include <sqlite3.h>

#include "server/judgement_reasons.h"
#include "server/store_statement.h"

namespace server {

namespace {

// The schema, created in one transaction in an empty file.  Each version of
// an entry is a row of versions; entries.latest names the revision of the
// one in force.
constexpr std::string_view Schema =
    "CREATE TABLE campaign ("
    " id INTEGER PRIMARY KEY CHECK (id = 1),"
    " title TEXT NOT NULL, date TEXT NOT NULL, planet TEXT NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('timings', 'positions')),"
    " token_hash BLOB NOT NULL, revision INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE sites ("
    " id INTEGER PRIMARY KEY, observer TEXT NOT NULL UNIQUE,"
    " latitude TEXT NOT NULL, longitude TEXT NOT NULL, height TEXT NOT NULL,"
    " key_hash BLOB NOT NULL UNIQUE);"
    "CREATE TABLE entries ("
    " id INTEGER PRIMARY KEY, site INTEGER NOT NULL REFERENCES sites (id),"
    " key_hash BLOB NOT NULL, latest INTEGER NOT NULL);"
    "CREATE TABLE versions ("
    " entry INTEGER NOT NULL REFERENCES entries (id), revision INTEGER NOT NULL,"
    " state TEXT NOT NULL CHECK (state IN ('active', 'withdrawn', 'rejected')),"
    " observer TEXT NOT NULL, latitude TEXT NOT NULL, longitude TEXT NOT NULL,"
    " height TEXT NOT NULL, contact TEXT NOT NULL, time TEXT NOT NULL, date TEXT NOT NULL,"
    " uncertainty TEXT NOT NULL, x TEXT NOT NULL, y TEXT NOT NULL, slot INTEGER NOT NULL,"
    " PRIMARY KEY (entry, revision));"
    "CREATE INDEX versions_by_observer ON versions (observer, slot);"
    "CREATE INDEX entries_by_site ON entries (site);";

// Tables added after the first schema, created where they are missing (so
// in a database made before them too).  site_versions: each version of a
// site's place, with the campaign's revision and the time (UT) it was
// written, and who wrote it.
constexpr std::string_view AddedTables =
    "CREATE TABLE IF NOT EXISTS site_versions ("
    " site INTEGER NOT NULL REFERENCES sites (id), revision INTEGER NOT NULL,"
    " at TEXT NOT NULL, by TEXT NOT NULL,"
    " latitude TEXT NOT NULL, longitude TEXT NOT NULL, height TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS site_versions_by_site ON site_versions (site);";

// The columns of a version, in the order the statements below name them:
// the entry's id, its fields (EntryColumns), its slot, state and revision.
constexpr int FirstFieldColumn = 1;
// The INSERT in WriteVersion puts ten field columns between state and slot. With EntryColumns of
// that size, SlotColumn is 11, StateColumn 12, RevisionColumn 13 and VersionColumnCount 14, the
// index where FindEntry's key_hash falls.
constexpr int SlotColumn = FirstFieldColumn + static_cast<int>(EntryColumns.size());
constexpr int StateColumn = SlotColumn + 1;
constexpr int RevisionColumn = StateColumn + 1;
constexpr int VersionColumnCount = RevisionColumn + 1;

// Built once, on first call: e.id, then v.<name> for each of EntryColumns in order, then slot,
// state and revision, matching the constants above. Every read of versions puts SELECT before it.
const std::string& VersionColumns() {
  static const std::string text = [] {
    std::string columns = "e.id";
    for (const EntryColumn& column : EntryColumns) columns += ", v." + std::string(column.Name);
    return columns + ", v.slot, v.state, v.revision";
  }();
  return text;
}

// Both are indexed by EntryState and CampaignKind values cast to size_t, so their order must
// follow the enumerators; the names are also those the schema's CHECK constraints accept.
constexpr std::array<const char*, 3> StateNames = {"active", "withdrawn", "rejected"};
constexpr std::array<const char*, 2> KindNames = {"timings", "positions"};

bool BindText(Statement& statement, int place, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the text may come from a temporary that ends
  // before the statement is stepped.
  return sqlite3_bind_text(statement.Handle, place, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT) == SQLITE_OK;
}

bool BindBlob(Statement& statement, int place, std::string_view bytes) {
  return sqlite3_bind_blob(statement.Handle, place, bytes.data(), static_cast<int>(bytes.size()),
                           SQLITE_TRANSIENT) == SQLITE_OK;
}

bool BindInteger(Statement& statement, int place, std::int64_t value) {
  return sqlite3_bind_int64(statement.Handle, place, value) == SQLITE_OK;
}

std::string ColumnBlob(const Statement& statement, int column) {
  // SQLite returns a null pointer for a zero-length blob as for NULL, and both read as an empty
  // string.
  const void* blob = sqlite3_column_blob(statement.Handle, column);
  const int bytes = sqlite3_column_bytes(statement.Handle, column);
  return blob == nullptr ? "" : std::string(static_cast<const char*>(blob), bytes);
}

// Runs a statement that returns no rows.
bool RunDone(CampaignStore& store, Statement& statement, std::string_view what,
             std::string& error) {
  // Anything but SQLITE_DONE, a returned row included, counts as failure.
  if (sqlite3_step(statement.Handle) == SQLITE_DONE) return true;
  error = StoreFailure(store, what);
  return false;
}

// Steps a statement to its next row.
// Returned: true and row, whether there is one; false and error when the
//           read fails.
bool NextRow(CampaignStore& store, Statement& statement, bool& row, std::string& error) {
  const int step = sqlite3_step(statement.Handle);
  // At SQLITE_DONE this returns true with row false, which tells the end of the rows apart from a
  // failed read.
  row = step == SQLITE_ROW;
  if (row || step == SQLITE_DONE) return true;
  error = StoreFailure(store, "read");
  return false;
}

// Runs SQL text of the program's own, never built from input.
bool Execute(CampaignStore& store, std::string_view sql, std::string& error) {
  char* message = nullptr;
  // sqlite3_exec runs every statement in the text in turn, so Schema's several CREATEs go in one
  // call.
  if (sqlite3_exec(store.Db, std::string(sql).c_str(), nullptr, nullptr, &message) == SQLITE_OK) {
    return true;
  }
  error = store.Path + ": " + (message != nullptr ? message : "out of memory");
  sqlite3_free(message);
  return false;
}

// Rolls back the transaction under way after a failure, whose error stands.
bool Rollback(CampaignStore& store) {
  // Always returns false, so a caller can write return Rollback(store) and report the failure
  // already in error. The rollback's own message is dropped so that one is kept.
  std::string ignored;
  Execute(store, "ROLLBACK", ignored);
  return false;
}

// Whether the file at the store's path is still the one open; a failed
// look counts as moved, so that nothing is answered as committed unseen.
bool StillAtPath(CampaignStore& store) {
  int moved = 0;
  // SQLITE_FCNTL_HAS_MOVED tells whether the open file was renamed or unlinked. Nothing here
  // clears store.Moved, so once set it stays set.
  if (sqlite3_file_control(store.Db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) {
    moved = 1;
  }
  if (moved != 0) store.Moved = true;
  return moved == 0;
}

// Commits the transaction under way while the file at the path is the one
// open, else rolls it back; see the note above AddEntry.
bool Commit(CampaignStore& store, std::string& error) {
  // Records whether an earlier call had already found the file moved, so the checkpoint below runs
  // only the first time.
  const bool movedBefore = store.Moved;
  const bool before = StillAtPath(store);
  if (before) {
    // A failed COMMIT is rolled back and reported with COMMIT's own error, not the moved message.
    if (!Execute(store, "COMMIT", error)) return Rollback(store);
    // Checked again after the COMMIT. A move seen now means the rows went into a file no longer at
    // the path, so the call returns false though they were written.
    if (StillAtPath(store)) return true;
  } else {
    // Moved before the commit: the transaction is rolled back and nothing is written.
    Rollback(store);
  }
  error = store.Path + ": " + std::string(MovedProblem);
  // The write-ahead log at the path is this file's, not the one put there:
  // its frames go into the file open and the log is emptied, so that the
  // file now at the path is read as it is, not overlaid with this one's
  // pages.
  std::string ignored;
  if (!movedBefore) Execute(store, "PRAGMA wal_checkpoint(TRUNCATE)", ignored);
  return false;
}

bool ReadInteger(CampaignStore& store, std::string_view sql, std::int64_t& value,
                 std::string& error) {
  Statement statement;
  if (!Prepare(store, sql, statement, error)) return false;
  // A query that yields no row is an error here, not a zero.
  if (sqlite3_step(statement.Handle) != SQLITE_ROW) {
    error = StoreFailure(store, "read");
    return false;
  }
  value = sqlite3_column_int64(statement.Handle, 0);
  return true;
}

bool CreateSchema(CampaignStore& store, std::string& error) {
  std::int64_t version = 0, tables = 0;
  if (!ReadInteger(store, "PRAGMA user_version", version, error) ||
      !ReadInteger(store, "SELECT count(*) FROM sqlite_schema", tables, error)) {
    return false;
  }
  // A user_version equal to SchemaVersion marks an existing campaign database, so nothing is
  // created.
  if (version == SchemaVersion) return true;
  // Only a file with user_version 0 and no schema objects at all counts as new. Anything else,
  // such as foreign tables or another schema version, is refused, and the message names its
  // version.
  if (version != 0 || tables != 0) {
    error = store.Path + ": not a campaign database of schema version " +
            std::to_string(SchemaVersion) + " (its version is " + std::to_string(version) + ")";
    return false;
  }
  // The schema and user_version go in one transaction. When both succeed COMMIT ends it; otherwise
  // Rollback undoes both and returns false, so no half-made schema is left.
  return Execute(store, "BEGIN IMMEDIATE", error) &&
         (Execute(store, Schema, error) &&
                  Execute(store, "PRAGMA user_version = " + std::to_string(SchemaVersion), error)
              ? Execute(store, "COMMIT", error)
              : Rollback(store));
}

// Parameter first + i takes field i through its member pointer, so the parameters follow the order
// of EntryColumns.
bool BindFields(Statement& statement, int first, const EntryFields& f) {
  for (std::size_t i = 0; i < EntryColumns.size(); ++i) {
    if (!BindText(statement, first + static_cast<int>(i), f.*EntryColumns[i].Member)) return false;
  }
  return true;
}

StoredEntry ReadVersion(const Statement& statement) {
  StoredEntry entry;
  entry.Id = sqlite3_column_int64(statement.Handle, 0);
  for (std::size_t i = 0; i < EntryColumns.size(); ++i) {
    entry.Fields.*EntryColumns[i].Member =
        ColumnText(statement, FirstFieldColumn + static_cast<int>(i));
  }
  entry.Slot = sqlite3_column_int64(statement.Handle, SlotColumn);
  const std::string state = ColumnText(statement, StateColumn);
  // A state text not found in StateNames reads as Active; otherwise the index of the matching name
  // becomes the EntryState.
  entry.State = EntryState::Active;
  for (std::size_t s = 0; s < StateNames.size(); ++s) {
    if (state == StateNames[s]) entry.State = static_cast<EntryState>(s);
  }
  entry.Revision = sqlite3_column_int64(statement.Handle, RevisionColumn);
  return entry;
}

// Reads every row of a statement of VersionColumns.
bool ReadVersions(CampaignStore& store, Statement& statement, std::vector<StoredEntry>& entries,
                  std::string& error) {
  // Cleared first, so the vector holds only this statement's rows; a failed read leaves the rows
  // read before it.
  entries.clear();
  bool row = false;
  while (NextRow(store, statement, row, error)) {
    if (!row) return true;
    entries.push_back(ReadVersion(statement));
  }
  return false;
}

// The versions that "SELECT VersionColumns" followed by rest reads, rest
// taking one number, id, as ?1.
bool ReadVersionsOf(CampaignStore& store, std::string_view rest, std::int64_t id,
                    std::vector<StoredEntry>& versions, std::string& error) {
  Statement read;
  // rest supplies the FROM, the WHERE with ?1 and any ORDER BY.
  if (!Prepare(store, "SELECT " + VersionColumns() + std::string(rest), read, error)) {
    return false;
  }
  if (!BindInteger(read, 1, id)) {
    error = StoreFailure(store, "bind");
    return false;
  }
  return ReadVersions(store, read, versions, error);
}

// Counts one more revision and writes the version of an entry under it, in
// the transaction under way.
bool WriteVersion(CampaignStore& store, std::int64_t id, const EntryFields& fields,
                  std::int64_t slot, EntryState state, std::string& error) {
  // The version's parameters: its entry, revision and state, its fields in
  // the order of EntryColumns, then its slot.
  constexpr int FirstBoundField = 4;
  std::int64_t revision = 0;
  Statement count, version, latest;
  // The campaign's revision is raised and read back inside the caller's transaction, so each
  // version gets a number no other change has. At revision 11, for example, the version is written
  // at 12 and entries.latest becomes 12. One entry's revisions therefore rise but skip the numbers
  // used by other changes.
  if (!Prepare(store, "UPDATE campaign SET revision = revision + 1", count, error) ||
      !RunDone(store, count, "count the revision", error) ||
      !ReadInteger(store, "SELECT revision FROM campaign", revision, error) ||
      !Prepare(store,
               "INSERT INTO versions (entry, revision, state, observer, latitude, longitude,"
               " height, contact, time, date, uncertainty, x, y, slot)"
               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)",
               version, error) ||
      !Prepare(store, "UPDATE entries SET latest = ?1 WHERE id = ?2", latest, error)) {
    return false;
  }
  // The state is bound as its StateNames text, and the slot at FirstBoundField plus the field
  // count, parameter 14.
  if (!BindInteger(version, 1, id) || !BindInteger(version, 2, revision) ||
      !BindText(version, 3, StateNames[static_cast<std::size_t>(state)]) ||
      !BindFields(version, FirstBoundField, fields) ||
      !BindInteger(version, FirstBoundField + static_cast<int>(EntryColumns.size()), slot) ||
      !BindInteger(latest, 1, revision) || !BindInteger(latest, 2, id)) {
    error = StoreFailure(store, "bind");
    return false;
  }
  // Both writes run in the caller's transaction, so its rollback undoes the raised revision and
  // the version if either fails.
  return RunDone(store, version, "write the entry", error) &&
         RunDone(store, latest, "write the entry", error);
}

bool InsertEntry(CampaignStore& store, const EntryFields& fields, std::int64_t slot,
                 const std::string& keyHash, std::int64_t siteId, std::int64_t& id,
                 std::string& error) {
  Statement insert;
  // latest starts at 0. No version has that revision, because the first raise already gives 1, and
  // WriteVersion sets latest to the new version in the same transaction.
  if (!Prepare(store, "INSERT INTO entries (site, key_hash, latest) VALUES (?1, ?2, 0)", insert,
               error)) {
    return false;
  }
  if (!BindInteger(insert, 1, siteId) || !BindBlob(insert, 2, keyHash)) {
    error = StoreFailure(store, "bind");
    return false;
  }
  if (!RunDone(store, insert, "write the entry", error)) return false;
  // The rowid of the row this connection has just inserted becomes the entry's id.
  id = sqlite3_last_insert_rowid(store.Db);
  return WriteVersion(store, id, fields, slot, EntryState::Active, error);
}

bool InsertSite(CampaignStore& store, const StoredSite& site, const std::string& keyHash,
                std::int64_t& id, std::string& error) {
  Statement insert;
  // observer and key_hash are UNIQUE, so a second site with the same name or key fails at the step
  // with the store's error.
  if (!Prepare(store,
               "INSERT INTO sites (observer, latitude, longitude, height, key_hash)"
               " VALUES (?1, ?2, ?3, ?4, ?5)",
               insert, error)) {
    return false;
  }
  if (!BindText(insert, 1, site.Observer) || !BindText(insert, 2, site.Latitude) ||
      !BindText(insert, 3, site.Longitude) || !BindText(insert, 4, site.Height) ||
      !BindBlob(insert, 5, keyHash)) {
    error = StoreFailure(store, "bind");
    return false;
  }
  if (!RunDone(store, insert, "write the site", error)) return false;
  id = sqlite3_last_insert_rowid(store.Db);
  Statement version;
  // The site's first place goes into site_versions under the campaign's current revision, which
  // this does not raise, with the UT of writing and 'registration' as the writer.
  if (!Prepare(store,
               "INSERT INTO site_versions (site, revision, at, by, latitude, longitude, height)"
               " SELECT ?1, revision, strftime('%Y-%m-%d %H:%M:%S', 'now'), 'registration',"
               " ?2, ?3, ?4 FROM campaign",
               version, error)) {
    return false;
  }
  if (!BindInteger(version, 1, id) || !BindText(version, 2, site.Latitude) ||
      !BindText(version, 3, site.Longitude) || !BindText(version, 4, site.Height)) {
    error = StoreFailure(store, "bind");
    return false;
  }
  return RunDone(store, version, "write the site", error);
}

bool FindSite(CampaignStore& store, std::string_view where, std::string_view key, bool blob,
              std::optional<StoredSite>& site, std::string& error) {
  site.reset();
  Statement find;
  // where is pasted into the SQL as a column name, and its only callers pass the fixed names
  // observer and key_hash; the key itself is bound.
  if (!Prepare(store,
               "SELECT id, observer, latitude, longitude, height FROM sites WHERE " +
                   std::string(where) + " = ?1",
               find, error)) {
    return false;
  }
  // key_hash is stored as a blob, and SQLite never finds a text value equal to a blob, so the key
  // must be bound the way its column keeps it.
  if (!(blob ? BindBlob(find, 1, key) : BindText(find, 1, key))) {
    error = StoreFailure(store, "bind");
    return false;
  }
  bool row = false;
  if (!NextRow(store, find, row, error)) return false;
  // No matching site is a success that leaves site empty.
  if (!row) return true;
  site = StoredSite{.Id = sqlite3_column_int64(find.Handle, 0),
                    .Observer = ColumnText(find, 1),
                    .Latitude = ColumnText(find, 2),
                    .Longitude = ColumnText(find, 3),
                    .Height = ColumnText(find, 4)};
  return true;
}

}  // namespace

const char* EntryStateName(EntryState state) { return StateNames[static_cast<std::size_t>(state)]; }

bool OpenStore(const std::string& path, bool create, CampaignStore& store, std::string& error) {
  store.Path = path;
  // FULLMUTEX serializes use of the connection across threads. SQLITE_OPEN_CREATE is added only
  // when asked, so otherwise a missing file fails to open.
  const int flags =
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  // sqlite3_open_v2 can leave a handle even when it fails, and CloseStore releases it.
  if (sqlite3_open_v2(path.c_str(), &store.Db, flags, nullptr) != SQLITE_OK) {
    error = StoreFailure(store, "open");
    CloseStore(store);
    return false;
  }
  // WAL with synchronous FULL makes each commit durable. foreign_keys applies per connection, so
  // it is set on each open, and AddedTables runs every time to add site_versions to older
  // databases.
  const bool ready = sqlite3_busy_timeout(store.Db, BusyTimeoutMilliseconds) == SQLITE_OK &&
                     Execute(store, "PRAGMA journal_mode = WAL", error) &&
                     Execute(store, "PRAGMA synchronous = FULL", error) &&
                     Execute(store, "PRAGMA foreign_keys = ON", error) &&
                     CreateSchema(store, error) && Execute(store, AddedTables, error);
  if (!ready) {
    if (error.empty()) error = StoreFailure(store, "open");
    // What the system said of the file SQLite could not open, as its journal.
    const int system = sqlite3_system_errno(store.Db);
    // The operating system's reason is appended when SQLite recorded one.
    if (system != 0) error += " (" + std::string(std::strerror(system)) + ")";
    CloseStore(store);
  }
  return ready;
}

bool CheckWritable(CampaignStore& store, std::string& error) {
  const auto refused = [&store, &error](std::string why) {
    error = store.Path + ": cannot be written: " + why;
    const int system = sqlite3_system_errno(store.Db);
    if (system != 0) error += " (" + std::string(std::strerror(system)) + ")";
    return false;
  };
  if (sqlite3_db_readonly(store.Db, "main") != 0) return refused("the file is read-only");
  std::string why;
  // BEGIN IMMEDIATE takes the write lock at once, and the UPDATE that changes nothing plus COMMIT
  // make SQLite really write. A file that can be opened but not written is thus found here, not at
  // the first entry.
  if (!Execute(store, "BEGIN IMMEDIATE", why)) return refused(sqlite3_errmsg(store.Db));
  if (!Execute(store, "UPDATE campaign SET revision = revision", why) ||
      !Execute(store, "COMMIT", why)) {
    // SQLite's message is copied before Rollback runs more SQL.
    const std::string message = sqlite3_errmsg(store.Db);
    Rollback(store);
    return refused(message);
  }
  return true;
}

void CloseStore(CampaignStore& store) {
  // Kept statements are finalized first, since sqlite3_close will not close a connection that
  // still has unfinalized statements.
  for (const PreparedStatement& kept : store.Prepared) sqlite3_finalize(kept.Handle);
  store.Prepared.clear();
  // Db is set to null so the store no longer names the closed connection; sqlite3_close does
  // nothing with a null handle.
  sqlite3_close(store.Db);
  store.Db = nullptr;
}

bool CreateCampaign(CampaignStore& store, const CampaignRecord& campaign, std::string& error) {
  std::int64_t count = 0;
  if (!ReadInteger(store, "SELECT count(*) FROM campaign", count, error)) return false;
  if (count != 0) {
    error = store.Path + ": already holds a campaign";
    return false;
  }
  Statement insert;
  if (!Prepare(store,
               "INSERT INTO campaign (id, title, date, planet, kind, token_hash)"
               " VALUES (1, ?1, ?2, ?3, ?4, ?5)",
               insert, error)) {
    return false;
  }
  if (!BindText(insert, 1, campaign.Title) || !BindText(insert, 2, campaign.Date) ||
      !BindText(insert, 3, campaign.Planet) ||
      !BindText(insert, 4, KindNames[static_cast<std::size_t>(campaign.Kind)]) ||
      !BindBlob(insert, 5, campaign.TokenHash)) {
    error = StoreFailure(store, "bind");
    return false;
  }
  // Success ends here. Otherwise the fixed id 1 makes a second campaign fail on its primary key,
  // which is reported just as the count check reports it.
  if (sqlite3_step(insert.Handle) == SQLITE_DONE) return true;
  // Another init between the count and the insert.
  error = sqlite3_extended_errcode(store.Db) == SQLITE_CONSTRAINT_PRIMARYKEY
              ? store.Path + ": already holds a campaign"
              : StoreFailure(store, "write the campaign");
  return false;
}

bool ReadCampaign(CampaignStore& store, CampaignRecord& campaign, std::string& error) {
  Statement read;
  if (!Prepare(store, "SELECT title, date, planet, kind, token_hash FROM campaign", read, error)) {
    return false;
  }
  const int step = sqlite3_step(read.Handle);
  if (step != SQLITE_ROW) {
    // SQLITE_DONE means the campaign table is empty: the database exists but init never ran.
    error = step == SQLITE_DONE
                ? store.Path + ": holds no campaign: make one with transit-server init"
                : StoreFailure(store, "read");
    return false;
  }
  campaign.Title = ColumnText(read, 0);
  campaign.Date = ColumnText(read, 1);
  campaign.Planet = ColumnText(read, 2);
  // Any kind other than 'positions' reads as Timings.
  campaign.Kind =
      ColumnText(read, 3) == KindNames[1] ? CampaignKind::Positions : CampaignKind::Timings;
  campaign.TokenHash = ColumnBlob(read, 4);
  return true;
}

bool AddEntry(CampaignStore& store, const EntryFields& fields, std::int64_t slot,
              const std::string& keyHash, std::int64_t siteId, std::int64_t& id,
              std::string& error) {
  if (!Execute(store, "BEGIN IMMEDIATE", error)) return false;
  if (!InsertEntry(store, fields, slot, keyHash, siteId, id, error)) return Rollback(store);
  return Commit(store, error);
}

bool ChangeEntry(CampaignStore& store, std::int64_t id, const EntryFields& fields,
                 std::int64_t slot, EntryState state, std::string& error, std::string_view reason) {
  if (!Execute(store, "BEGIN IMMEDIATE", error)) return false;
  // The version and its reason are written in one transaction, so either both are kept or neither
  // is; an empty reason writes none.
  if (!WriteVersion(store, id, fields, slot, state, error) ||
      (!reason.empty() && !WriteReason(store, id, reason, error))) {
    return Rollback(store);
  }
  return Commit(store, error);
}

bool FindEntry(CampaignStore& store, std::int64_t id, std::optional<StoredEntry>& entry,
               std::string& keyHash, std::int64_t& siteId, std::string& error) {
  entry.reset();
  Statement find;
  // The entry's key hash and site follow the version columns and are read at VersionColumnCount
  // and the index after it.
  if (!Prepare(store,
               "SELECT " + VersionColumns() +
                   ", e.key_hash, e.site FROM entries e"
                   " JOIN versions v ON v.entry = e.id AND v.revision = e.latest WHERE e.id = ?1",
               find, error)) {
    return false;
  }
  if (!BindInteger(find, 1, id)) {
    error = StoreFailure(store, "bind");
    return false;
  }
  bool row = false;
  if (!NextRow(store, find, row, error)) return false;
  // An unknown id is a success that leaves entry empty.
  if (!row) return true;
  entry = ReadVersion(find);
  keyHash = ColumnBlob(find, VersionColumnCount);
  siteId = sqlite3_column_int64(find.Handle, VersionColumnCount + 1);
  return true;
}

bool FindActiveEntry(CampaignStore& store, const std::string& observer, std::int64_t slot,
                     std::optional<StoredEntry>& entry, std::string& error) {
  entry.reset();
  Statement find;
  // Only versions currently in force and active for this observer at this slot match; the
  // versions_by_observer index on (observer, slot) serves the lookup.
  if (!Prepare(store,
               "SELECT " + VersionColumns() +
                   " FROM versions v JOIN entries e ON v.entry = e.id AND v.revision = e.latest"
                   " WHERE v.observer = ?1 AND v.slot = ?2 AND v.state = 'active'",
               find, error)) {
    return false;
  }
  if (!BindText(find, 1, observer) || !BindInteger(find, 2, slot)) {
    error = StoreFailure(store, "bind");
    return false;
  }
  std::vector<StoredEntry> found;
  if (!ReadVersions(store, find, found, error)) return false;
  // When several rows match, the first that SQLite returns is kept, as the query has no ORDER BY.
  if (!found.empty()) entry = found.front();
  return true;
}

bool EntryHistory(CampaignStore& store, std::int64_t id, std::vector<StoredEntry>& versions,
                  std::string& error) {
  // Unlike the other reads this joins every version, not only the latest, so the history runs from
  // the first revision to the one in force.
  return ReadVersionsOf(store,
                        " FROM versions v JOIN entries e ON v.entry = e.id WHERE e.id = ?1"
                        " ORDER BY v.revision",
                        id, versions, error);
}

bool AddSite(CampaignStore& store, const StoredSite& site, const std::string& keyHash,
             std::int64_t& id, std::string& error) {
  if (!Execute(store, "BEGIN IMMEDIATE", error)) return false;
  if (!InsertSite(store, site, keyHash, id, error)) return Rollback(store);
  return Commit(store, error);
}

bool AddEntryOfNewSite(CampaignStore& store, const StoredSite& site, const std::string& siteKeyHash,
                       const EntryFields& fields, std::int64_t slot, const std::string& keyHash,
                       std::int64_t& siteId, std::int64_t& id, std::string& error) {
  if (!Execute(store, "BEGIN IMMEDIATE", error)) return false;
  // Site and entry share one transaction, so if the entry fails the new site is rolled back too.
  if (!InsertSite(store, site, siteKeyHash, siteId, error) ||
      !InsertEntry(store, fields, slot, keyHash, siteId, id, error)) {
    return Rollback(store);
  }
  return Commit(store, error);
}

bool FindSiteByName(CampaignStore& store, const std::string& observer,
                    std::optional<StoredSite>& site, std::string& error) {
  return FindSite(store, "observer", observer, false, site, error);
}

bool FindSiteByKey(CampaignStore& store, const std::string& keyHash,
                   std::optional<StoredSite>& site, std::string& error) {
  return FindSite(store, "key_hash", keyHash, true, site, error);
}

bool SiteEntries(CampaignStore& store, std::int64_t siteId, std::vector<StoredEntry>& entries,
                 std::string& error) {
  // Each entry of the site in its latest version, whatever its state, ordered by id.
  return ReadVersionsOf(
      store,
      " FROM entries e JOIN versions v ON v.entry = e.id AND v.revision = e.latest"
      " WHERE e.site = ?1 ORDER BY e.id",
      siteId, entries, error);
}

bool ReadSnapshot(CampaignStore& store, CampaignSnapshot& snapshot, std::string& error) {
  Statement read;
  // A plain BEGIN takes one read snapshot at the first read, so the revision, entries and reasons
  // all come from the same committed state even while another connection writes.
  if (!Execute(store, "BEGIN", error)) return false;
  const bool ok =
      ReadInteger(store, "SELECT revision FROM campaign", snapshot.Revision, error) &&
      Prepare(store,
              "SELECT " + VersionColumns() +
                  " FROM entries e JOIN versions v ON v.entry = e.id AND v.revision = e.latest"
                  " ORDER BY e.id",
              read, error) &&
      ReadVersions(store, read, snapshot.Entries, error) &&
      ReadReasons(store, snapshot.Reasons, error);
  Release(read);  // done with before the transaction ends
  if (!ok) return Rollback(store);
  return Execute(store, "COMMIT", error);
}

bool StoreRevision(CampaignStore& store, std::int64_t& revision, std::string& error) {
  return ReadInteger(store, "SELECT revision FROM campaign", revision, error);
}

// BeginChange, CommitChange and AbandonChange let a caller group several writes in one transaction
// that still ends in Commit's path check; AbandonChange returns false, as Rollback does.
bool BeginChange(CampaignStore& store, std::string& error) {
  return Execute(store, "BEGIN IMMEDIATE", error);
}

bool CommitChange(CampaignStore& store, std::string& error) { return Commit(store, error); }

bool AbandonChange(CampaignStore& store) { return Rollback(store); }

}  // namespace server
