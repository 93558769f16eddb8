/*
 * Reduces a campaign snapshot to a LiveResult and keeps one current result published by a
 * background thread. ReduceSnapshot gives a status to each entry that is not active, then, if any
 * entry is active, reduces the export either as timings or as positions. Either way it fills the
 * report, the pictures, each entry's verdict and the counts. StartReducer opens the reducer's own
 * connection, reduces once and starts RunReducer. NoteChange wakes that thread, which reads a
 * fresh snapshot, reduces it, records it in the history and swaps it in whole. WaitForResult
 * blocks until a newer publication appears, and StopReducer must come last.
 */
#include "server/live_result.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <utility>

#include <unistd.h>

#include "almanac/planet.h"
#include "campaign/common/transit_date.h"
#include "campaign/positions/fit.h"
#include "campaign/positions/fit_report.h"
#include "campaign/positions/instant_setups.h"
#include "campaign/positions/model.h"
#include "campaign/positions/pair_statistics.h"
#include "campaign/positions/position_result.h"
#include "campaign/positions/svg_picture.h"
#include "campaign/tables/timing_table.h"
#include "campaign/timings/classical_methods.h"
#include "campaign/timings/fit.h"
#include "campaign/timings/report.h"
#include "campaign/timings/svg_picture.h"
#include "campaign/timings/timing_result.h"
#include "campaign/timings/words.h"
#include "server/campaign_export.h"
#include "server/history_store.h"
#include "server/site_approval.h"
#include "toolkit/output_stream.h"

