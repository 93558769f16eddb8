/*
 * Builds the result record of a reduced positions campaign from the table, the model, the position
 * fit and, when present, the ephemeris and the pairs' summary. PositionResult fills the header,
 * copies the fit's parallax and astronomical unit, adds an offset per window and coordinate,
 * tallies each coordinate's rows by status, and lists every row whose x or y the fit did not use.
 * ParallaxOfPairs maps a CampaignSummary onto the pairs part of the record. fit.Rows is indexed in
 * step with table.Rows throughout.
 */
#include "campaign/positions/position_result.h"

#include <array>
#include <cmath>

#include "almanac/calendar.h"
#include "almanac/planet.h"
#include "campaign/common/fit_findings.h"
#include "toolkit/clock_time.h"

namespace campaign {

namespace {

// Unit given to each offset in the record.
constexpr std::string_view SolarRadii = "solar radii";

ParallaxResult FitParallax(const PositionFit& fit) {
  return {.Defined = fit.Fit.Defined,
          .Parallax = fit.Parallax,
          .ParallaxError = fit.ParallaxError,
          .AstronomicalUnitRe = fit.AstronomicalUnit,
          .AstronomicalUnitReError = fit.AstronomicalUnitError,
          .AstronomicalUnitKm = fit.AstronomicalUnitKm,
          .AstronomicalUnitKmError = fit.AstronomicalUnitKmError,
          .IauDeviation = fit.IauDeviation};
}

// Any LeftOut value other than No makes the row "left out" whatever its verdict, so "rejected"
// applies only to rows that went into the fit.
std::string_view StatusOf(RowLeftOut leftOut, FitVerdict verdict) {
  if (leftOut != RowLeftOut::No || verdict == FitVerdict::Excluded) return "left out";
  return verdict == FitVerdict::Rejected ? "rejected" : "used";
}

// The six counters are made in a fixed order: x used, rejected and left out, then the same for y.
// The index 3 * c + s depends on that order, with c being 0 for x and 1 for y.
std::vector<StatusCount> Counts(const PositionFit& fit) {
  std::vector<StatusCount> counts;
  for (std::string_view coordinate : {"x", "y"}) {
    for (std::string_view status : {"used", "rejected", "left out"}) {
      counts.push_back(
          {.Kind = std::string(coordinate), .Status = std::string(status), .Count = 0});
    }
  }
  for (const RowOutcome& row : fit.Rows) {
    const std::array<FitVerdict, 2> verdicts = {row.X, row.Y};
    for (std::size_t c = 0; c < verdicts.size(); ++c) {
      const std::string_view status = StatusOf(row.LeftOut, verdicts[c]);
      // StatusOf returns exactly one of the three strings, so each coordinate of each row raises
      // one counter.
      for (std::size_t s = 0; s < 3; ++s) {
        if (counts[3 * c + s].Status == status) ++counts[3 * c + s].Count;
      }
    }
  }
  return counts;
}

std::vector<OffsetResult> Offsets(const PositionModel& model, const PositionFit& fit) {
  std::vector<OffsetResult> offsets;
  // Offsets lie two per window, x at 2w and y at 2w + 1. A window past the end of fit.Fit.Offsets
  // gets NAN; with two windows and two offsets, for example, window 1's x and y are NaN.
  for (std::size_t w = 0; w < model.Windows.size(); ++w) {
    for (std::size_t c = 0; c < 2; ++c) {
      const std::size_t group = 2 * w + c;
      offsets.push_back({.Window = model.Windows[w],
                         .Coordinate = c == 0 ? "x" : "y",
                         .Value = group < fit.Fit.Offsets.size() ? fit.Fit.Offsets[group] : NAN,
                         .Unit = std::string(SolarRadii)});
    }
  }
  return offsets;
}

RowNotUsed NotUsed(const ObservationTable& table, const PositionModel& model,
                   const PositionFit& fit, std::size_t i) {
  const Observation& o = table.Rows[i];
  const RowOutcome& r = fit.Rows[i];
  // Each flag is true for any verdict other than Used. This is called only for rows with at least
  // one such coordinate, so Kind falls to "y" when x was used.
  const bool x = r.X != FitVerdict::Used, y = r.Y != FitVerdict::Used;
  // A row counts as rejected only if it was not left out and one of its coordinates was rejected;
  // every other not-used row is "left out".
  const bool rejected =
      r.LeftOut == RowLeftOut::No && (r.X == FitVerdict::Rejected || r.Y == FitVerdict::Rejected);
  return {.Line = o.Line,
          .Observer = table.Observers[o.Observer],
          .Date = RowDate(table, model, i),
          .Time = toolkit::TimeOfDayText(o.SecondsOfDay),
          .Kind = x && y ? "x and y" : (x ? "x" : "y"),
          .Status = rejected ? "rejected" : "left out",
          .Reason = RowStatus(model, fit, i)};
}

}  // namespace

// Pairs is the count formed and Used the count that entered the sums. Defined is false whenever
// the weighted mean is not finite, as with no pairs, where it is NaN.
PairsResult ParallaxOfPairs(const CampaignSummary& s, const std::string& shown) {
  return {.Shown = shown,
          .Pairs = s.PairsFormed,
          .Used = s.Pairs,
          .Outliers = s.Outliers,
          .Observers = s.Observers,
          .WeightedMean = {.Defined = std::isfinite(s.WeightedMean),
                           .Parallax = s.WeightedMean,
                           .ParallaxError = s.WeightedMeanError,
                           .AstronomicalUnitRe = s.AstronomicalUnit,
                           .AstronomicalUnitReError = s.AstronomicalUnitError,
                           .AstronomicalUnitKm = s.AstronomicalUnitKm,
                           .AstronomicalUnitKmError = s.AstronomicalUnitKmError,
                           .IauDeviation = s.IauDeviation},
          .PlainMean = s.PlainMean,
          .Median = s.Median,
          .StandardDeviation = s.StandardDeviation};
}

CampaignResult PositionResult(const std::string& name, const ObservationTable& table,
                              const PositionModel& model, const PositionFit& fit,
                              const std::optional<CampaignEphemeris>& ephemeris,
                              const std::optional<CampaignSummary>& pairs,
                              const std::string& shown) {
  CampaignResult result;
  result.Kind = "positions";
  result.Observations = name;
  // Without an ephemeris the planet and date keep their defaults.
  if (ephemeris) {
    result.Planet = std::string(almanac::PlanetName(ephemeris->Body));
    result.Date = almanac::DateText(ephemeris->Date);
  }
  result.Rows = table.Rows.size();
  result.Observers = table.Observers.size();
  FitResult& f = result.Fit;
  f.Result = FitParallax(fit);
  // k = 1 is the almanac's own parallax.
  if (std::isfinite(fit.Parallax) && fit.Fit.Slope != 0.0) {
    // The parallax divided by the slope is the parallax at k = 1. The call is skipped when the
    // parallax is not finite or the slope is zero.
    AddFitErrors(fit.Fit, fit.Parallax / static_cast<long double>(fit.Fit.Slope), f);
  }
  f.UnitScatter = fit.Fit.UnitSigma;
  f.Used = fit.Fit.Used;
  f.Rejected = fit.Fit.Rejected;
  f.LeftOut = fit.LeftOut;
  f.ObserversUsed = fit.Fit.ObserversUsed;
  f.Offsets = Offsets(model, fit);
  f.Counts = Counts(fit);
  // Left-out rows and rows with a rejected coordinate are both listed, in table order.
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    if (fit.Rows[i].X != FitVerdict::Used || fit.Rows[i].Y != FitVerdict::Used) {
      result.NotUsed.push_back(NotUsed(table, model, fit, i));
    }
  }
  // The pairs part is filled only when the pairs were reduced, and shown is passed through
  // unchanged.
  if (pairs) result.Pairs = ParallaxOfPairs(*pairs, shown);
  return result;
}

}  // namespace campaign
