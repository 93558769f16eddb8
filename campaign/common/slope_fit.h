// The least-squares parallax of a campaign: one slope shared by every row,
// a free offset for each group of rows, gross errors rejected, and the
// slope's error formally and by a jackknife over observers.
//
// Every observation of a campaign, a contact timing or a coordinate of the
// planet's place on the disc, is its geocentric prediction plus an offset
// common to its group (one contact kind; the x or the y of one time) plus k
// times its sensitivity, the departure of the site's prediction from the
// geocentric one at the almanac's own parallax.  The slope k is the ratio of
// the Sun's parallax to that value.
#ifndef CAMPAIGN_COMMON_SLOPE_FIT_H_
#define CAMPAIGN_COMMON_SLOPE_FIT_H_

#include <cstddef>
#include <vector>

namespace campaign {

struct FitRow {
  std::size_t Group = 0;     // the offset it shares, 0 to groups - 1
  std::size_t Observer = 0;  // for the jackknife: every row of an observer is left out together
  double Sensitivity = 0.0;  // S: what the row moves by per unit of k
  double Value = 0.0;        // y: the observation less its geocentric prediction
  double Weight = 1.0;       // 1 / sigma^2, in the units of y; > 0
  bool Candidate = true;     // false: the caller keeps it out (the site cannot see it)
};

enum class FitVerdict {
  Used,      // in the fit
  Rejected,  // a gross error: beyond RejectionSigmas of the robust scatter
  Excluded,  // not a candidate
};

// The rejection's threshold: residuals (times the square root of the
// weight) beyond this many robust standard deviations are gross errors.
constexpr double RejectionSigmas = 4.0;

struct SlopeFit {
  bool Defined = false;              // enough rows used, and a spread of sensitivity within a group
  double Slope = 0.0;                // k
  double SlopeError = 0.0;           // formal, from the residuals' scatter and the normal equations
  double JackknifeError = 0.0;       // over observers; NaN when fewer than two observers are used
  double UnitSigma = 0.0;            // the scatter of unit weight, sqrt(sum w r^2 / (n - p))
  std::vector<double> Offsets;       // per group; NaN for a group with no row used
  std::vector<double> Residuals;     // per row: y - offset - k S, for every row, used or not
  std::vector<FitVerdict> Verdicts;  // per row
  std::size_t Used = 0;
  std::size_t Rejected = 0;
  std::size_t ObserversUsed = 0;
};

// FitSlope: the slope and the offsets by weighted least squares, with
// robust rejection of gross errors.
// Given:    rows; groups, the number of groups.
// Returned: the fit.
// Notes:    The start is k = 1 with each group's offset the weighted median
//           of its y - S: the almanac's own parallax is right to far better
//           than a part in a hundred, so that the first residuals are
//           already those of a good fit, whatever the gross errors.  Each
//           residual is standardized, |r| sqrt(w) over the root of 1 - h
//           (h its leverage; 1 + h for a row outside the fit), so that a row
//           of a small group is judged as fairly as one of a large group.
//           The robust scatter is 1.4826 times their median; the rows beyond
//           RejectionSigmas of it are left out, the rest fitted, and the
//           verdicts of every candidate decided again from the new
//           residuals until they stay the same.  A row alone in its group
//           (h = 1) cannot be judged and is kept; with fewer than four
//           candidates more than the unknowns nothing is rejected.  The
//           jackknife leaves each observer out with all its rows, the
//           verdicts kept.  Undefined (Defined false) when fewer rows than
//           unknowns plus one are used or no group has two different
//           sensitivities.
SlopeFit FitSlope(const std::vector<FitRow>& rows, std::size_t groups);

}  // namespace campaign

#endif  // CAMPAIGN_COMMON_SLOPE_FIT_H_
