// The cost of one change to a large campaign on transit-server: the live
// result reduced again from the entries of the database (ReduceSnapshot),
// and its views made (the first page, the entries' JSON, their gzip forms),
// at 10,000 and 50,000 entries of timings.  Run by hand:
// build-bench/bench/live_result_bench (from the source folder, which has
// tests/data).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

void MakeViewsOf(benchmark::State& state) {
  const auto result = std::make_shared<const server::LiveResult>(
      server::ReduceSnapshot(Campaign, Snapshot(static_cast<std::size_t>(state.range(0)))));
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

}  // namespace

BENCHMARK_MAIN();
