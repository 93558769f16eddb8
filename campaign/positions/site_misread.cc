#include "campaign/positions/site_misread.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <utility>

#include "almanac/ephemeris.h"
#include "almanac/site_place.h"
#include "campaign/positions/fit.h"

namespace campaign {

namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();

double OffsetOf(const SlopeFit& fit, std::size_t group) {
  const double offset = group < fit.Offsets.size() ? fit.Offsets[group] : 0.0;
  return std::isfinite(offset) ? offset : 0.0;
}

// The row's standard deviation in x and in y, solar radii, as FitPositions
// weighs it: its weight as the fit judged it (the uncertainty given, or the
// scatter estimated), scaled by the scatter of unit weight.
double RowSigma(const ObservationTable& table, const PositionFit& fit, std::size_t row) {
  if (2 * row < fit.Fit.Weights.size() && fit.Fit.Weights[2 * row] > 0.0) {
    return fit.Fit.UnitSigma / std::sqrt(fit.Fit.Weights[2 * row]);
  }
  const double sigma =
      table.HasUncertainties ? static_cast<double>(table.Rows[row].Uncertainty) : 1.0;
  return fit.Fit.UnitSigma * sigma;
}

// The frames of the instants tried, each computed once: a site's readings
// are tried at the same instants, and the sites of a campaign share them.
using FrameCache = std::map<double, almanac::InstantFrame>;

const almanac::InstantFrame& FrameAt(FrameCache& frames, almanac::Planet body, double utMjd) {
  auto at = frames.find(utMjd);
  if (at == frames.end())
    at = frames.emplace(utMjd, almanac::ComputeInstantFrame(body, utMjd)).first;
  return at->second;
}

// A row's misfit, in sigmas, against the place the fit predicts from a
// site read so; Sun false (and both misfits infinite) where the Sun is
// down there.
struct Misfit {
  bool Sun = false;
  double X = Infinite, Y = Infinite;
  double Larger() const { return std::max(X, Y); }
};

Misfit MisfitOf(const ObservationTable& table, const PositionModel& model, const PositionFit& fit,
                std::size_t row, const almanac::Site& site, FrameCache& frames) {
  const Observation& o = table.Rows[row];
  const RowModel& m = model.Rows[row];
  const almanac::CivilDate date = table.HasDates ? o.Date : model.RunDate;
  const almanac::SitePlace place = almanac::ComputeSitePlaceIn(
      FrameAt(frames, model.Body, almanac::UtMjdOf(date, o.SecondsOfDay)), site, 1.0);
  if (!place.OnEarth || !(place.SunAltitudeDeg > 0.0)) return {};
  const double k = fit.Fit.Slope;
  const double x = m.GeocentricX + OffsetOf(fit.Fit, 2 * m.Window) + k * (place.X - m.GeocentricX);
  const double y =
      m.GeocentricY + OffsetOf(fit.Fit, 2 * m.Window + 1) + k * (place.Y - m.GeocentricY);
  const double sigma = RowSigma(table, fit, row);
  return {.Sun = true,
          .X = std::fabs(static_cast<double>(o.X) - x) / sigma,
          .Y = std::fabs(static_cast<double>(o.Y) - y) / sigma};
}

// The larger misfit, in sigmas, of the row's place against the one the fit
// predicts from a site read so; infinite where the Sun is down there.
double MisfitAt(const ObservationTable& table, const PositionModel& model, const PositionFit& fit,
                std::size_t row, const almanac::Site& site, FrameCache& frames) {
  return MisfitOf(table, model, fit, row, site, frames).Larger();
}

SiteReading ReadingOf(const ObservationTable& table, const PositionModel& model,
                      const PositionFit& fit, std::size_t row, FrameCache& frames) {
  const Observation& o = table.Rows[row];
  const RowOutcome& r = fit.Rows[row];
  const double given = std::max(std::fabs(r.SigmasX), std::fabs(r.SigmasY));
  if (!(given > RejectionSigmas)) return SiteReading::AsGiven;  // NaN too
  double best = Infinite;
  SiteReading reading = SiteReading::AsGiven;
  for (const SiteReadingTrial& trial :
       SiteReadings(o.Latitude, o.Longitude, static_cast<double>(o.Height))) {
    const double misfit = MisfitAt(table, model, fit, row, trial.Site, frames);
    if (misfit < best) {
      best = misfit;
      reading = trial.Reading;
    }
  }
  return best <= DiagnosisSigmas && best <= DiagnosisShare * given ? reading : SiteReading::AsGiven;
}

// A row's misfit as given, in sigmas, from its residuals.
Misfit GivenMisfit(const ObservationTable& table, const PositionFit& fit, std::size_t row) {
  const RowOutcome& r = fit.Rows[row];
  const double sigma = RowSigma(table, fit, row);
  return {.Sun = r.LeftOut != RowLeftOut::SunDown,
          .X = std::fabs(r.ResidualX) / sigma,
          .Y = std::fabs(r.ResidualY) / sigma};
}

// Whether a row is a gross error as given: its x or y rejected, or left
// out with the Sun down and beyond the rejection's limit.
bool GrossAsGiven(const PositionFit& fit, const Misfit& given, std::size_t row) {
  const RowOutcome& r = fit.Rows[row];
  if (r.LeftOut == RowLeftOut::SunDown) return given.Larger() > RejectionSigmas;  // NaN: no
  return r.LeftOut == RowLeftOut::No &&
         (r.X == FitVerdict::Rejected || r.Y == FitVerdict::Rejected);
}

// Whether a row takes part in its site's test: on the Earth, modelled, and
// a candidate of the fit or left out only for the Sun.
bool Testable(const ObservationTable& table, const PositionModel& model, const PositionFit& fit,
              std::size_t row) {
  const RowLeftOut leftOut = fit.Rows[row].LeftOut;
  return model.Rows[row].Modelled &&
         table.Rows[row].Distance <= static_cast<long double>(almanac::SiteOnEarthLimit) &&
         (leftOut == RowLeftOut::No || leftOut == RowLeftOut::SunDown);
}

// The rows of each site: an observer at one latitude, longitude and
// height; only sites with a gross row.
std::vector<std::vector<std::size_t>> SitesToTest(const ObservationTable& table,
                                                  const PositionModel& model,
                                                  const PositionFit& fit) {
  using Key = std::tuple<std::size_t, long double, long double, long double>;
  std::map<Key, std::size_t> index;
  std::vector<std::vector<std::size_t>> sites;
  std::vector<bool> gross;
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    if (!Testable(table, model, fit, i)) continue;
    const Observation& o = table.Rows[i];
    const auto [at, added] =
        index.emplace(Key{o.Observer, o.Latitude, o.Longitude, o.Height}, sites.size());
    if (added) {
      sites.emplace_back();
      gross.push_back(false);
    }
    sites[at->second].push_back(i);
    if (GrossAsGiven(fit, GivenMisfit(table, fit, i), i)) gross[at->second] = true;
  }
  std::vector<std::vector<std::size_t>> tested;
  for (std::size_t s = 0; s < sites.size(); ++s) {
    if (gross[s]) tested.push_back(std::move(sites[s]));
  }
  return tested;
}

