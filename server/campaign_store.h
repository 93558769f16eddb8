// The campaign's database, one SQLite file: the campaign itself, the
// observers' sites and every entry with its whole history.  Nothing is ever
// deleted: a correction, a withdrawal, a rejection and a restoration are
// each a new version of the entry, and each change committed counts one
// revision of the campaign.
#ifndef SERVER_CAMPAIGN_STORE_H_
#define SERVER_CAMPAIGN_STORE_H_

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// The version of the schema, in PRAGMA user_version.
constexpr int SchemaVersion = 1;

// The longest a statement waits for a lock another connection holds.
constexpr int BusyTimeoutMilliseconds = 10000;

enum class CampaignKind { Timings, Positions };

// The campaign, as init made it.
struct CampaignRecord {
  std::string Title;
  std::string Date;    // YYYY-MM-DD, UT
  std::string Planet;  // "mercury" or "venus", as --planet names it
  CampaignKind Kind = CampaignKind::Timings;
  std::string TokenHash;  // of the organiser's token
};

// The fields of one entry as the observer gave them, each the text of a
// column of the campaign's CSV ("" for one not given).
struct EntryFields {
  std::string Observer, Latitude, Longitude, Height;
  std::string Contact, Time, Date, Uncertainty;  // timings: contact, time, date, uncertainty
  std::string X, Y;                              // positions: time, x, y, date
};

// One field of an entry: its column's name, in the campaign's CSV and in
// the store, and its member.
struct EntryColumn {
  std::string_view Name;
  std::string EntryFields::*Member;
};

// Every field of an entry, in the order of the store's columns of a
// version.
constexpr std::array<EntryColumn, 10> EntryColumns = {{
    {"observer", &EntryFields::Observer},
    {"latitude", &EntryFields::Latitude},
    {"longitude", &EntryFields::Longitude},
    {"height", &EntryFields::Height},
    {"contact", &EntryFields::Contact},
    {"time", &EntryFields::Time},
    {"date", &EntryFields::Date},
    {"uncertainty", &EntryFields::Uncertainty},
    {"x", &EntryFields::X},
    {"y", &EntryFields::Y},
}};

// Where an entry stands.
enum class EntryState { Active, Withdrawn, Rejected };

// One entry at its latest version.
struct StoredEntry {
  std::int64_t Id = 0;
  EntryFields Fields;
  std::int64_t Slot = 0;  // the contact (timings) or the instant (positions): one per observer
  EntryState State = EntryState::Active;
  std::int64_t Revision = 0;  // of its latest version
};

// A registered site: the observer's name is its identity.
struct StoredSite {
  std::int64_t Id = 0;
  std::string Observer, Latitude, Longitude, Height;
};

// The organiser's reason for a rejection or a restoration: the version of
// the entry it was given with.
struct EntryReason {
  std::int64_t Entry = 0;
  std::int64_t Revision = 0;  // of the version the judgement made
  std::string Text;
};

// Every entry at its latest version and the revision they make.
struct CampaignSnapshot {
  std::vector<StoredEntry> Entries;  // by id
  std::int64_t Revision = 0;
  std::vector<EntryReason> Reasons;  // every reason given, by entry, then revision
};

// A statement of the store's, prepared once and kept for the connection's
// life: every submission runs the same few, and preparing one costs more
// than running it.
struct PreparedStatement {
  std::string Sql;
  sqlite3_stmt* Handle = nullptr;
  bool InUse = false;  // lent to a caller now: one nested in it prepares its own
};

struct CampaignStore {
  sqlite3* Db = nullptr;
  std::string Path;
  // Finalized by CloseStore; a deque, whose elements stay where they are as
  // it grows, for they are lent by address.
  std::deque<PreparedStatement> Prepared;
  // The file at Path is no longer the one open: it was removed or replaced
  // under the server, and no change is committed from then on.
  bool Moved = false;
};

// What is said of a database removed or replaced under the server.
constexpr std::string_view MovedProblem =
    "was removed or replaced while the server ran: no change is taken until the server is "
    "started again on the database";

// OpenStore: opens (or creates) the database.
// Given:    path; create, whether a missing file is made.
// Returned: true and store; else false and error, "PATH: why".
// Notes:    WAL journal, synchronous=FULL (a commit is on the disc before it
//           returns), a busy timeout of BusyTimeoutMilliseconds, foreign
//           keys on; the schema is created in an empty file, and a file of
//           another schema version is refused.
bool OpenStore(const std::string& path, bool create, CampaignStore& store, std::string& error);

