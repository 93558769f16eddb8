// What a campaign's least-squares fit says beside its result: the
// errors of the parallax, the regions and observers whose mean residual
// stands out (errors that many rows share: a country's clocks, a school's
// clock, a turned camera), and the observers whose weights were capped.
// The lines are the same for timings and positions, in their units.
#ifndef CAMPAIGN_COMMON_FIT_FINDINGS_H_
#define CAMPAIGN_COMMON_FIT_FINDINGS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/common/campaign_result.h"
#include "campaign/common/slope_fit.h"

namespace campaign {

// A group's mean residual stands out beyond this many of its errors.
constexpr double StandOutSigmas = 4.0;
// With fewer regions used the jackknife over regions says little.
constexpr std::size_t FewestTellingRegions = 5;
// The most observers named; the rest are counted.
constexpr std::size_t MaxNamedObservers = 20;
// A longer observer's name is cut to this many characters, its last three
// "...", as the report's columns cut it.
constexpr std::size_t MaxFindingNameWidth = 40;

// How the residuals and the parallax read.
struct FindingUnits {
  std::string_view Residual;      // " s", " solar radii"
  std::size_t ResidualDecimals;   // 1 for seconds, 5 for solar radii
  bool TwoAxes;                   // residuals of x and y (FitRow::Axis)
  std::string_view Row;           // "timing", "position"
  std::string_view Rows;          // "timings", "positions"
  std::size_t ParallaxDecimals;   // of the errors' arcseconds
  long double UnitParallax;       // arcseconds of k = 1
  std::string_view ObserverHint;  // ": a clock off by seconds?"
};

// FormalErrorText: "0.0035" (scaled by sqrt(chi^2/nu) = 1.42)", the
// formal error, and its Birge factor when above 1.
std::string FormalErrorText(const SlopeFit& fit, const FindingUnits& units);

// JackknifesText: "over 12 observers 0.0044", 48 regions 0.0030", 20 wide
// regions 0.0061"" (a jackknife that is not defined: "undefined").
std::string JackknifesText(const SlopeFit& fit, const FindingUnits& units);

// StatedErrorName: which error the result carries, "the jackknife over
// regions", "the jackknife over observers", "the formal error".
std::string_view StatedErrorName(const SlopeFit& fit);

// FindingLines: what stands out, one line each, none when nothing does.
// Given:    fit (SetAstronomicalUnits done); observers, the names by index.
// Notes:    "Only 3 regions (cells of about 10 degrees): the jackknife over
//           regions says little"; each region whose |z| > StandOutSigmas,
//           the largest first, "Region 40N to 50N, 0E to 15E: 123
//           observers, mean residual +19.8 s (12.3 sigma); without it AU
//           23460 RE +/- 20 RE"; each such observer, "Observer Ann: 4
//           timings, mean residual +12.0 s (5.1 sigma): a clock off by
//           seconds?"; "12 observers' weights capped at the median
//           observer's".
std::vector<std::string> FindingLines(const SlopeFit& fit,
                                      const std::vector<std::string>& observers,
                                      const FindingUnits& units);

// AddFitErrors: the fit's errors and findings into a result's record: the
// kind of error stated, the Birge factor, each error in arcseconds, the
// regions used and those that stand out, the observers capped, chi^2 / nu.
// Given:    fit (SetAstronomicalUnits done); unitParallax, arcseconds of
//           k = 1; f, its Result already filled.
void AddFitErrors(const SlopeFit& fit, long double unitParallax, FitResult& f);

}  // namespace campaign

#endif  // CAMPAIGN_COMMON_FIT_FINDINGS_H_
