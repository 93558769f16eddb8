#include "server/committed_reads.h"

#include <unordered_map>

#include "server/site_approval.h"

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
  return ReadSnapshot(reader.Store, snapshot, error) &&
         LeaveOutPendingSites(reader.Store, snapshot, pendingSites, error);
}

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
  for (std::size_t i = 0; i < live.All.size() && i < live.Verdicts.size(); ++i) {
    reduced.emplace(live.All[i].Id, i);
  }
  result.All = snapshot.Entries;
  result.Verdicts.reserve(result.All.size());
  for (const StoredEntry& entry : result.All) {
    const auto found = reduced.find(entry.Id);
    if (found != reduced.end() && live.All[found->second].Revision == entry.Revision) {
      result.Verdicts.push_back(live.Verdicts[found->second]);
      continue;
    }
    EntryVerdict verdict{.EntryId = entry.Id, .Status = {}, .Residual = {}};
    verdict.Status = entry.State == EntryState::Withdrawn  ? WithdrawnStatus
                     : entry.State == EntryState::Rejected ? OrganiserRejectedStatus
                                                           : NotYetReducedStatus;
    result.Verdicts.push_back(std::move(verdict));
  }
  return result;
}

}  // namespace server