// CheckWritable: commits a change that changes nothing, so that a
// database that cannot be written, or whose journal cannot be made beside
// it, is told at the start rather than at the first entry.
// Returned: false and error, "PATH: cannot be written: why".
bool CheckWritable(CampaignStore& store, std::string& error);

// CloseStore: closes the database (nothing when it is not open).
void CloseStore(CampaignStore& store);

// CreateCampaign: writes the campaign of a new database.
// Returned: false and error when the file already holds one.
bool CreateCampaign(CampaignStore& store, const CampaignRecord& campaign, std::string& error);

// ReadCampaign: the campaign; false and error when the file holds none.
bool ReadCampaign(CampaignStore& store, CampaignRecord& campaign, std::string& error);

// Every change below is committed only while the file at the store's Path
// is the one open (SQLite's own check of its inode), looked at before the
// commit and after it: when it is not, the change is rolled back (or, when
// the file went meanwhile, reported failed though committed to the file
// that went), store.Moved is set, and error ends in MovedProblem.

// AddEntry: a new entry, active, of its site.
// Given:    fields; slot; keyHash, the hash of its private key; siteId.
// Returned: true and id; else false and error.
bool AddEntry(CampaignStore& store, const EntryFields& fields, std::int64_t slot,
              const std::string& keyHash, std::int64_t siteId, std::int64_t& id,
              std::string& error);

// ChangeEntry: a new version of an entry, its fields and state, and the
// organiser's reason for it when one is given (judgement_reasons), in one
// transaction.
bool ChangeEntry(CampaignStore& store, std::int64_t id, const EntryFields& fields,
                 std::int64_t slot, EntryState state, std::string& error,
                 std::string_view reason = {});

// FindEntry: an entry at its latest version, nothing when there is none.
// Returned: entry and keyHash and siteId; false only on a failed read (error).
bool FindEntry(CampaignStore& store, std::int64_t id, std::optional<StoredEntry>& entry,
               std::string& keyHash, std::int64_t& siteId, std::string& error);

// FindActiveEntry: the observer's active entry of that slot, if any.
bool FindActiveEntry(CampaignStore& store, const std::string& observer, std::int64_t slot,
                     std::optional<StoredEntry>& entry, std::string& error);

// EntryHistory: every version of an entry, oldest first.
bool EntryHistory(CampaignStore& store, std::int64_t id, std::vector<StoredEntry>& versions,
                  std::string& error);

// AddSite: a new site; its name must be free (FindSiteByName).
bool AddSite(CampaignStore& store, const StoredSite& site, const std::string& keyHash,
             std::int64_t& id, std::string& error);

// AddEntryOfNewSite: a new site and its first entry, in one transaction.
// Returned: true, siteId and id; else false and error (neither is added).
bool AddEntryOfNewSite(CampaignStore& store, const StoredSite& site, const std::string& siteKeyHash,
                       const EntryFields& fields, std::int64_t slot, const std::string& keyHash,
                       std::int64_t& siteId, std::int64_t& id, std::string& error);

// FindSiteByName, FindSiteByKey: the site of that name, or of the key whose
// hash is keyHash; nothing when there is none; false only on a failed read.
bool FindSiteByName(CampaignStore& store, const std::string& observer,
                    std::optional<StoredSite>& site, std::string& error);
bool FindSiteByKey(CampaignStore& store, const std::string& keyHash,
                   std::optional<StoredSite>& site, std::string& error);

// SiteEntries: the site's entries at their latest versions, by id.
bool SiteEntries(CampaignStore& store, std::int64_t siteId, std::vector<StoredEntry>& entries,
                 std::string& error);

// ReadSnapshot: every entry at its latest version, the revision and every
// reason the organiser gave, read in one transaction.
bool ReadSnapshot(CampaignStore& store, CampaignSnapshot& snapshot, std::string& error);

// StoreRevision: the number of changes committed.
bool StoreRevision(CampaignStore& store, std::int64_t& revision, std::string& error);

// EntryStateName: "active", "withdrawn" or "rejected", as stored.
const char* EntryStateName(EntryState state);

// BeginChange, CommitChange, AbandonChange: a change of the store's
// callers in a transaction of its own: begun (BEGIN IMMEDIATE), committed
// as every change above is (CommitChange: false and error when the file at
// the path is no longer the one open, or the commit failed, the change then
// rolled back) or rolled back after a failure (AbandonChange, always false).
bool BeginChange(CampaignStore& store, std::string& error);
bool CommitChange(CampaignStore& store, std::string& error);
bool AbandonChange(CampaignStore& store);

}  // namespace server

#endif  // SERVER_CAMPAIGN_STORE_H_
