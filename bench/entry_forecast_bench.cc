// The cost of judging timings at entry against their site's predictions
// (EntryForecasts): what a submission of one timing adds to its answer,
// and what a site's page of entries adds to its view; a timing within a
// minute (no diagnosis) and one an hour late (the diagnoses run).  Run by
// hand: build-bench/bench/entry_forecast_bench.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "campaign/common/transit_date.h"
#include "server/entry_forecast.h"

namespace {

const server::CampaignRecord Record{.Title = "Bench",
                                    .Date = "2004-06-08",
                                    .Planet = "venus",
                                    .Kind = server::CampaignKind::Timings,
                                    .TokenHash = ""};

server::CampaignTransit Transit() {
  server::CampaignTransit transit;
  transit.Kind = server::CampaignKind::Timings;
  transit.Date = Record.Date;
  std::string error;
  campaign::ReadTransitOfDate(Record.Date, almanac::Planet::Venus, transit.Day, transit.Transit,
                              error);
  return transit;
}

// Graz's timing of a contact.
server::EntryFields Graz(const std::string& contact, const std::string& time) {
  return {.Observer = "BG Graz",
          .Latitude = "47.0707",
          .Longitude = "15.4395",
          .Height = "350",
          .Contact = contact,
          .Time = time,
          .Date = "",
          .Uncertainty = "",
          .X = "",
          .Y = ""};
}

void Forecasts(benchmark::State& state, const std::vector<server::EntryFields>& entries) {
  const server::CampaignTransit transit = Transit();
  for (auto _ : state) {
    benchmark::DoNotOptimize(server::EntryForecasts(Record, transit, entries));
  }
}

void BM_OneTimingWithinAMinute(benchmark::State& state) {
  Forecasts(state, {Graz("IV", "11:23:40.0")});
}
BENCHMARK(BM_OneTimingWithinAMinute)->Unit(benchmark::kMillisecond);

void BM_OneTimingAnHourLate(benchmark::State& state) {
  Forecasts(state, {Graz("IV", "12:23:07.3")});
}
BENCHMARK(BM_OneTimingAnHourLate)->Unit(benchmark::kMillisecond);

// A site's page: its four contacts, one of them an hour late.
void BM_ASitesFourTimings(benchmark::State& state) {
  Forecasts(state, {Graz("I", "05:20:05.0"), Graz("II", "05:39:40.1"), Graz("III", "11:04:01.0"),
                    Graz("IV", "12:23:07.3")});
}
BENCHMARK(BM_ASitesFourTimings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
