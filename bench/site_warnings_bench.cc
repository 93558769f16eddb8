// The cost of a site's warnings on transit-server, made on every view of a
// site page and every registration: land or sea at a point (GroundAt, every
// segment of the map's shorelines), whether it is near a coast (NearCoast),
// and the whole set (SiteWarnings: the point, its four other readings and
// the Sun at its contacts) against 1,500 other sites, the 2004 campaign's
// teams.  Run by hand: build-bench/bench/site_warnings_bench.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "campaign/common/transit_date.h"
#include "server/coast_land.h"
#include "server/site_warnings.h"

namespace {

constexpr int OtherSites = 1500;

void BM_GroundAt(benchmark::State& state) {
  long double lon = -3.4L;
  for (auto _ : state) {
    benchmark::DoNotOptimize(server::GroundAt(6.5L, lon));
    lon += 1e-9L;
  }
}
BENCHMARK(BM_GroundAt);

void BM_NearCoast(benchmark::State& state) {
  long double lat = 48.85L;  // Paris: no shoreline within the band, every segment looked at
  for (auto _ : state) {
    benchmark::DoNotOptimize(server::NearCoast(lat, 2.35L));
    lat += 1e-9L;
  }
}
BENCHMARK(BM_NearCoast);

void BM_SiteWarnings(benchmark::State& state) {
  almanac::CivilDate day{};
  almanac::ResolvedRequest transit{};
  std::string error;
  if (!campaign::ReadTransitOfDate("2004-06-08", almanac::Planet::Venus, day, transit, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const almanac::ContactGeometry geometry = almanac::MakeContactGeometry(transit.Event);
  std::vector<server::StoredSite> others;
  for (int i = 0; i < OtherSites; ++i) {
    // Spread over Europe, 0.02 degrees apart.
    others.push_back({.Id = i + 2,
                      .Observer = "School " + std::to_string(i),
                      .Latitude = std::to_string(40 + (i % 50) * 0.2),
                      .Longitude = std::to_string(-5 + (i / 50) * 0.6),
                      .Height = ""});
  }
  const server::StoredSite lagos{
      .Id = 1, .Observer = "Lagos", .Latitude = "6.5", .Longitude = "-3.4", .Height = ""};
  for (auto _ : state) {
    benchmark::DoNotOptimize(server::SiteWarnings(geometry, day, lagos, others));
  }
}
BENCHMARK(BM_SiteWarnings);

}  // namespace

BENCHMARK_MAIN();
