/*
 * Fits one slope to every row's disc position to get the solar parallax. LeftOutRows decides which
 * rows may take part. FitRows makes two fit rows per observation, x at 2i and y at 2i + 1, in
 * groups 2 * window and 2 * window + 1. FitSlope fits them, and Outcomes maps verdicts and
 * residuals back through that 2i layout. Summarize scales the slope into arcseconds and derives
 * the AU, MisreadSites then reads the finished result, and RowStatus and RowsFitted report from it
 * afterwards.
 */
#include "campaign/positions/fit.h"

#include <cmath>
#include <limits>

#include "almanac/site_place.h"
#include "campaign/common/site_regions.h"
#include "campaign/positions/pair_statistics.h"
#include "campaign/positions/site_misread.h"
#include "geometry/angle_units.h"
#include "geometry/astronomical_constants.h"
#include "reduction/fixed_format.h"
#include "reduction/reduction.h"

namespace campaign {

namespace {

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr std::size_t SigmaDecimals = 1;
constexpr std::size_t AltitudeDecimals = 1;

// An unmodelled row is told apart as too far or as giving no number. Off the disc means x² + y²
// above 1 solar radius squared. Sun down needs a known altitude, and !(> 0) also catches 0 and
// NaN.
RowLeftOut FirstLook(const Observation& row, const RowModel& m) {
  if (!m.Modelled) {
    return row.Distance > almanac::FarthestSiteRe ? RowLeftOut::TooFar : RowLeftOut::NotModelled;
  }
  if (row.X * row.X + row.Y * row.Y > 1.0L) return RowLeftOut::OffDisc;
  if (m.SunKnown && !(m.SunAltitudeDeg > 0.0)) return RowLeftOut::SunDown;
  return RowLeftOut::No;
}

// Every row's reason to be kept out, if any: first its own, then being the
// only candidate of its window.
std::vector<RowLeftOut> LeftOutRows(const ObservationTable& table, const PositionModel& model) {
  std::vector<RowLeftOut> leftOut(table.Rows.size());
  // Candidates per window, counted in a first pass because Alone needs the whole count.
  std::vector<std::size_t> candidates(model.Windows.size(), 0);
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    leftOut[i] = FirstLook(table.Rows[i], model.Rows[i]);
    if (leftOut[i] == RowLeftOut::No) ++candidates[model.Rows[i].Window];
  }
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    // A window with one candidate cannot be compared with anything, so that row is marked Alone.
    if (leftOut[i] == RowLeftOut::No && candidates[model.Rows[i].Window] == 1) {
      leftOut[i] = RowLeftOut::Alone;
    }
  }
  return leftOut;
}

std::vector<FitRow> FitRows(const ObservationTable& table, const PositionModel& model,
                            const std::vector<RowLeftOut>& leftOut) {
  std::vector<FitRow> rows;
  rows.reserve(2 * table.Rows.size());
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    const Observation& o = table.Rows[i];
    const RowModel& m = model.Rows[i];
    const double sigma = static_cast<double>(o.Uncertainty);
    // With uncertainties the weight is 1 / sigma², e.g. sigma 0.5 gives 4; without them every
    // weight is 1.
    const double weight = table.HasUncertainties ? 1.0 / (sigma * sigma) : 1.0;
    const bool candidate = leftOut[i] == RowLeftOut::No;
    const double latitude = static_cast<double>(o.Latitude);
    const double longitude = static_cast<double>(o.Longitude);
    const std::size_t region = RegionOf(latitude, longitude);
    const std::size_t wide = WideRegionOf(latitude, longitude);
    // Left-out rows are still added, so row i's coordinates stay at 2i and 2i + 1 for Outcomes.
    rows.push_back({.Group = 2 * m.Window,
                    .Observer = o.Observer,
                    .Sensitivity = m.Modelled ? m.SensitivityX : 0.0,
                    .Value = static_cast<double>(o.X) - m.GeocentricX,
                    .Weight = weight,
                    .Candidate = candidate,
                    .Region = region,
                    .WideRegion = wide,
                    .Axis = 0});
    rows.push_back({.Group = 2 * m.Window + 1,
                    .Observer = o.Observer,
                    .Sensitivity = m.Modelled ? m.SensitivityY : 0.0,
                    .Value = static_cast<double>(o.Y) - m.GeocentricY,
                    .Weight = weight,
                    .Candidate = candidate,
                    .Region = region,
                    .WideRegion = wide,
                    .Axis = 1});
  }
  return rows;
}

