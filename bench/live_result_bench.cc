// The cost of one change to a large campaign on transit-server: the live
// result reduced again from the entries of the database (ReduceSnapshot),
// and its views made (the first page, the entries' JSON, their gzip forms,
// and the result's history drawn and written at its most points), at
// 10,000 and 50,000 entries of timings; and one result recorded in the
// history of the database, at its most points.  Run by hand:
// build-bench/bench/live_result_bench (from the source folder, which has
// tests/data).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "server/history_store.h"
#include "server/history_views.h"
#include "server/live_result.h"
#include "server/result_views.h"

namespace {

const server::CampaignRecord Campaign{.Title = "Bench",
                                      .Date = "2004-06-08",
                                      .Planet = "venus",
                                      .Kind = server::CampaignKind::Timings,
                                      .TokenHash = ""};

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  return fields;
}

// hh:mm:ss.ss moved by shift seconds (within the hour: the contacts are
// not near one).
std::string Shifted(const std::string& time, double shift) {
  const double seconds = std::stod(time.substr(6)) + shift;
  int minutes = std::stoi(time.substr(3, 2));
  double s = seconds;
  if (s < 0) s += 60, --minutes;
  if (s >= 60) s -= 60, ++minutes;
  char text[16];
  std::snprintf(text, sizeof text, "%s%02d:%05.2f", time.substr(0, 3).c_str(), minutes, s);
  return text;
}

// The rows of the 2004 campaign, over and over, each pass under new names
// and with a shift of up to 3 s, until there are count of them.
server::CampaignSnapshot Snapshot(std::size_t count) {
  std::ifstream file("tests/data/campaign-2004-venus-timings.csv");
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#' || line.starts_with("observer,")) continue;
    rows.push_back(Split(line));
  }
  server::CampaignSnapshot snapshot;
  for (std::size_t i = 0; i < count && !rows.empty(); ++i) {
    const std::vector<std::string>& r = rows[i % rows.size()];
    const std::size_t pass = i / rows.size();
    server::StoredEntry entry;
    entry.Id = static_cast<std::int64_t>(i + 1);
    entry.Fields.Observer = r[0] + " #" + std::to_string(pass);
    entry.Fields.Latitude = r[1];
    entry.Fields.Longitude = r[2];
    entry.Fields.Height = r[3];
    entry.Fields.Contact = r[4];
    entry.Fields.Time =
        Shifted(r[5], static_cast<double>(static_cast<int>((i * 7919) % 13) - 6) * 0.5);
    entry.Slot = static_cast<std::int64_t>(r[4].size());
    entry.Revision = entry.Id;
    snapshot.Entries.push_back(entry);
  }
  snapshot.Revision = static_cast<std::int64_t>(count);
  return snapshot;
}

void ReduceSnapshotOf(benchmark::State& state) {
  const server::CampaignSnapshot snapshot = Snapshot(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    server::LiveResult result = server::ReduceSnapshot(Campaign, snapshot);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(ReduceSnapshotOf)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A history of count points, each moving the result, as a campaign of
// tens of thousands of entries keeps it: 23455 RE with an error that
// shrinks as the entries grow.
std::vector<server::HistoryPoint> History(std::size_t count) {
  std::vector<server::HistoryPoint> history;
  for (std::size_t i = 1; i <= count; ++i) {
    const long double error = 3000.0L / std::sqrt(static_cast<long double>(i));
    const long double au = 23455.0L + error * ((i % 7) / 3.0L - 1.0L);
    history.push_back({.Id = static_cast<std::int64_t>(i),
                       .Revision = static_cast<std::int64_t>(i * 10),
                       .Entries = i * 10,
                       .Used = i * 9,
                       .AuRe = au,
                       .AuReError = error,
                       .AuKm = au * 6378.137L,
                       .AuKmError = error * 6378.137L,
                       .Time = "2004-06-08T08:00:00Z"});
  }
  return history;
}

void MakeViewsOf(benchmark::State& state) {
  server::LiveResult reduced =
      server::ReduceSnapshot(Campaign, Snapshot(static_cast<std::size_t>(state.range(0))));
  reduced.History =
      std::make_shared<const std::vector<server::HistoryPoint>>(History(server::MaxHistoryPoints));
  const auto result = std::make_shared<const server::LiveResult>(std::move(reduced));
  for (auto _ : state) {
    server::ResultViews views = server::MakeViews(Campaign, result);
    benchmark::DoNotOptimize(views);
  }
  state.counters["page_bytes"] =
      static_cast<double>(server::MakeViews(Campaign, result).Pages[0].Plain.size());
  state.counters["json_bytes"] = static_cast<double>(
      server::EntriesJsonView(server::MakeViews(Campaign, result), 0)->Plain.size());
}
BENCHMARK(MakeViewsOf)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The history's picture and JSON alone, at its most points.
void MakeHistoryViewsOf(benchmark::State& state) {
  const std::vector<server::HistoryPoint> history = History(server::MaxHistoryPoints);
  for (auto _ : state) {
    server::CodedBody svg = server::CodeBody(server::HistorySvg(history));
    server::CodedBody json = server::CodeBody(server::HistoryJson(history));
    benchmark::DoNotOptimize(svg);
    benchmark::DoNotOptimize(json);
  }
  state.counters["svg_bytes"] = static_cast<double>(server::HistorySvg(history).size());
  state.counters["json_bytes"] = static_cast<double>(server::HistoryJson(history).size());
}
BENCHMARK(MakeHistoryViewsOf)->Unit(benchmark::kMillisecond);

// One result that moves the history recorded in a database of its own,
// committed to the disc (synchronous=FULL) as the server commits it, the
// history at its most points: each adds one and, once in two iterations
// past the bound, deletes half of them.
void RecordResultOf(benchmark::State& state) {
  const std::string folder = std::filesystem::temp_directory_path() / "live_result_bench.history";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  server::CampaignStore store;
  std::string error;
  std::vector<server::HistoryPoint> history;
  if (!server::OpenStore(folder + "/campaign.db", true, store, error) ||
      !server::OpenHistory(store, history, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (const server::HistoryPoint& p : History(server::MaxHistoryPoints)) {
    server::HistoryPoint point = p;
    point.Id = 0;
    server::RecordResult(store, history, point, error);
  }
  std::size_t i = 0;
  for (auto _ : state) {
    server::HistoryPoint point = history.back();
    point.Id = 0;
    point.AuRe = *point.AuRe + static_cast<long double>(++i % 2 == 0 ? 1 : -1);
    if (!server::RecordResult(store, history, point, error)) state.SkipWithError(error.c_str());
  }
  state.counters["points"] = static_cast<double>(history.size());
  server::CloseStore(store);
  std::filesystem::remove_all(folder);
}
BENCHMARK(RecordResultOf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
