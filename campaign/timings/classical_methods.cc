/*
 * Reduces the used contact timings of a fitted campaign to the slope k by the two classical
 * methods. HalleysMethod pairs each observer's used II and III rows into one duration row and
 * takes k from two such rows with TwoPoints, or from more with FitSlope. DelislesMethod keeps, per
 * contact, the used rows of least and greatest sensitivity and passes those two to TwoPoints. Both
 * index table.Rows, fit.Rows, fit.Model.Rows and fit.Weights by the same row number, so these must
 * run parallel.
 */
#include "campaign/timings/classical_methods.h"

#include <cmath>
#include <limits>

namespace campaign {

namespace {

constexpr std::size_t II = 1, III = 2;
// Marks a slot that no row has filled yet.
constexpr std::size_t None = std::numeric_limits<std::size_t>::max();

// k from two values of y against S, each of variance unit^2 / weight.
ClassicalSlope TwoPoints(const FitRow& a, const FitRow& b, double unit) {
  ClassicalSlope slope;
  const double spread = b.Sensitivity - a.Sensitivity;
  // A zero spread, or a NaN or infinite one, leaves Defined false, so two timings of one
  // sensitivity give no k.
  if (!(spread != 0.0) || !std::isfinite(spread)) return slope;
  slope.Defined = true;
  slope.Slope = (b.Value - a.Value) / spread;
  // The variance of the difference of the two y values over the spread, carried to k. With unit
  // 0.5, weights 1 and 4 and a spread of 350, the error is 0.5 sqrt(1.25) / 350.
  slope.Error = unit * std::sqrt(1.0 / a.Weight + 1.0 / b.Weight) / std::fabs(spread);
  return slope;
}

}  // namespace

HalleyResult HalleysMethod(const TimingTable& table, const TimingFit& fit) {
  // One pair of row indices per observer: slot 0 for contact II, slot 1 for III.
  std::vector<std::array<std::size_t, 2>> internal(table.Observers.size(), {None, None});
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    const std::size_t contact = table.Rows[i].Contact;
    if (fit.Rows[i].Verdict != TimingVerdict::Used || (contact != II && contact != III)) continue;
    // If an observer has two used rows of one contact, the later row overwrites the earlier.
    internal[table.Rows[i].Observer][contact == II ? 0 : 1] = i;
  }
  HalleyResult halley;
  std::vector<FitRow> rows;
  for (std::size_t observer = 0; observer < internal.size(); ++observer) {
    const auto [second, third] = internal[observer];
    if (second == None || third == None) continue;
    const TimingPrediction& p2 = fit.Model.Rows[second];
    const TimingPrediction& p3 = fit.Model.Rows[third];
    halley.Observers.push_back(observer);
    // The two timings' variances add: with weights 1 and 1 the duration weighs 0.5.
    rows.push_back({.Group = 0,
                    .Observer = observer,
                    .Sensitivity = p3.Sensitivity - p2.Sensitivity,
                    .Value = p3.Observed - p2.Observed,
                    .Weight = 1.0 / (1.0 / fit.Weights[second] + 1.0 / fit.Weights[third]),
                    .Candidate = true});
  }
  // With fewer than two durations, Result keeps Defined false and Fit stays default.
  if (rows.size() == 2) {
    halley.Result = TwoPoints(rows[0], rows[1], fit.Fit.UnitSigma);
  } else if (rows.size() > 2) {
    halley.Fit = FitSlope(rows, 1);
    const SlopeFit& f = halley.Fit;
    halley.Result = {.Defined = f.Defined,
                     .Slope = f.Slope,
                     .Error = std::isfinite(f.JackknifeError) ? f.JackknifeError : f.SlopeError};
  }
  return halley;
}

std::array<DelisleResult, ContactCount> DelislesMethod(const TimingTable& table,
                                                       const TimingFit& fit) {
  std::array<DelisleResult, ContactCount> results;
  std::array<std::size_t, ContactCount> least, most;
  least.fill(None);
  most.fill(None);
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    if (fit.Rows[i].Verdict != TimingVerdict::Used) continue;
    const std::size_t c = table.Rows[i].Contact;
    const double s = fit.Model.Rows[i].Sensitivity;
    // Strict comparisons keep the first of equal sensitivities. A contact with a single used row
    // ends with least equal to most, so TwoPoints sees a zero spread.
    if (least[c] == None || s < fit.Model.Rows[least[c]].Sensitivity) least[c] = i;
    if (most[c] == None || s > fit.Model.Rows[most[c]].Sensitivity) most[c] = i;
  }
  for (std::size_t c = 0; c < ContactCount; ++c) {
    // A contact with no used row keeps the default result, First and Second 0 and Defined false.
    if (least[c] == None) continue;
    auto point = [&](std::size_t i) {
      return FitRow{.Group = c,
                    .Observer = table.Rows[i].Observer,
                    .Sensitivity = fit.Model.Rows[i].Sensitivity,
                    .Value = fit.Model.Rows[i].Observed,
                    .Weight = fit.Weights[i],
                    .Candidate = true};
    };
    results[c] = {.First = least[c],
                  .Second = most[c],
                  .Result = TwoPoints(point(least[c]), point(most[c]), fit.Fit.UnitSigma)};
  }
  return results;
}

}  // namespace campaign
