/*
 * Fills a CampaignResult from a reduced timings campaign: the fit's parallax and errors, each
 * contact's offset and verdict counts, a row for each timing not used, and the Halley and Delisle
 * results. Parallax copies a SlopeParallax into the result's fields, converting the astronomical
 * unit and its error from Earth radii to kilometres; Classical runs each classical slope through
 * ParallaxOfSlope first. The table's Rows and the fit's Rows and Model.Rows are read by the same
 * index.
 */
#include "campaign/timings/timing_result.h"

#include <cmath>

#include "almanac/planet.h"
#include "campaign/common/fit_findings.h"
#include "campaign/timings/contact_clock.h"
#include "campaign/timings/report.h"
#include "campaign/timings/words.h"
#include "geometry/astronomical_constants.h"

namespace campaign {

namespace {

// The order fixes StatusIndex's numbers: 0 used, 1 rejected, 2 not seen.
constexpr std::array<std::string_view, 3> Statuses = {"used", "rejected", "not seen"};

ParallaxResult Parallax(const SlopeParallax& p) {
  return {.Defined = p.Defined,
          .Parallax = p.Parallax,
          .ParallaxError = p.Error,
          .AstronomicalUnitRe = p.AstronomicalUnit,
          .AstronomicalUnitReError = p.AstronomicalUnitError,
          .AstronomicalUnitKm = p.AstronomicalUnit * geometry::EarthRadiusKm,
          .AstronomicalUnitKmError = p.AstronomicalUnitError * geometry::EarthRadiusKm,
          .IauDeviation = p.IauDeviation};
}

ParallaxResult Classical(const ClassicalSlope& slope) {
  return Parallax(ParallaxOfSlope(slope.Defined, slope.Slope, slope.Error));
}

std::size_t StatusIndex(TimingVerdict verdict) {
  if (verdict == TimingVerdict::Used) return 0;
  // Every verdict other than Used and NotSeen maps to rejected.
  return verdict == TimingVerdict::NotSeen ? 2 : 1;
}

void AddFit(const TimingReduction& reduction, FitResult& f) {
  const TimingFit& fit = reduction.Fit;
  const SlopeParallax p = FittedParallax(fit);
  f.Result = Parallax(p);
  // k = 1 is the almanac's own parallax.
  if (std::isfinite(p.Parallax) && fit.Fit.Slope != 0.0) {
    // The parallax per unit of slope is passed so that AddFitErrors can scale the slope's errors
    // by it; a zero slope or a parallax that is not finite adds no errors.
    AddFitErrors(fit.Fit, p.Parallax / static_cast<long double>(fit.Fit.Slope), f);
  }
  f.UnitScatter = fit.Fit.UnitSigma;
  f.Used = fit.Fit.Used;
  f.ObserversUsed = fit.Fit.ObserversUsed;
  for (std::size_t c = 0; c < ContactCount; ++c) {
    f.Offsets.push_back({.Window = std::string(ContactNames[c]),
                         .Coordinate = "time",
                         .Value = c < fit.Fit.Offsets.size() ? fit.Fit.Offsets[c] : NAN,
                         .Unit = "s"});
    // Counts holds three entries per contact in Statuses' order, all starting at zero, so none is
    // missing when a contact has no timings.
    for (std::string_view status : Statuses) {
      f.Counts.push_back(
          {.Kind = std::string(ContactNames[c]), .Status = std::string(status), .Count = 0});
    }
  }
  for (std::size_t i = 0; i < reduction.Table.Rows.size(); ++i) {
    const std::size_t status = StatusIndex(fit.Rows[i].Verdict);
    // A timing's entry is 3 × contact + status: a rejected timing of contact II, index 1, lands at
    // 3 × 1 + 1 = 4.
    ++f.Counts[Statuses.size() * reduction.Table.Rows[i].Contact + status].Count;
    // Counted from the verdicts, not the slope fit's own count: a timing of
    // a misread site is rejected without having been a candidate of it.
    if (status == 1) ++f.Rejected;
    if (status == 2) ++f.LeftOut;
  }
}

}  // namespace

CampaignResult TimingResult(const std::string& name, const TimingReduction& reduction) {
  const TimingTable& table = reduction.Table;
  const TimingFit& fit = reduction.Fit;
  CampaignResult result;
  result.Kind = "timings";
  result.Observations = name;
  result.Planet = std::string(almanac::PlanetName(reduction.Resolved.Body));
  result.Date = almanac::DateText(reduction.Date);
  result.Rows = table.Rows.size();
  result.Observers = table.Observers.size();
  AddFit(reduction, result.Fit);
  // Every timing not used gets a row, those not seen included, with its day from the model's row
  // and its observer looked up by index in the table's observers.
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    const TimingOutcome& o = fit.Rows[i];
    if (o.Verdict == TimingVerdict::Used) continue;
    const Timing& t = table.Rows[i];
    result.NotUsed.push_back({.Line = t.Line,
                              .Observer = table.Observers[t.Observer],
                              .Date = almanac::DateText(fit.Model.Rows[i].Day),
                              .Time = ContactClockText(t.Seconds, t.Decimals),
                              .Kind = std::string(ContactNames[t.Contact]),
                              .Status = std::string(Statuses[StatusIndex(o.Verdict)]),
                              .Reason = VerdictReason(o, fit.Model.Rows[i])});
  }
  // Halley's entry comes first and names no contact.
  result.Classical.push_back({.Method = "Halley",
                              .Contact = "",
                              .Observers = reduction.Halley.Observers.size(),
                              .Result = Classical(reduction.Halley.Result)});
  for (std::size_t c = 0; c < ContactCount; ++c) {
    const DelisleResult& d = reduction.Delisle[c];
    result.Classical.push_back({.Method = "Delisle",
                                .Contact = std::string(ContactNames[c]),
                                .Observers = d.Result.Defined ? 2u : 0u,
                                .Result = Classical(d.Result)});
  }
  return result;
}

}  // namespace campaign