// |residual| * sqrt(weight) / unitSigma, e.g. 0.02 * sqrt(4) / 0.5 = 0.08.
double Sigmas(double residual, double weight, double unitSigma) {
  return std::fabs(residual) * std::sqrt(weight) / unitSigma;
}

void Outcomes(const ObservationTable& table, const PositionModel& model,
              const std::vector<RowLeftOut>& leftOut, const std::vector<FitRow>& rows,
              PositionFit& result) {
  const SlopeFit& fit = result.Fit;
  result.Rows.resize(table.Rows.size());
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    RowOutcome& r = result.Rows[i];
    const RowModel& m = model.Rows[i];
    r.Line = table.Rows[i].Line;
    r.LeftOut = leftOut[i];
    r.X = fit.Verdicts[2 * i];
    r.Y = fit.Verdicts[2 * i + 1];
    // NaN residuals for unmodelled rows carry through to their predicted positions and sigmas.
    r.ResidualX = m.Modelled ? fit.Residuals[2 * i] : NotANumber;
    r.ResidualY = m.Modelled ? fit.Residuals[2 * i + 1] : NotANumber;
    r.PredictedX = static_cast<double>(table.Rows[i].X) - r.ResidualX;
    r.PredictedY = static_cast<double>(table.Rows[i].Y) - r.ResidualY;
    r.SigmasX = Sigmas(r.ResidualX, rows[2 * i].Weight, fit.UnitSigma);
    r.SigmasY = Sigmas(r.ResidualY, rows[2 * i + 1].Weight, fit.UnitSigma);
    // Counts coordinates, two per row.
    if (r.LeftOut != RowLeftOut::No) result.LeftOut += 2;
  }
}

void Summarize(PositionFit& result) {
  const SlopeFit& fit = result.Fit;
  constexpr long double Undefined = std::numeric_limits<long double>::quiet_NaN();
  // An undefined slope becomes NaN and carries through Parallax, the AU and the deviation.
  const long double k = fit.Defined ? fit.Slope : Undefined;
  const long double error = LargestSlopeError(fit, result.StatedSource);
  result.JackknifeError = fit.Defined && result.StatedSource == ErrorSource::Observers;
  const long double scale = UnitParallaxArcsec();
  result.Parallax = k * scale;
  result.ParallaxError = fit.Defined ? error * scale : Undefined;
  result.FormalError = fit.Defined ? fit.SlopeError * scale : Undefined;
  result.ObserverJackknifeError = fit.Defined ? fit.JackknifeError * scale : Undefined;
  result.RegionJackknifeError = fit.Defined ? fit.RegionJackknifeError * scale : Undefined;
  result.WideRegionJackknifeError = fit.Defined ? fit.WideRegionJackknifeError * scale : Undefined;
  result.ChiSquarePerDegree = fit.ChiSquarePerDegree;
  result.BirgeFactor = fit.BirgeFactor;
  // The AU comes only from a finite, non-zero parallax.
  result.AstronomicalUnit = std::isfinite(result.Parallax) && result.Parallax != 0.0L
                                ? reduction::AstronomicalUnitOf(result.Parallax)
                                : Undefined;
  result.AstronomicalUnitError =
      result.AstronomicalUnit * std::fabs(result.ParallaxError / result.Parallax);
  result.AstronomicalUnitKm = result.AstronomicalUnit * geometry::EarthRadiusKm;
  result.AstronomicalUnitKmError = result.AstronomicalUnitError * geometry::EarthRadiusKm;
  // How far the fitted parallax lies from the IAU value, in units of its error.
  result.IauDeviation = (result.Parallax - geometry::IauSunParallax) / result.ParallaxError;
}

std::string SigmaText(double sigmas) { return reduction::FormatFixed(sigmas, 0, SigmaDecimals); }

// " (12.3 sigma)", or nothing when the fit has no scatter to measure by.
std::string Sigmas(double a, double b, bool both) {
  // Empty when a sigma is not finite, e.g. when the fit measured no scatter.
  if (!std::isfinite(a) || (both && !std::isfinite(b))) return {};
  return " (" + SigmaText(a) + (both ? " and " + SigmaText(b) : std::string()) + " sigma)";
}

