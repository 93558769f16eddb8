#include "campaign/positions/site_misread.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// The larger misfit, in sigmas, of the row's place against the one the fit
// predicts from a site read so; infinite where the Sun is down there.
double MisfitAt(const ObservationTable& table, const PositionModel& model, const PositionFit& fit,
                std::size_t row, const almanac::Site& site) {
  const Observation& o = table.Rows[row];
  const RowModel& m = model.Rows[row];
  const almanac::CivilDate date = table.HasDates ? o.Date : model.RunDate;
  const almanac::SitePlace place =
      almanac::ComputeSitePlaceAt(model.Body, almanac::UtMjdOf(date, o.SecondsOfDay), site, 1.0);
  if (!place.OnEarth || !(place.SunAltitudeDeg > 0.0)) return Infinite;
  const double k = fit.Fit.Slope;
  const double x = m.GeocentricX + OffsetOf(fit.Fit, 2 * m.Window) + k * (place.X - m.GeocentricX);
  const double y =
      m.GeocentricY + OffsetOf(fit.Fit, 2 * m.Window + 1) + k * (place.Y - m.GeocentricY);
  const double sigma = RowSigma(table, fit, row);
  return std::max(std::fabs(static_cast<double>(o.X) - x),
                  std::fabs(static_cast<double>(o.Y) - y)) /
         sigma;
}

SiteReading ReadingOf(const ObservationTable& table, const PositionModel& model,
                      const PositionFit& fit, std::size_t row) {
  const Observation& o = table.Rows[row];
  const RowOutcome& r = fit.Rows[row];
  const double given = std::max(std::fabs(r.SigmasX), std::fabs(r.SigmasY));
  if (!(given > RejectionSigmas)) return SiteReading::AsGiven;  // NaN too
  double best = Infinite;
  SiteReading reading = SiteReading::AsGiven;
  for (const SiteReadingTrial& trial :
       SiteReadings(o.Latitude, o.Longitude, static_cast<double>(o.Height))) {
    const double misfit = MisfitAt(table, model, fit, row, trial.Site);
    if (misfit < best) {
      best = misfit;
      reading = trial.Reading;
    }
  }
  return best <= DiagnosisSigmas && best <= DiagnosisShare * given ? reading : SiteReading::AsGiven;
}

}  // namespace

std::vector<SiteReading> SunDownReadings(const ObservationTable& table, const PositionModel& model,
                                         const PositionFit& fit) {
  std::vector<SiteReading> readings(table.Rows.size(), SiteReading::AsGiven);
  if (!model.FromEphemeris || !fit.Fit.Defined || !(fit.Fit.UnitSigma > 0.0)) return readings;
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    if (fit.Rows[i].LeftOut == RowLeftOut::SunDown &&
        table.Rows[i].Distance <= static_cast<long double>(almanac::SiteOnEarthLimit)) {
      readings[i] = ReadingOf(table, model, fit, i);
    }
  }
  return readings;
}

}  // namespace campaign
