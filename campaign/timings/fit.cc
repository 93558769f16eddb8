#include "campaign/timings/fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "almanac/ephemeris.h"
#include "campaign/common/site_regions.h"
#include "campaign/timings/diagnosis.h"
#include "geometry/astronomical_constants.h"

namespace campaign {

namespace {

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();
// k has settled when it moves by less than this part of its formal error.
constexpr double SettledFraction = 1e-2;

bool AnyUncertainty(const TimingTable& table) {
  for (const Timing& t : table.Rows) {
    if (t.Uncertainty > 0.0L) return true;
  }
  return false;
}

std::vector<FitRow> FitRows(const TimingTable& table, const TimingModel& model,
                            const std::vector<double>& weights, const std::vector<bool>& leftOut) {
  std::vector<FitRow> rows(table.Rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TimingPrediction& p = model.Rows[i];
    rows[i] = {.Group = p.Contact,
               .Observer = table.Rows[i].Observer,
               .Sensitivity = p.Sensitivity,
               .Value = p.Observed,
               .Weight = weights[i],
               .Candidate = p.Sight == TimingSight::Seen && !leftOut[i],
               .Region = RegionOf(static_cast<double>(table.Rows[i].LatitudeDeg),
                                  static_cast<double>(table.Rows[i].LongitudeDeg)),
               .WideRegion = WideRegionOf(static_cast<double>(table.Rows[i].LatitudeDeg),
                                          static_cast<double>(table.Rows[i].LongitudeDeg)),
               .Axis = 0,
               .Scatter = ScatterClassOf(p.Contact)};
  }
  return rows;
}

// Whether the sites may be moved to a fitted k: one far from the
// almanac's own parallax says more of the timings than of the Sun, and the
// line through k = 1 stands for it.
bool Movable(const SlopeFit& fit) {
  return fit.Defined && fit.Slope >= LowestMovedK && fit.Slope <= HighestMovedK;
}

// The options of every fit of the timings: the scatter estimated per
// class when no uncertainty is given, each observer capped.
FitOptions TimingFitOptions(const TimingTable& table) {
  return {.EstimateScatter = !AnyUncertainty(table),
          .ScatterClasses = ScatterClasses,
          .CapObservers = true,
          .WeightsAreVariances = true};
}

// Fits, moves the sites to the k found and fits again, until k stays.
void Iterate(TimingFit& result, const TimingTable& table) {
  std::vector<FitRow> rows = FitRows(table, result.Model, result.Weights, result.LeftOut);
  const FitOptions options = TimingFitOptions(table);
  result.Fit = FitSlope(rows, ContactCount, options);
  result.Evaluations = 1;
  while (Movable(result.Fit) && result.Evaluations < MaxTimingEvaluations) {
    const double k = result.Fit.Slope;
    ScaleSensitivities(result.Model, k);
    ++result.Evaluations;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      rows[i].Sensitivity = result.Model.Rows[i].Sensitivity;
    }
    result.Fit = FitSlope(rows, ContactCount, options);
    if (!result.Fit.Defined ||
        std::fabs(result.Fit.Slope - k) <= SettledFraction * result.Fit.SlopeError) {
      break;
    }
  }
}

void JudgeRows(TimingFit& result, const TimingTable& table) {
  const SlopeFit& fit = result.Fit;
  const ContactReach reach = ReachOf(result.Model);
  const SiteRows siteRows = RowsOfSites(result.Model, table);
  result.Rows.assign(table.Rows.size(), {});
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    const TimingPrediction& p = result.Model.Rows[i];
    TimingOutcome& outcome = result.Rows[i];
    outcome.Line = table.Rows[i].Line;
    const double fitted = fit.Offsets[p.Contact] + fit.Slope * p.Sensitivity;
    outcome.Residual = p.Observed - fitted;
    outcome.FittedMjd = result.Model.GeocentricMjd[p.Contact] + fitted / almanac::SecondsPerDay;
    if (!std::isfinite(outcome.Residual)) outcome.Residual = outcome.FittedMjd = NotANumber;
    switch (fit.Verdicts[i]) {
      case FitVerdict::Used:
        outcome.Verdict = TimingVerdict::Used;
        break;
      case FitVerdict::Excluded:
        outcome.Verdict = TimingVerdict::NotSeen;
        if (!result.LeftOut[i]) DiagnoseUnseen(result, table.Rows[i], i, siteRows, outcome);
        break;
      case FitVerdict::Rejected:
        DiagnoseTiming(result, table.Rows[i], i, reach, siteRows, outcome);
        break;
    }
  }
  DiagnoseSwappedPairs(table, siteRows, result);
}

// Keeps the timings of each misread site out of the fit: whether one of
// them was in it.
bool KeepOut(const std::vector<SiteDiagnosis>& sites, TimingFit& result) {
  bool used = false;
  for (const SiteDiagnosis& site : sites) {
    for (std::size_t row : site.Rows) {
      used = used || result.Rows[row].Verdict == TimingVerdict::Used;
      result.LeftOut[row] = true;
    }
  }
  return used;
}

}  // namespace

std::vector<double> TimingWeights(const TimingTable& table) {
  std::vector<long double> given;
  for (const Timing& timing : table.Rows) {
    if (timing.Uncertainty > 0.0L) given.push_back(timing.Uncertainty);
  }
  long double typical = 1.0L;
  if (!given.empty()) {
    const auto middle = given.begin() + static_cast<std::ptrdiff_t>(given.size() / 2);
    std::nth_element(given.begin(), middle, given.end());
    typical = *middle;
  }
  std::vector<double> weights;
  weights.reserve(table.Rows.size());
  for (const Timing& timing : table.Rows) {
    const long double sigma = timing.Uncertainty > 0.0L ? timing.Uncertainty : typical;
    weights.push_back(static_cast<double>(1.0L / (sigma * sigma)));
  }
  return weights;
}

TimingFit FitTimings(const TimingTable& table, const almanac::TransitEvent& event,
                     const almanac::CivilDate& date) {
  TimingFit result{.Model = StartTimingModel(table, event, date),
                   .Fit = {},
                   .Weights = TimingWeights(table),
                   .Rows = {},
                   .LeftOut = {},
                   .Evaluations = 0};
  result.LeftOut.assign(table.Rows.size(), false);
  Iterate(result, table);
  // The weights as the fit took them: estimated, or bounded.
  if (result.Fit.Weights.size() == result.Weights.size()) result.Weights = result.Fit.Weights;
  SetAstronomicalUnits(result.Fit, geometry::IauSunParallax);
  JudgeRows(result, table);
  const std::vector<SiteDiagnosis> sites = DiagnoseSites(result, table);
  if (KeepOut(sites, result)) {
    // A few timings fewer move k by a part of its error: the sensitivities
    // at the k before serve, and no site is evaluated again.
    // The weights as given, as the first fit took them.
    const std::vector<double> given = TimingWeights(table);
    result.Fit = FitSlope(FitRows(table, result.Model, given, result.LeftOut), ContactCount,
                          TimingFitOptions(table));
    if (result.Fit.Weights.size() == given.size()) result.Weights = result.Fit.Weights;
    SetAstronomicalUnits(result.Fit, geometry::IauSunParallax);
    JudgeRows(result, table);
  }
  ApplySiteDiagnoses(sites, result);
  return result;
}

}  // namespace campaign
