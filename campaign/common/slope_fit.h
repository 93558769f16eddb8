// The least-squares parallax of a campaign: one slope shared by every row,
// a free offset for each group of rows, gross errors rejected, and the
// slope's error formally and by jackknifes over observers, regions and wide
// regions, with each observer's and region's mean residual.
//
// Every observation of a campaign, a contact timing or a coordinate of the
// planet's place on the disc, is its geocentric prediction plus an offset
// common to its group (one contact kind; the x or the y of one time) plus k
// times its sensitivity, the departure of the site's prediction from the
// geocentric one at the almanac's own parallax.  The slope k is the ratio of
// the Sun's parallax to that value.
#ifndef CAMPAIGN_COMMON_SLOPE_FIT_H_
#define CAMPAIGN_COMMON_SLOPE_FIT_H_

#include <array>
#include <cstddef>
#include <limits>
#include <vector>

namespace campaign {

struct FitRow {
  std::size_t Group = 0;       // the offset it shares, 0 to groups - 1
  std::size_t Observer = 0;    // for the jackknife: every row of an observer is left out together
  double Sensitivity = 0.0;    // S: what the row moves by per unit of k
  double Value = 0.0;          // y: the observation less its geocentric prediction
  double Weight = 1.0;         // 1 / sigma^2, in the units of y; > 0
  bool Candidate = true;       // false: the caller keeps it out (the site cannot see it)
  std::size_t Region = 0;      // the site's region (RegionOf), for the jackknife over regions
  std::size_t WideRegion = 0;  // the site's wide region (WideRegionOf), for the same
  std::size_t Axis = 0;        // 0 or 1: the x or the y of a place; a timing's is 0
  std::size_t Scatter = 0;     // the class of scatter it shares when FitOptions estimates it
};

// How FitSlope takes the weights.
struct FitOptions {
  // The rows' weights are not given: one scatter for each class of rows
  // (FitRow::Scatter, 0 to ScatterClasses - 1) is estimated robustly from
  // the residuals, and each row weighted by it (FitRow::Weight unused).
  bool EstimateScatter = false;
  std::size_t ScatterClasses = 1;
  // One observer's rows together weigh at most the median observer's total
  // weight, so that a site of many rows counts as one observer.
  bool CapObservers = false;
  // The weights are 1 / sigma^2 of the rows (given, or estimated): the
  // formal error is scaled by the Birge ratio only when it exceeds 1.
  // Otherwise they are only relative, and the error is always scaled by
  // the residuals' scatter of unit weight.
  bool WeightsAreVariances = false;
};

enum class FitVerdict {
  Used,      // in the fit
  Rejected,  // a gross error: beyond RejectionSigmas of the robust scatter
  Excluded,  // not a candidate
};

// The rejection's threshold: residuals (times the square root of the
// weight) beyond this many robust standard deviations are gross errors.
constexpr double RejectionSigmas = 4.0;

// A weight is kept within this factor of the median weight of the
// candidates (an uncertainty within its root, 1000, of the typical one):
// an uncertainty of 1e-300 or 1e300 leaves the fit finite.
constexpr double WeightRange = 1e6;

constexpr double NotANumberOfFit() { return std::numeric_limits<double>::quiet_NaN(); }

// Which of the slope's errors is the largest, the one to state.
enum class ErrorSource {
  Formal,       // the formal error, scaled by the Birge ratio when above 1
  Observers,    // the jackknife over observers
  Regions,      // the jackknife over regions
  WideRegions,  // the jackknife over wide regions
};

// The rows used of one observer or of one region, against the fit.
struct GroupResidual {
  std::size_t Key = 0;        // the observer's index, or the region's (RegionOf)
  std::size_t Rows = 0;       // rows used
  std::size_t Observers = 0;  // distinct observers among them
  // Per axis (FitRow::Axis): the weighted mean residual, in the units of y,
  // and its standard error (the Birge factor over the root of the weights'
  // sum); NaN for an axis without a row.
  std::array<double, 2> Mean = {NotANumberOfFit(), NotANumberOfFit()};
  std::array<double, 2> MeanError = {NotANumberOfFit(), NotANumberOfFit()};
  double Z = 0.0;  // mean over its error, of the axis where it is larger in magnitude
  // The fit without this group's rows (the jackknife's), and its formal
  // error; NaN where the rest has no spread of sensitivity.
  double SlopeWithout = NotANumberOfFit();
  double SlopeWithoutError = NotANumberOfFit();
  // The same as an astronomical unit, Earth radii (SetAstronomicalUnits).
  long double AstronomicalUnitWithout = NotANumberOfFit();
  long double AstronomicalUnitWithoutError = NotANumberOfFit();
};

struct SlopeFit {
  bool Defined = false;         // enough rows used, and a spread of sensitivity within a group
  double Slope = 0.0;           // k
  double SlopeError = 0.0;      // formal, times BirgeFactor
  double UnscaledError = 0.0;   // formal, from the weights alone
  double JackknifeError = 0.0;  // over observers; NaN when fewer than two observers are used
  double RegionJackknifeError = 0.0;      // over regions; NaN when fewer than two regions are used
  double WideRegionJackknifeError = 0.0;  // over wide regions; NaN when fewer than two
  double StatedError = 0.0;               // the largest of the four, the one to state first
  ErrorSource StatedSource = ErrorSource::Formal;
  double UnitSigma = 0.0;           // the scatter of unit weight, sqrt(sum w r^2 / (n - p))
  double ChiSquarePerDegree = 0.0;  // sum w r^2 / (n - p), w the weights before the cap
  double BirgeFactor = 1.0;         // sqrt(ChiSquarePerDegree) when above 1, else 1
  std::vector<double> Scatters;     // per scatter class, the robust scatter estimated (units of y);
                                    // empty unless FitOptions::EstimateScatter
  std::vector<double> Weights;      // per row: 1 / sigma^2 as judged, bounded, before the cap
  std::size_t CappedObservers = 0;  // observers whose weights the cap scaled down
  std::vector<GroupResidual> ObserverResiduals;  // per observer with a row used, by index
  std::vector<GroupResidual> RegionResiduals;    // per region with a row used, by index
  std::vector<double> Offsets;                   // per group; NaN for a group with no row used
  std::vector<double> Residuals;     // per row: y - offset - k S, for every row, used or not
  std::vector<FitVerdict> Verdicts;  // per row
  std::size_t Used = 0;
  std::size_t Rejected = 0;
  std::size_t ObserversUsed = 0;
  std::size_t RegionsUsed = 0;
  std::size_t WideRegionsUsed = 0;
};

// FitSlope: the slope and the offsets by weighted least squares, with
// robust rejection of gross errors.
// Given:    rows; groups, the number of groups.
// Returned: the fit.
// Notes:    The start is k = 1 with each group's offset the median of its
//           y - S, unweighted: the almanac's own parallax is right to far
//           better than a part in a hundred, so that the first residuals
//           are already those of a good fit, whatever the gross errors; and
//           a block of wrong rows with small stated uncertainties cannot
//           pull the start onto itself as long as they are fewer than half
//           of the group's rows.  Weights are first bounded (WeightRange);
//           with options.EstimateScatter each class's scatter is 1.4826
//           times the median absolute residual of its candidates, from the
//           start, and once more from the converged fit.  Each
//           residual is standardized, |r| sqrt(w) over the root of 1 - h
//           (h its leverage; 1 + h for a row outside the fit), so that a row
//           of a small group is judged as fairly as one of a large group.
//           The robust scatter is 1.4826 times their median; the rows beyond
//           RejectionSigmas of it are left out, the rest fitted, and the
//           verdicts of every candidate decided again from the new
//           residuals until they stay the same.  A row alone in its group
//           (h = 1) cannot be judged and is kept; with fewer than four
//           candidates more than the unknowns nothing is rejected.  The
//           jackknife leaves each observer (or region, or wide region) out
//           with all its rows, the verdicts kept:
//           var = (G - 1) / G sum (k_g - k_mean)^2.
//           With options.CapObservers the least squares takes the weights
//           of an observer whose rows used weigh more than the median
//           observer's times that median over its total; the formal error
//           is then the one of those weights applied to rows of variance
//           1 / w, sqrt(sum w'^2 d^2 / w) / sum w' d^2 (d the sensitivity
//           less its group's mean).  The formal error is multiplied by the
//           Birge ratio sqrt(chi^2 / nu) only when it exceeds 1 (always by
//           sqrt(chi^2 / nu) unless options.WeightsAreVariances or
//           EstimateScatter: weights only relative).  Undefined
//           (Defined false) when fewer rows than unknowns plus one are used
//           or no group has two different sensitivities.
SlopeFit FitSlope(const std::vector<FitRow>& rows, std::size_t groups,
                  const FitOptions& options = {});

// LargestSlopeError: the largest of the formal error (Birge-scaled), the
// jackknife over observers and the ones over regions and over wide
// regions, those that are defined; NaN when none is.  Its source in source.
double LargestSlopeError(const SlopeFit& fit, ErrorSource& source);

// SetAstronomicalUnits: each observer's and region's AU without it.
// Given:    unitParallax, the parallax of k = 1, arcseconds.
// Notes:    AU = AstronomicalUnitOf(k unitParallax), its error AU e / |k|.
void SetAstronomicalUnits(SlopeFit& fit, long double unitParallax);

}  // namespace campaign

#endif  // CAMPAIGN_COMMON_SLOPE_FIT_H_
