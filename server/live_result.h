// The campaign's result as it builds up: the active entries reduced by the
// very code transit-campaign runs on the export, in one background thread
// after each committed change (a burst of changes makes one reduction),
// never per request.  The requests read the latest result, a snapshot
// shared and swapped whole under a lock.
#ifndef SERVER_LIVE_RESULT_H_
#define SERVER_LIVE_RESULT_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/campaign_store.h"
#include "server/result_history.h"

namespace server {

// What became of one entry.
struct EntryVerdict {
  std::int64_t EntryId = 0;  // the entry's id; 0 for an entry not reduced
  std::string Status;        // "used", "rejected: ...", "not seen: ...", "withdrawn", ...
  // The residual: timings, seconds of time; positions, the length of the
  // residual of x and y, solar radii; nothing when the fit gives none.
  std::optional<long double> Residual;
};

// The statuses of the entries no longer in force.
constexpr std::string_view WithdrawnStatus = "withdrawn";
constexpr std::string_view OrganiserRejectedStatus = "rejected by the organiser";

struct LiveResult {
  std::int64_t Revision = 0;  // of the snapshot reduced
  std::size_t Entries = 0;    // active ones, reduced
  std::size_t Used = 0, Rejected = 0, NotSeen = 0;
  std::size_t PendingSites = 0;  // sites awaiting approval, their entries left out
  // Nothing while the fit is undefined.
  std::optional<long double> AuRe, AuReError, AuKm, AuKmError, PiArcsec, PiArcsecError;
  std::string Line;    // "Astronomical unit: N RE +/- M RE", or "... undefined"
  std::string Report;  // the report's text
  // The campaign's pictures, SVG, "" while there are none: of timings
  // their residuals and the map of the sites, of positions the places.
  std::string ResidualsSvg, MapSvg, PlacesSvg;
  std::vector<StoredEntry> All;        // every entry, by id
  std::vector<EntryVerdict> Verdicts;  // one per entry of All
  std::string Export;                  // the CSV reduced
  // The history of the results up to this one, as the database keeps it.
  std::shared_ptr<const std::vector<HistoryPoint>> History;
};

// The line shown while nothing is reduced.
constexpr std::string_view UndefinedLine = "Astronomical unit: undefined";

// ReduceSnapshot: the result of a snapshot.
// Given:    campaign; snapshot, every entry at its latest version.
// Returned: the result of the export of the snapshot read by the
//           campaign's CSV reader and reduced as transit-campaign --date
//           reduces it: timings by FitTimings with Halley's and Delisle's
//           methods, positions by the least-squares fit (without the pairs,
//           whose number grows as the square of the rows).
LiveResult ReduceSnapshot(const CampaignRecord& campaign, const CampaignSnapshot& snapshot);

// The reducer: one thread, woken by each committed change.
struct LiveReducer {
  CampaignRecord Campaign;
  CampaignStore Reader;  // its own connection to the database
  std::mutex Lock;       // guards the members below
  std::condition_variable Wake;
  bool Changed = false;
  bool Stopping = false;
  std::shared_ptr<const LiveResult> Current;
  // Notified with each result published, and when the reducer stops.
  std::condition_variable Published;
  std::uint64_t Publications = 0;  // the results published
  std::string Error;               // the last failed read, for the log
  // The result's history as the reducer's thread has recorded it.
  std::vector<HistoryPoint> History;
  std::thread Thread;
};

// StartReducer: opens the reader's connection, reads the result's history
// (making its table where there is none), reduces once (so that a result is
// there before the first request), and starts the thread.  Each result is
// recorded in the history (RecordResult) through the reader's connection.
// Returned: false and error when the database cannot be read.
bool StartReducer(LiveReducer& reducer, const CampaignRecord& campaign, const std::string& path,
                  std::string& error);

// NoteChange: wakes the reducer after a change is committed.
void NoteChange(LiveReducer& reducer);

// WaitForResult: waits for a result newer than the one seen.
// Given:    reducer; seen, the publications counted so far (0 at first).
// Returned: true, result the latest and seen its count; false once the
//           reducer stops.
bool WaitForResult(LiveReducer& reducer, std::uint64_t& seen,
                   std::shared_ptr<const LiveResult>& result);

// StopReducer: ends the thread (after the reduction under way) and closes
// its connection; WaitForResult returns false from then on.
void StopReducer(LiveReducer& reducer);

}  // namespace server

#endif  // SERVER_LIVE_RESULT_H_