std::string Rejection(const RowOutcome& r) {
  const bool x = r.X == FitVerdict::Rejected, y = r.Y == FitVerdict::Rejected;
  if (x && y) return "x and y rejected" + Sigmas(r.SigmasX, r.SigmasY, true);
  // With one axis rejected only its sigma is shown, e.g. "x rejected (3.2 sigma)".
  return std::string(x ? "x" : "y") + " rejected" + Sigmas(x ? r.SigmasX : r.SigmasY, 0.0, false);
}

// ": the site's longitude has the wrong sign?" for a rejected row whose
// site, read so, fits every row of it; else nothing.
std::string SiteFaultText(const PositionFit& fit, std::size_t row) {
  // Readings may be shorter than the rows, so the index is checked first.
  if (row >= fit.Readings.size() || fit.Readings[row] == SiteReading::AsGiven) return {};
  return ": the site's " + SiteReadingFault(fit.Readings[row]);
}

// ": the site's coordinates wrong? the longitude's sign changed fits" for
// a sun-down row whose site, read so, sees it; else nothing.
std::string SiteMisreadText(const PositionFit& fit, std::size_t row) {
  if (row >= fit.Readings.size() || fit.Readings[row] == SiteReading::AsGiven) return {};
  return ": the site's coordinates wrong? " + SiteReadingFix(fit.Readings[row]);
}

}  // namespace

long double UnitParallaxArcsec() {
  // Arcseconds per unit slope: the almanac parallax is divided by geometry::Deg to give degrees,
  // then turned into arcseconds, so a slope of 1 means the almanac's value.
  return AlmanacSunParallax() / geometry::Deg * geometry::ArcsecondsPerDegree;
}

PositionFit FitPositions(const ObservationTable& table, const PositionModel& model) {
  PositionFit result;
  const std::vector<RowLeftOut> leftOut = LeftOutRows(table, model);
  std::vector<FitRow> rows = FitRows(table, model, leftOut);
  // Two groups per window, one for x and one for y; scatter is estimated only when the table gives
  // no uncertainties.
  result.Fit = FitSlope(rows, 2 * model.Windows.size(),
                        {.EstimateScatter = !table.HasUncertainties,
                         .ScatterClasses = 1,
                         .CapObservers = true,
                         .WeightsAreVariances = true});
  SetAstronomicalUnits(result.Fit, UnitParallaxArcsec());
  // The weights as the fit took them, for each row's sigmas.
  for (std::size_t i = 0; i < rows.size() && i < result.Fit.Weights.size(); ++i) {
    rows[i].Weight = result.Fit.Weights[i];
  }
  result.Coordinates = rows.size();
  result.Observers = table.Observers.size();
  Outcomes(table, model, leftOut, rows, result);
  Summarize(result);
  // Runs last because it reads the outcomes and the summary.
  result.Readings = MisreadSites(table, model, result);
  return result;
}

std::string RowStatus(const PositionModel& model, const PositionFit& fit, std::size_t row) {
  const RowOutcome& r = fit.Rows[row];
  // A left-out reason takes precedence over any rejection.
  switch (r.LeftOut) {
    case RowLeftOut::No:
      break;
    case RowLeftOut::TooFar:
      return "farther than " + reduction::FormatFixed(almanac::FarthestSiteRe, 0, 0) +
             " Earth radii";
    case RowLeftOut::NotModelled:
      return "its values give no number";
    case RowLeftOut::OffDisc:
      return "off the disc";
    case RowLeftOut::SunDown:
      return "Sun " +
             reduction::FormatFixed(std::fabs(model.Rows[row].SunAltitudeDeg), 0,
                                    AltitudeDecimals) +
             " deg below the horizon" + SiteMisreadText(fit, row);
    case RowLeftOut::Alone:
      // The wording follows whether windows are hours of UT from the ephemeris or shared times.
      return model.FromEphemeris ? "alone in its hour of UT" : "alone at its time";
  }
  if (r.X == FitVerdict::Rejected || r.Y == FitVerdict::Rejected) {
    return Rejection(r) + SiteFaultText(fit, row);
  }
  return "used";
}

std::vector<bool> RowsFitted(const PositionFit& fit) {
  std::vector<bool> fitted;
  for (const RowOutcome& row : fit.Rows) {
    // A row counts as fitted only when both x and y were used.
    fitted.push_back(row.X == FitVerdict::Used && row.Y == FitVerdict::Used);
  }
  return fitted;
}

}  // namespace campaign
