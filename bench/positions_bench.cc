// The least-squares reduction of 2,000 observers' places of the planet
// against the pairwise reduction of the same rows, in one process: the same
// campaign of the transit of Venus of 6 June 2012 as bench/campaign.sh,
// 2,000 observers spread over the Earth at one instant (1,999,000 pairs),
// each place the almanac's own plus a small measuring error.
//   BM_PairwiseReduction        every pair reduced, its report line written
//                               to /dev/null, and the summary
//   BM_LeastSquaresFromSetup    the fit from the setup answers alone
//   BM_LeastSquaresFromDate     the fit from the ephemeris (--date): one
//                               place of the almanac per row, one per instant
//   BM_LeastSquaresOwnTimes     the same rows, each at its own second: two
//                               places of the almanac per row
// Run by hand: build/bench/positions_bench.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "almanac/ephemeris.h"
#include "almanac/setup_answers.h"
#include "almanac/site_place.h"
#include "campaign/positions/fit.h"
#include "campaign/positions/model.h"
#include "campaign/positions/pair_run.h"
#include "campaign/positions/text_report.h"
#include "toolkit/clock_time.h"

namespace {

constexpr std::size_t Observers = 2000;
constexpr almanac::CivilDate TransitDate = {2012, 6, 6};
constexpr int Instant = 5400;   // 01:30:00 UT
constexpr double Error = 5e-4;  // solar radii

// A fixed sequence in [0, 1).
struct Sequence {
  std::uint64_t State = 20120606;
  double Next() {
    State = State * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(State >> 11) / 9007199254740992.0;
  }
};

campaign::ObservationTable Campaign(bool ownTimes) {
  campaign::ObservationTable table;
  Sequence random;
  for (std::size_t i = 0; i < Observers; ++i) {
    table.Observers.push_back("site " + std::to_string(i));
    campaign::Observation o;
    o.Line = i + 2;
    o.Observer = i;
    o.Latitude = -60.0 + 130.0 * random.Next();
    o.Longitude = -180.0 + 360.0 * random.Next();
    // Each at its own second from 01:30:00 on, or all at 01:30:00.
    o.SecondsOfDay = Instant + (ownTimes ? static_cast<int>(i) : 0);
    o.Hours = o.SecondsOfDay / 3600.0L;
    const almanac::SitePlace place = almanac::ComputeSitePlaceAt(
        almanac::Planet::Venus, almanac::UtMjdOf(TransitDate, o.SecondsOfDay),
        {.LatitudeDeg = static_cast<double>(o.Latitude),
         .LongitudeDeg = static_cast<double>(o.Longitude),
         .DistanceRe = 1.0},
        1.0);
    o.X = place.X + Error * (2.0 * random.Next() - 1.0);
    o.Y = place.Y + Error * (2.0 * random.Next() - 1.0);
    table.Rows.push_back(o);
    if (table.Groups.empty() || table.Groups.back().SecondsOfDay != o.SecondsOfDay) {
      table.Groups.push_back({.SecondsOfDay = o.SecondsOfDay,
                              .Time = toolkit::TimeOfDayText(o.SecondsOfDay),
                              .Rows = {}});
    }
    table.Groups.back().Rows.push_back(i);
  }
  return table;
}

campaign::InstantSetup Setup() {
  bool finite = true;
  const std::array<std::string, 6> lines =
      almanac::SetupAnswerLines(almanac::Planet::Venus, TransitDate, Instant, finite);
  campaign::SetupAnswers answers;
  std::copy(lines.begin(), lines.end(), answers.begin());
  campaign::InstantSetup setup;
  std::string error;
  ReadSetupValues(answers, 1, setup, error);
  return setup;
}

const campaign::ObservationTable& OneInstant() {
  static const campaign::ObservationTable table = Campaign(false);
  return table;
}

void BM_PairwiseReduction(benchmark::State& state) {
  const campaign::ObservationTable& table = OneInstant();
  const std::vector<campaign::InstantSetup> setups(table.Groups.size(), Setup());
  for (auto _ : state) {
    toolkit::OutputStream text{.Fd = open("/dev/null", O_WRONLY), .Buffer = {}, .Error = 0};
    campaign::CampaignOutputs outputs{.Text = &text, .Csv = nullptr, .Picture = nullptr};
    campaign::PairSums sums;
    StartPairs(table, sums);
    RunCampaign(table, setups, outputs, sums);
    WriteSummary(text, {.Pairs = PairCount(table), .Times = 1, .Observers = Observers},
                 Summarize(sums));
    toolkit::FlushOutput(text);
    close(text.Fd);
  }
}
BENCHMARK(BM_PairwiseReduction)->Unit(benchmark::kMillisecond);

void BM_LeastSquaresFromSetup(benchmark::State& state) {
  const campaign::ObservationTable& table = OneInstant();
  const std::vector<campaign::InstantSetup> setups(table.Groups.size(), Setup());
  for (auto _ : state) {
    const campaign::PositionFit fit = FitPositions(table, ModelFromSetups(table, setups));
    benchmark::DoNotOptimize(fit.Parallax);
  }
}
BENCHMARK(BM_LeastSquaresFromSetup)->Unit(benchmark::kMillisecond);

void BM_LeastSquaresFromDate(benchmark::State& state) {
  const campaign::ObservationTable& table = OneInstant();
  for (auto _ : state) {
    const campaign::PositionFit fit = FitPositions(
        table, ModelFromEphemeris(table, {.Body = almanac::Planet::Venus, .Date = TransitDate}));
    benchmark::DoNotOptimize(fit.Parallax);
  }
}
BENCHMARK(BM_LeastSquaresFromDate)->Unit(benchmark::kMillisecond);

void BM_LeastSquaresOwnTimes(benchmark::State& state) {
  static const campaign::ObservationTable table = Campaign(true);
  for (auto _ : state) {
    const campaign::PositionFit fit = FitPositions(
        table, ModelFromEphemeris(table, {.Body = almanac::Planet::Venus, .Date = TransitDate}));
    benchmark::DoNotOptimize(fit.Parallax);
  }
}
BENCHMARK(BM_LeastSquaresOwnTimes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