// The sum of squared misfits, x and y, of a site's rows under a reading;
// infinite when the reading fails one of them (MisreadSites).
double SquaresUnder(const ObservationTable& table, const PositionModel& model,
                    const PositionFit& fit, const std::vector<std::size_t>& rows,
                    const almanac::Site& site, FrameCache& frames) {
  double squares = 0.0;
  for (std::size_t i : rows) {
    const Misfit m = MisfitOf(table, model, fit, i, site, frames);
    if (!m.Sun || !(m.Larger() <= SiteRowSigmas)) return Infinite;
    squares += m.X * m.X + m.Y * m.Y;
  }
  return squares;
}

// The reading that explains the site's rows, or AsGiven.
SiteReading SiteReadingOf(const ObservationTable& table, const PositionModel& model,
                          const PositionFit& fit, const std::vector<std::size_t>& rows,
                          FrameCache& frames) {
  double givenSquares = 0.0;
  for (std::size_t i : rows) {
    const Misfit given = GivenMisfit(table, fit, i);
    givenSquares += given.X * given.X + given.Y * given.Y;
  }
  const double coordinates = 2.0 * static_cast<double>(rows.size());
  const double givenRms = std::sqrt(givenSquares / coordinates);
  const Observation& o = table.Rows[rows.front()];
  double best = Infinite;
  SiteReading reading = SiteReading::AsGiven;
  for (const SiteReadingTrial& trial :
       SiteReadings(o.Latitude, o.Longitude, static_cast<double>(o.Height))) {
    const double squares = SquaresUnder(table, model, fit, rows, trial.Site, frames);
    if (squares < best) {
      best = squares;
      reading = trial.Reading;
    }
  }
  const double rms = std::sqrt(best / coordinates);
  // NaN as given (no residual) names nothing.
  return rms <= SiteNoiseRms && rms <= DiagnosisShare * givenRms ? reading : SiteReading::AsGiven;
}

// SunDownReadings, on frames of the instants.
std::vector<SiteReading> SunDownReadingsIn(const ObservationTable& table,
                                           const PositionModel& model, const PositionFit& fit,
                                           FrameCache& frames) {
  std::vector<SiteReading> readings(table.Rows.size(), SiteReading::AsGiven);
  if (!model.FromEphemeris || !fit.Fit.Defined || !(fit.Fit.UnitSigma > 0.0)) return readings;
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    if (fit.Rows[i].LeftOut == RowLeftOut::SunDown &&
        table.Rows[i].Distance <= static_cast<long double>(almanac::SiteOnEarthLimit)) {
      readings[i] = ReadingOf(table, model, fit, i, frames);
    }
  }
  return readings;
}

}  // namespace

std::vector<SiteReading> SunDownReadings(const ObservationTable& table, const PositionModel& model,
                                         const PositionFit& fit) {
  FrameCache frames;
  return SunDownReadingsIn(table, model, fit, frames);
}

std::vector<SiteReading> MisreadSites(const ObservationTable& table, const PositionModel& model,
                                      const PositionFit& fit) {
  FrameCache frames;
  std::vector<SiteReading> readings = SunDownReadingsIn(table, model, fit, frames);
  if (!model.FromEphemeris || !fit.Fit.Defined || !(fit.Fit.UnitSigma > 0.0)) return readings;
  for (const std::vector<std::size_t>& rows : SitesToTest(table, model, fit)) {
    const SiteReading reading = SiteReadingOf(table, model, fit, rows, frames);
    if (reading == SiteReading::AsGiven) continue;
    for (std::size_t i : rows) {
      if (GrossAsGiven(fit, GivenMisfit(table, fit, i), i)) readings[i] = reading;
    }
  }
  return readings;
}

}  // namespace campaign
