// What the organiser is shown and given, read from the database as
// committed: the export and the organiser's list of entries each come from
// one read transaction of a connection of their own, never from the live
// result, which reaches the database's revision only after its reduction.
// So the export holds every entry already answered, and the page after a
// Reject or a Restore shows it.
#ifndef SERVER_COMMITTED_READS_H_
#define SERVER_COMMITTED_READS_H_

#include <mutex>
#include <string>
#include <string_view>

#include "server/campaign_store.h"
#include "server/live_result.h"
#include "server/organiser_filter.h"

namespace server {

// The status of an active entry that the live result has not yet reduced
// in its latest version.
constexpr std::string_view NotYetReducedStatus = "not yet reduced";

struct CommittedReader {
  std::mutex Lock;  // guards Store
  CampaignStore Store;
};

// OpenCommittedReader: opens the reader's own connection to the database.
// Returned: false and error, "PATH: why".
bool OpenCommittedReader(CommittedReader& reader, const std::string& path, std::string& error);

// CloseCommittedReader: closes it (nothing when it is not open).
void CloseCommittedReader(CommittedReader& reader);

// ReadCommitted: every entry at its latest version as committed, and the
// revision, in one read transaction; the entries of the sites that await
// approval left out, as the live result leaves them (LeaveOutPendingSites),
// so that the export reduces to the live result.
bool ReadCommitted(CommittedReader& reader, CampaignSnapshot& snapshot, std::string& error);

// ReadCommittedSites: every site, by id, with the count of its entries
// given and in force, as committed (a read of its own, after the
// snapshot's); Pending is left false.
bool ReadCommittedSites(CommittedReader& reader, std::vector<SiteRow>& sites, std::string& error);

// ReadCommittedHistory: every version of an entry, oldest first, and every
// reason given with one, in one read transaction (none: no such entry).
bool ReadCommittedHistory(CommittedReader& reader, std::int64_t id,
                          std::vector<StoredEntry>& versions, std::vector<EntryReason>& reasons,
                          std::string& error);

// CommittedEntries: the live result with the entries of snapshot in place
// of its own, for a page of every entry.
// Given:    live, the latest result; snapshot, read after it.
// Returned: live's line, counts, report and pictures; snapshot's entries,
//           each with live's verdict where live reduced that very version
//           (its revision), else the status of its state (withdrawn,
//           rejected by the organiser, or NotYetReducedStatus).
LiveResult CommittedEntries(const LiveResult& live, const CampaignSnapshot& snapshot);

}  // namespace server

#endif  // SERVER_COMMITTED_READS_H_
