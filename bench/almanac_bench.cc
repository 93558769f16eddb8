// Micro-benchmarks of each site's contacts: the geometry of a transit,
// computed once, and the fast contacts of 10,000 sites spread over the
// globe from it, against the direct root finding of one site.

#include <vector>

#include <benchmark/benchmark.h>

#include "almanac/site_contacts.h"
#include "almanac/sun_rise_set.h"

namespace {

constexpr int SiteCount = 10000;

// SiteCount sites on a grid of latitude and longitude, heights up to 4 km.
std::vector<almanac::Site> SitesOverTheGlobe() {
  std::vector<almanac::Site> sites;
  for (int i = 0; i < SiteCount; ++i) {
    sites.push_back({-80.0 + 160.0 * (i % 100) / 99.0, -180.0 + 360.0 * (i / 100) / 100.0, 1.0,
                     40.0 * (i % 101)});
  }
  return sites;
}

almanac::TransitEvent TransitOf(int year) { return almanac::FindTransits(year, year).at(0); }

void BM_ContactGeometry(benchmark::State& state) {
  const almanac::TransitEvent event = TransitOf(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(almanac::MakeContactGeometry(event));
}
BENCHMARK(BM_ContactGeometry)->Arg(2012)->Arg(2032)->Unit(benchmark::kMillisecond);

// The contacts of every site, at the site itself: the figure against the
// target of 1 s for 10,000 sites.
void BM_FastContactsOf10000Sites(benchmark::State& state) {
  const almanac::ContactGeometry geometry =
      almanac::MakeContactGeometry(TransitOf(static_cast<int>(state.range(0))));
  const std::vector<almanac::Site> sites = SitesOverTheGlobe();
  for (auto _ : state) {
    for (const almanac::Site& site : sites)
      benchmark::DoNotOptimize(almanac::FastSiteContacts(geometry, site, 1.0));
  }
}
BENCHMARK(BM_FastContactsOf10000Sites)
    ->Arg(1937)
    ->Arg(2004)
    ->Arg(2012)
    ->Arg(2032)
    ->Unit(benchmark::kMillisecond);

// Sunrise and sunset of every site on its day, from the Sun's series
// computed once (in the loop, as --sites computes them once per run).
void BM_SunriseAndSunsetOf10000Sites(benchmark::State& state) {
  const almanac::TransitEvent event = TransitOf(static_cast<int>(state.range(0)));
  const std::vector<almanac::Site> sites = SitesOverTheGlobe();
  for (auto _ : state) {
    const almanac::SunDayGeometry sun = almanac::MakeSunDayGeometry(event.Greatest);
    for (const almanac::Site& site : sites) {
      benchmark::DoNotOptimize(almanac::SunRiseAndSet(sun, site, event.Greatest));
    }
  }
}
BENCHMARK(BM_SunriseAndSunsetOf10000Sites)->Arg(2012)->Arg(2032)->Unit(benchmark::kMillisecond);

void BM_DirectContactsOfOneSite(benchmark::State& state) {
  const almanac::TransitEvent event = TransitOf(static_cast<int>(state.range(0)));
  const almanac::Site site = {52.374, 9.763, 1.0};
  for (auto _ : state) benchmark::DoNotOptimize(almanac::DirectSiteContacts(event, site, 1.0));
}
BENCHMARK(BM_DirectContactsOfOneSite)->Arg(2012)->Arg(2032)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
