/*
 * Serves the organiser's pages and export from a SQLite connection of the reader's own. Each
 * function that uses the connection holds the reader's mutex for its whole run, so only one read
 * uses it at a time. OpenCommittedReader must come before the reads. ReadCommittedHistory wraps
 * its two reads in one transaction, and ReadCommittedSites is a single statement. CommittedEntries
 * needs no database: it merges a snapshot already read with the live result's verdicts.
 */
#include "server/committed_reads.h"

#include <unordered_map>

#include <sqlite3.h>

#include "server/judgement_reasons.h"
#include "server/site_approval.h"
#include "server/store_statement.h"

namespace server {

bool OpenCommittedReader(CommittedReader& reader, const std::string& path, std::string& error) {
  std::lock_guard<std::mutex> lock(reader.Lock);
  return OpenStore(path, false, reader.Store, error);
}

void CloseCommittedReader(CommittedReader& reader) {
  std::lock_guard<std::mutex> lock(reader.Lock);
  CloseStore(reader.Store);
}

bool ReadCommitted(CommittedReader& reader, CampaignSnapshot& snapshot, std::string& error) {
  std::lock_guard<std::mutex> lock(reader.Lock);
  std::size_t pendingSites = 0;
  // The && runs LeaveOutPendingSites only after a successful ReadSnapshot; the count it returns is
  // not used here.
  return ReadSnapshot(reader.Store, snapshot, error) &&
         LeaveOutPendingSites(reader.Store, snapshot, pendingSites, error);
}

bool ReadCommittedSites(CommittedReader& reader, std::vector<SiteRow>& sites, std::string& error) {
  std::lock_guard<std::mutex> lock(reader.Lock);
  CampaignStore& store = reader.Store;
  sites.clear();
  Statement read;
  // The LEFT JOINs keep sites without entries, which get count 0. Versions are joined only at each
  // entry's latest revision, so the sum counts entries whose latest version is active, and
  // coalesce turns a site's NULL sum into 0. A site whose three entries are latest active,
  // withdrawn and active gets Given 3, InForce 2.
  if (!Prepare(store,
               "SELECT s.id, s.observer, s.latitude, s.longitude, s.height, count(e.id),"
               " coalesce(sum(v.state = 'active'), 0) FROM sites s"
               " LEFT JOIN entries e ON e.site = s.id"
               " LEFT JOIN versions v ON v.entry = e.id AND v.revision = e.latest"
               " GROUP BY s.id ORDER BY s.id",
               read, error)) {
    return false;
  }
  for (;;) {
    const int step = sqlite3_step(read.Handle);
    if (step == SQLITE_DONE) return true;
    // Any step result other than a row or SQLITE_DONE ends the read with an error, and sites keeps
    // the rows read so far.
    if (step != SQLITE_ROW) {
      error = StoreFailure(store, "read the sites");
      return false;
    }
    sites.push_back({.Site = {.Id = sqlite3_column_int64(read.Handle, 0),
                              .Observer = ColumnText(read, 1),
                              .Latitude = ColumnText(read, 2),
                              .Longitude = ColumnText(read, 3),
                              .Height = ColumnText(read, 4)},
                     .Given = static_cast<std::size_t>(sqlite3_column_int64(read.Handle, 5)),
                     .InForce = static_cast<std::size_t>(sqlite3_column_int64(read.Handle, 6)),
                     .Pending = false});
  }
}

bool ReadCommittedHistory(CommittedReader& reader, std::int64_t id,
                          std::vector<StoredEntry>& versions, std::vector<EntryReason>& reasons,
                          std::string& error) {
  std::lock_guard<std::mutex> lock(reader.Lock);
  CampaignStore& store = reader.Store;
  // Both reads share one transaction, so a write committed between them cannot pair versions with
  // reasons from another revision.
  if (sqlite3_exec(store.Db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = StoreFailure(store, "read the history");
    return false;
  }
  const bool read = EntryHistory(store, id, versions, error) && ReadReasons(store, reasons, error);
  // The entry is only read, so COMMIT and ROLLBACK both just end the transaction and leave the
  // connection free for the next read.
  sqlite3_exec(store.Db, read ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
  return read;
}

// Every field of live except All and Verdicts is copied one by one, so a field added to LiveResult
// reaches the page only if it is also copied here.
LiveResult CommittedEntries(const LiveResult& live, const CampaignSnapshot& snapshot) {
  LiveResult result;
  result.Revision = live.Revision;
  result.Entries = live.Entries;
  result.Used = live.Used;
  result.Rejected = live.Rejected;
  result.NotSeen = live.NotSeen;
  result.AuRe = live.AuRe;
  result.AuReError = live.AuReError;
  result.AuKm = live.AuKm;
  result.AuKmError = live.AuKmError;
  result.PiArcsec = live.PiArcsec;
  result.PiArcsecError = live.PiArcsecError;
  result.Line = live.Line;
  result.Report = live.Report;
  // The entries' verdicts by id, with the revision of the version reduced.
  std::unordered_map<std::int64_t, std::size_t> reduced;
  // Both sizes bound the loop, so a Verdicts vector shorter than All is never overrun; if an id
  // repeats, emplace keeps its first index.
  for (std::size_t i = 0; i < live.All.size() && i < live.Verdicts.size(); ++i) {
    reduced.emplace(live.All[i].Id, i);
  }
  result.All = snapshot.Entries;
  result.Verdicts.reserve(result.All.size());
  for (const StoredEntry& entry : result.All) {
    const auto found = reduced.find(entry.Id);
    // A verdict is reused only when live reduced this very revision. In the test, entry 1,
    // committed at revision 5 against live's revision 1, gets "rejected by the organiser", while
    // entry 2 at revision 2 keeps "rejected: 9.1 sigma".
    if (found != reduced.end() && live.All[found->second].Revision == entry.Revision) {
      result.Verdicts.push_back(live.Verdicts[found->second]);
      continue;
    }
    // Otherwise the status follows the committed state and Residual stays empty.
    EntryVerdict verdict{.EntryId = entry.Id, .Status = {}, .Residual = {}};
    verdict.Status = entry.State == EntryState::Withdrawn  ? WithdrawnStatus
                     : entry.State == EntryState::Rejected ? OrganiserRejectedStatus
                                                           : NotYetReducedStatus;
    result.Verdicts.push_back(std::move(verdict));
  }
  return result;
}

}  // namespace server
