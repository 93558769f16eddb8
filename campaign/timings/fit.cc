#include "campaign/timings/fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "almanac/ephemeris.h"
#include "campaign/common/site_regions.h"
#include "geometry/astronomical_constants.h"

namespace campaign {

namespace {

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double SecondsPerHour = 3600.0;
// k has settled when it moves by less than this part of its formal error.
constexpr double SettledFraction = 1e-2;

// Where no uncertainty is given, the exterior contacts I and IV share one
// scatter and the interior II and III another: the planet's limb touching
// the Sun's is seen late at I and early at IV by tens of seconds (the first
// notch, the last one, show only once they are large), the interior
// contacts are timed to a few seconds at the black drop.  Pooled in pairs
// each estimate has twice one contact's rows, so that its own scatter (a
// tenth for a hundred rows) seldom turns a clean timing at 3.5 sigma into
// one beyond the rejection's 4.
constexpr std::size_t ScatterClasses = 2;
std::size_t ScatterClassOf(std::size_t contact) { return contact == 0 || contact == 3 ? 0 : 1; }

bool AnyUncertainty(const TimingTable& table) {
  for (const Timing& t : table.Rows) {
    if (t.Uncertainty > 0.0L) return true;
  }
  return false;
}

std::vector<FitRow> FitRows(const TimingTable& table, const TimingModel& model,
                            const std::vector<double>& weights) {
  std::vector<FitRow> rows(table.Rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TimingPrediction& p = model.Rows[i];
    rows[i] = {.Group = p.Contact,
               .Observer = table.Rows[i].Observer,
               .Sensitivity = p.Sensitivity,
               .Value = p.Observed,
               .Weight = weights[i],
               .Candidate = p.Sight == TimingSight::Seen,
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

// Fits, moves the sites to the k found and fits again, until k stays.
void Iterate(TimingFit& result, const TimingTable& table) {
  std::vector<FitRow> rows = FitRows(table, result.Model, result.Weights);
  const FitOptions options = {.EstimateScatter = !AnyUncertainty(table),
                              .ScatterClasses = ScatterClasses,
                              .CapObservers = true,
                              .WeightsAreVariances = true};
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

double Offset(const SlopeFit& fit, std::size_t contact) {
  const double offset = fit.Offsets[contact];
  return std::isfinite(offset) ? offset : 0.0;
}

// Whether the timing lies within tolerance of the contact of a site at the
// fitted k (with its contact's offset), the site seeing it.
bool FitsAt(const TimingFit& result, const almanac::Site& site, std::size_t contact,
            double observedMjd, double tolerance) {
  double mjd = 0.0;
  bool visible = false;
  if (!SiteContactMjd(result.Model, site, contact, result.Fit.Slope, mjd, visible) || !visible) {
    return false;
  }
  const double predicted = mjd + Offset(result.Fit, contact) / almanac::SecondsPerDay;
  return std::fabs(observedMjd - predicted) * almanac::SecondsPerDay <= tolerance;
}

// What a rejected timing most likely is.
void Diagnose(const TimingFit& result, const Timing& timing, std::size_t row,
              TimingOutcome& outcome) {
  const TimingPrediction& p = result.Model.Rows[row];
  const double tolerance = RejectionSigmas * result.Fit.UnitSigma / std::sqrt(result.Weights[row]);
  const double hours = std::round(outcome.Residual / SecondsPerHour);
  if (hours != 0.0 && std::fabs(outcome.Residual - hours * SecondsPerHour) <= tolerance) {
    outcome.Verdict = TimingVerdict::HoursOff;
    outcome.HoursOff = static_cast<long>(hours);
    return;
  }
  const almanac::Site site = TimingSite(timing);
  for (std::size_t other = 0; other < ContactCount; ++other) {
    if (other != p.Contact && FitsAt(result, site, other, p.ObservedMjd, tolerance)) {
      outcome.Verdict = TimingVerdict::ContactSwapped;
      outcome.TimeOf = other;
      return;
    }
  }
  almanac::Site flipped = site;
  flipped.LongitudeDeg = -site.LongitudeDeg;
  if (site.LongitudeDeg != 0.0 && FitsAt(result, flipped, p.Contact, p.ObservedMjd, tolerance)) {
    outcome.Verdict = TimingVerdict::LongitudeSign;
    return;
  }
  flipped = site;
  flipped.LatitudeDeg = -site.LatitudeDeg;
  if (site.LatitudeDeg != 0.0 && FitsAt(result, flipped, p.Contact, p.ObservedMjd, tolerance)) {
    outcome.Verdict = TimingVerdict::LatitudeSign;
    return;
  }
  outcome.Verdict = TimingVerdict::BeyondSigmas;
}

void JudgeRows(TimingFit& result, const TimingTable& table) {
  const SlopeFit& fit = result.Fit;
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
        break;
      case FitVerdict::Rejected:
        Diagnose(result, table.Rows[i], i, outcome);
        break;
    }
  }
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
                   .Evaluations = 0};
  Iterate(result, table);
  // The weights as the fit took them: estimated, or bounded.
  if (result.Fit.Weights.size() == result.Weights.size()) result.Weights = result.Fit.Weights;
  SetAstronomicalUnits(result.Fit, geometry::IauSunParallax);
  JudgeRows(result, table);
  return result;
}

}  // namespace campaign