namespace server {

namespace {

// The pause after a failed read; the failure sets Changed again, so without this pause the thread
// would retry at once in a loop.
constexpr std::chrono::seconds RetryPause{1};

// A NaN or an infinity becomes nothing, so a result never holds a number that is not finite.
std::optional<long double> Finite(long double value) {
  return std::isfinite(value) ? std::optional<long double>(value) : std::nullopt;
}

// A stream with no file descriptor; what is written is read back from Buffer and moved into the
// result.
toolkit::OutputStream MemoryStream() {
  return toolkit::OutputStream{.Fd = toolkit::MemoryOutput, .Buffer = {}, .Error = 0};
}

// Venus is the starting value, kept where ParsePlanet sets no other.
almanac::Planet CampaignPlanet(const CampaignRecord& campaign) {
  almanac::Planet planet = almanac::Planet::Venus;
  almanac::ParsePlanet(campaign.Planet, planet);
  return planet;
}

// The fit's parallax and the astronomical unit in Earth radii and km, as
// the campaign's result record gives them.
void TakeParallax(const campaign::ParallaxResult& p, LiveResult& result) {
  result.PiArcsec = Finite(p.Parallax);
  result.PiArcsecError = Finite(p.ParallaxError);
  result.AuRe = Finite(p.AstronomicalUnitRe);
  result.AuReError = Finite(p.AstronomicalUnitReError);
  result.AuKm = Finite(p.AstronomicalUnitKm);
  result.AuKmError = Finite(p.AstronomicalUnitKmError);
}

// On failure of the table or the transit date, Report becomes the error, and Line, the pictures
// and the parallax stay as ReduceSnapshot left them.
void ReduceTimings(const CampaignRecord& campaign, const ExportTable& rows, LiveResult& result) {
  const toolkit::CsvTable& csv = rows.Csv;
  campaign::TimingReduction reduction;
  campaign::TimingTable& table = reduction.Table;
  std::string error;
  if (!campaign::BuildTimingTable(csv, table, error) ||
      !campaign::ReadTransitOfDate(campaign.Date, CampaignPlanet(campaign), reduction.Date,
                                   reduction.Resolved, error)) {
    result.Report = error;
    return;
  }
  // The pages speak of entries by their ids, not of the export's lines.
  for (const campaign::Timing& timing : table.Rows) {
    // EntryOfLine maps an export line to an index into result.All, so a row reads, for example,
    // "entry 17". One name is pushed per row, in the table's order.
    table.RowNames.push_back("entry " +
                             std::to_string(result.All[EntryOfLine(rows, timing.Line)].Id));
  }
  // The fit comes first because Halley's and Delisle's methods both take it.
  reduction.Fit = FitTimings(table, reduction.Resolved.Event, reduction.Date);
  reduction.Halley = campaign::HalleysMethod(table, reduction.Fit);
  reduction.Delisle = campaign::DelislesMethod(table, reduction.Fit);
  const campaign::TimingFit& fit = reduction.Fit;
  toolkit::OutputStream text = MemoryStream(), residuals = MemoryStream(), map = MemoryStream();
  campaign::WriteTimingReport(text, table, fit, reduction.Halley, reduction.Delisle);
  campaign::WriteTimingSvg(residuals, table, fit, campaign::TimingResidualsArea);
  campaign::WriteTimingSvg(map, table, fit, campaign::TimingMapArea);
  result.Report = std::move(text.Buffer);
  result.Line = campaign::TimingAstronomicalUnitLine(fit);
  result.ResidualsSvg = std::move(residuals.Buffer);
  result.MapSvg = std::move(map.Buffer);
  // fit.Rows and fit.Model.Rows are indexed by the same row as table.Rows. Each verdict is written
  // at its entry's index, replacing the blank one ReduceSnapshot made.
  for (std::size_t row = 0; row < table.Rows.size(); ++row) {
    const campaign::TimingOutcome& outcome = fit.Rows[row];
    EntryVerdict& verdict = result.Verdicts[EntryOfLine(rows, outcome.Line)];
    verdict.Status = campaign::VerdictStatus(outcome, fit.Model.Rows[row]);
    verdict.Residual = Finite(outcome.Residual);
    // Each comparison adds 1 or 0.
    result.Used += outcome.Verdict == campaign::TimingVerdict::Used;
    result.NotSeen += outcome.Verdict == campaign::TimingVerdict::NotSeen;
  }
  // The rows neither used nor unseen are counted as rejected: 10 rows with 7 used and 1 not seen
  // leave 2 rejected.
  result.Rejected = table.Rows.size() - result.Used - result.NotSeen;
  const campaign::ParallaxResult p =
      campaign::TimingResult(std::string(ExportFileName), reduction).Fit.Result;
  // The parallax is taken only when the fit is defined and the astronomical unit in Earth radii
  // and its error are finite; otherwise every parallax field stays nothing.
  if (p.Defined && std::isfinite(p.AstronomicalUnitRe) &&
      std::isfinite(p.AstronomicalUnitReError)) {
    TakeParallax(p, result);
  }
}

// The positions are reduced with no setup file and need the ephemeris LoadSetups gives. Without
// the table, the setups or the ephemeris, Report holds the error.
void ReducePositions(const CampaignRecord& campaign, const ExportTable& rows, LiveResult& result) {
  const toolkit::CsvTable& csv = rows.Csv;
  campaign::ObservationTable table;
  std::vector<campaign::InstantSetup> setups;
  std::optional<campaign::CampaignEphemeris> ephemeris;
  const campaign::CampaignRequest request{.Observations = std::string(ExportFileName),
                                          .SetupFile = "",
                                          .Date = campaign.Date,
                                          .Body = CampaignPlanet(campaign)};
  std::string error;
  if (!campaign::BuildObservationTable(csv, table, error) ||
      !campaign::LoadSetups(request, table, setups, ephemeris, error) || !ephemeris) {
    result.Report = error;
    return;
  }
  const campaign::PositionModel model = ModelFromEphemeris(table, *ephemeris);
  const campaign::PositionFit fit = FitPositions(table, model);
  toolkit::OutputStream text = MemoryStream(), svg = MemoryStream();
  campaign::WriteFitReport(text, table, model, fit);
  campaign::PairSums sums =
      campaign::StartPairSums(table.Observers.size());  // the pairs are left out
  campaign::WriteSvgPicture(svg, campaign::StartPictureSamples(0), campaign::Summarize(sums), table,
                            campaign::RowsFitted(fit));
  result.Report = std::move(text.Buffer);
  result.Line = campaign::FitAstronomicalUnitLine(fit);
  result.PlacesSvg = std::move(svg.Buffer);
  // Each row lands in exactly one of the three counts, so Used + NotSeen + Rejected equals the
  // rows. The residual is the length of x and y, so residuals of 3 and 4 give 5.
  for (std::size_t row = 0; row < table.Rows.size(); ++row) {
    const campaign::RowOutcome& outcome = fit.Rows[row];
    EntryVerdict& verdict = result.Verdicts[EntryOfLine(rows, outcome.Line)];
    const std::string status = campaign::RowStatus(model, fit, row);
    verdict.Residual = Finite(std::hypot(outcome.ResidualX, outcome.ResidualY));
    if (outcome.LeftOut != campaign::RowLeftOut::No) {
      verdict.Status = "not seen: " + status;
      ++result.NotSeen;
    } else if (outcome.X == campaign::FitVerdict::Used && outcome.Y == campaign::FitVerdict::Used) {
      verdict.Status = status;
      ++result.Used;
    } else {
      verdict.Status = "rejected: " + status;
      ++result.Rejected;
    }
  }
  TakeParallax(campaign::PositionResult(std::string(ExportFileName), table, model, fit, ephemeris,
                                        std::nullopt, "")
                   .Fit.Result,
               result);
}

// The snapshot the result is of: every entry but those of the sites that
// await approval, which are counted.
bool ReadCountedSnapshot(LiveReducer& reducer, CampaignSnapshot& snapshot,
                         std::size_t& pendingSites, std::string& error) {
  // The pending sites are left out only once the read has succeeded.
  return ReadSnapshot(reducer.Reader, snapshot, error) &&
         LeaveOutPendingSites(reducer.Reader, snapshot, pendingSites, error);
}

// Writes "transit-server: the live result: ERROR" on standard error.
void ComplainOfRead(const std::string& error) {
  toolkit::OutputStream err{.Fd = STDERR_FILENO, .Buffer = {}, .Error = 0};
  toolkit::Write(err, "transit-server: the live result: " + error + "\n");
  toolkit::FlushOutput(err);
}

// Time is the moment of recording, not of the snapshot.
HistoryPoint PointOf(const LiveResult& result) {
  return {.Id = 0,
          .Revision = result.Revision,
          .Entries = result.Entries,
          .Used = result.Used,
          .AuRe = result.AuRe,
          .AuReError = result.AuReError,
          .AuKm = result.AuKm,
          .AuKmError = result.AuKmError,
          .Time = UtcTimeText(static_cast<std::int64_t>(std::time(nullptr)))};
}

// The result of the snapshot, recorded in the history; a history that
// cannot be written is said on standard error and the result goes out
// with the history as it was.
std::shared_ptr<const LiveResult> Reduced(LiveReducer& reducer, const CampaignSnapshot& snapshot,
                                          std::size_t pendingSites) {
  // Only the reducer's thread, or StartReducer before that thread exists, touches History, so it
  // is read and appended to without the lock.
  LiveResult result = ReduceSnapshot(reducer.Campaign, snapshot);
  result.PendingSites = pendingSites;
  std::string error;
  if (!RecordResult(reducer.Reader, reducer.History, PointOf(result), error)) {
    ComplainOfRead(error);
  }
  // The history is copied, so later points that the thread appends never change a result already
  // published.
  result.History = std::make_shared<const std::vector<HistoryPoint>>(reducer.History);
  return std::make_shared<const LiveResult>(std::move(result));
}

void RunReducer(LiveReducer* reducer) {
  while (true) {
    {
      std::unique_lock<std::mutex> lock(reducer->Lock);
      // The predicate covers spurious wakeups. Several NoteChange calls before this thread wakes
      // set Changed only once and make one reduction.
      reducer->Wake.wait(lock, [reducer] { return reducer->Changed || reducer->Stopping; });
      // Stopping is checked before Changed, so a stop wins over a pending change.
      if (reducer->Stopping) return;
      // Changed is cleared before the read, so a change committed during this reduction sets it
      // again and causes another pass.
      reducer->Changed = false;
    }
    CampaignSnapshot snapshot;
    std::string error;
    std::size_t pendingSites = 0;
    // The read and the reduction run outside the lock, so NoteChange and WaitForResult are not
    // held up by them.
    const bool read = ReadCountedSnapshot(*reducer, snapshot, pendingSites, error);
    std::shared_ptr<const LiveResult> result =
        read ? Reduced(*reducer, snapshot, pendingSites) : nullptr;
    if (!result) {
      // The result stays as it was; the read is tried again after a pause.
      ComplainOfRead(error);
      std::this_thread::sleep_for(RetryPause);
    }
    {
      std::lock_guard<std::mutex> lock(reducer->Lock);
      if (!result) {
        // Setting Changed makes the next wait return at once, so the read is retried. Publications
        // is left as it was, so waiters keep the previous result.
        reducer->Error = error;
        reducer->Changed = true;
        continue;
      }
      // The swap is whole: a request still holding the old pointer keeps reading the old result.
      reducer->Current = std::move(result);
      ++reducer->Publications;
    }
    reducer->Published.notify_all();
  }
}

}  // namespace

LiveResult ReduceSnapshot(const CampaignRecord& campaign, const CampaignSnapshot& snapshot) {
  LiveResult result;
  result.Revision = snapshot.Revision;
  result.All = snapshot.Entries;
  // One verdict per entry, so the indexes EntryOfLine gives are in range.
  result.Verdicts.resize(result.All.size());
  result.Export = CampaignExport(campaign, snapshot);
  result.Line = std::string(UndefinedLine);
  for (std::size_t i = 0; i < result.All.size(); ++i) {
    result.Verdicts[i].EntryId = result.All[i].Id;
    const EntryState state = result.All[i].State;
    // Any state that is neither Active nor Withdrawn is shown as rejected by the organiser.
    if (state != EntryState::Active) {
      result.Verdicts[i].Status =
          state == EntryState::Withdrawn ? WithdrawnStatus : OrganiserRejectedStatus;
    }
  }
  result.Entries = static_cast<std::size_t>(
      std::count_if(result.All.begin(), result.All.end(),
                    [](const StoredEntry& e) { return e.State == EntryState::Active; }));
  // With no active entry, nothing is fitted: Line stays the undefined line and the pictures stay
  // empty.
  if (result.Entries == 0) {
    result.Report = "No entries yet.\n";
    return result;
  }
  const ExportTable rows = CampaignTable(campaign, snapshot);
  if (campaign.Kind == CampaignKind::Timings) {
    ReduceTimings(campaign, rows, result);
  } else {
    ReducePositions(campaign, rows, result);
  }
  return result;
}

// The order matters: the connection, then the history, then one reduction, and only then the
// thread. The thread takes a pointer to reducer, so reducer must live until StopReducer.
bool StartReducer(LiveReducer& reducer, const CampaignRecord& campaign, const std::string& path,
                  std::string& error) {
  reducer.Campaign = campaign;
  CampaignSnapshot snapshot;
  std::size_t pendingSites = 0;
  if (!OpenStore(path, false, reducer.Reader, error) ||
      !OpenHistory(reducer.Reader, reducer.History, error) ||
      !ReadCountedSnapshot(reducer, snapshot, pendingSites, error)) {
    return false;
  }
  reducer.Current = Reduced(reducer, snapshot, pendingSites);
  // Publications starts at 1, so a caller passing seen 0 gets this first result without waiting.
  reducer.Publications = 1;
  reducer.Thread = std::thread(RunReducer, &reducer);
  return true;
}

void NoteChange(LiveReducer& reducer) {
  {
    std::lock_guard<std::mutex> lock(reducer.Lock);
    reducer.Changed = true;
  }
  reducer.Wake.notify_one();
}

bool WaitForResult(LiveReducer& reducer, std::uint64_t& seen,
                   std::shared_ptr<const LiveResult>& result) {
  std::unique_lock<std::mutex> lock(reducer.Lock);
  reducer.Published.wait(
      lock, [&reducer, seen] { return reducer.Publications != seen || reducer.Stopping; });
  // Once stopping, this returns false even when a newer result is there.
  if (reducer.Stopping) return false;
  seen = reducer.Publications;
  result = reducer.Current;
  return true;
}

// Both the reducer thread and every waiter are woken. The join waits for any reduction under way,
// and Reader is closed only after it because the thread reads through it. The joinable check
// covers a StartReducer that failed before starting the thread.
void StopReducer(LiveReducer& reducer) {
  {
    std::lock_guard<std::mutex> lock(reducer.Lock);
    reducer.Stopping = true;
  }
  reducer.Wake.notify_one();
  reducer.Published.notify_all();
  if (reducer.Thread.joinable()) reducer.Thread.join();
  CloseStore(reducer.Reader);
}

}  // namespace server
