// The least-squares parallax of a campaign's places of the planet on the
// disc: k and the offsets of the planet's place fitted to every row's x and
// y at once, gross errors rejected, and each row accounted for.
#ifndef CAMPAIGN_POSITIONS_FIT_H_
#define CAMPAIGN_POSITIONS_FIT_H_

#include <cstddef>
#include <string>
#include <vector>

#include "campaign/common/site_readings.h"
#include "campaign/common/slope_fit.h"
#include "campaign/positions/model.h"
#include "campaign/tables/observation_table.h"

namespace campaign {

// Why a row is kept out of the fit before it is fitted.
enum class RowLeftOut {
  No,           // a candidate of the fit
  TooFar,       // a site farther than the ephemeris places one (FarthestSiteRe)
  NotModelled,  // its values give no number
  OffDisc,      // x^2 + y^2 > 1: no place on the disc
  SunDown,      // the Sun's centre at or below the site's horizon
  Alone,        // no other candidate shares its offsets: it would fit itself
};

struct RowOutcome {
  std::size_t Line = 0;  // the row's own, its key in its file (Observation::Line)
  RowLeftOut LeftOut = RowLeftOut::No;
  FitVerdict X = FitVerdict::Excluded;  // of its x and of its y
  FitVerdict Y = FitVerdict::Excluded;
  // At the fitted k and offsets, solar radii; NaN where the row's window
  // has no offset (no row of it fitted) or the row no model.
  double PredictedX = 0.0, PredictedY = 0.0;
  double ResidualX = 0.0, ResidualY = 0.0;  // observed less predicted
  // |residual| sqrt(weight) over the fit's scatter of unit weight.
  double SigmasX = 0.0, SigmasY = 0.0;
};

struct PositionFit {
  SlopeFit Fit;  // its rows: 2 i for the x of row i, 2 i + 1 for its y
  std::vector<RowOutcome> Rows;
  std::size_t Coordinates = 0;                     // x and y of every row
  std::size_t LeftOut = 0;                         // coordinates kept out before the fit
  std::size_t Observers = 0;                       // in the table
  bool JackknifeError = false;                     // the error is the jackknife's over observers
  ErrorSource StatedSource = ErrorSource::Formal;  // which error ParallaxError is
  // Arcseconds and Earth radii; NaN where the fit is undefined.
  long double Parallax = 0.0L;
  long double ParallaxError = 0.0L;             // the largest of the four below (LargestSlopeError)
  long double FormalError = 0.0L;               // scaled by BirgeFactor when it is above 1
  long double ObserverJackknifeError = 0.0L;    // NaN when undefined
  long double RegionJackknifeError = 0.0L;      // NaN when undefined
  long double WideRegionJackknifeError = 0.0L;  // NaN when undefined
  double ChiSquarePerDegree = 0.0;              // against the uncertainties, or the robust scatter
  double BirgeFactor = 1.0;
  long double AstronomicalUnit = 0.0L;
  long double AstronomicalUnitError = 0.0L;
  long double AstronomicalUnitKm = 0.0L;
  long double AstronomicalUnitKmError = 0.0L;
  long double IauDeviation = 0.0L;  // (parallax - IAU value) / its error
  // Per row: for a gross one, the reading of its site that explains it
  // (MisreadSites), else AsGiven.
  std::vector<SiteReading> Readings;
};

// FitPositions: the least-squares parallax of the table's rows.
// Given:    table; model, one RowModel per row.
// Returned: the fit.
// Notes:    Each row gives two observations, x - x_geo and y - y_geo, with
//           sensitivities of the model, an offset for the x and one for the
//           y of its window, and a weight of 1 / uncertainty^2; without an
//           uncertainty column, the weight of one robust scatter of x and y
//           together that the fit estimates.  Every observer's rows
//           together weigh at most the median observer's (FitOptions), and
//           the regions are RegionOf's cells.  Rows without a model, off the disc
//           or with the Sun down are kept out first; then a row that is
//           the only one left in its window.  FitSlope rejects the gross
//           errors, a coordinate at a time.  The parallax is k times
//           AlmanacSunParallax, the astronomical unit 1 / (parallax in
//           radians) Earth radii; its error the parallax's carried to first
//           order, the parallax's the largest of the formal one and the
//           jackknifes over observers and over regions.
PositionFit FitPositions(const ObservationTable& table, const PositionModel& model);

// UnitParallaxArcsec: the parallax of k = 1, AlmanacSunParallax in
// arcseconds.
long double UnitParallaxArcsec();

// RowStatus: a row's verdict in a few words without commas: "used", "y
// rejected (25.3 sigma)", "x rejected (22.3 sigma): the site's longitude
// has the wrong sign?" (the row's Readings), "off the disc", "Sun 11.2 deg
// below the horizon", ...
std::string RowStatus(const PositionModel& model, const PositionFit& fit, std::size_t row);

// RowsFitted: per row, whether its x and y were both used by the fit.
std::vector<bool> RowsFitted(const PositionFit& fit);

}  // namespace campaign

#endif  // CAMPAIGN_POSITIONS_FIT_H_
