// The classical reductions of contact timings, as a class learns them,
// beside the least-squares one: Halley's, from the durations of the transit
// between contacts II and III at sites far apart in latitude, and
// Delisle's, from the instants of one contact at sites far apart.
#ifndef CAMPAIGN_TIMINGS_CLASSICAL_METHODS_H_
#define CAMPAIGN_TIMINGS_CLASSICAL_METHODS_H_

#include <array>
#include <cstddef>
#include <vector>

#include "campaign/common/slope_fit.h"
#include "campaign/tables/timing_table.h"
#include "campaign/timings/fit.h"

namespace campaign {

// A slope k from a few timings, with its error.
struct ClassicalSlope {
  bool Defined = false;
  double Slope = 0.0;  // k, the parallax over the almanac's own
  double Error = 0.0;  // NaN when nothing tells it
};

// Halley's method: each observer who timed both internal contacts, both
// used, gives a duration t_III - t_II; its prediction at a trial k is the
// geocentric duration plus k times the difference of the two
// sensitivities, and the offsets of the two contacts leave one common
// offset.  With two observers the two durations give k; with more, k is
// fitted to them all (FitSlope, one group).
struct HalleyResult {
  std::vector<std::size_t> Observers;  // who timed both, in order of appearance
  ClassicalSlope Result;
  SlopeFit Fit;  // with three or more observers
};

// HalleysMethod: k from the durations.
// Given:    table and fit, of FitTimings.
// Notes:    A duration weighs 1 / (1/w_II + 1/w_III).  With two observers
//           the error is the fit's scatter of one timing carried through.
HalleyResult HalleysMethod(const TimingTable& table, const TimingFit& fit);

// Delisle's method for one contact: the two timings used whose
// sensitivities lie farthest apart (the sites whose contact comes earliest
// and latest for a change of parallax) give k = (y_b - y_a) / (S_b - S_a),
// y a timing less the geocentric contact; the offset cancels.
struct DelisleResult {
  std::size_t First = 0, Second = 0;  // the timings, least and greatest sensitivity
  ClassicalSlope Result;              // Defined false with fewer than two timings apart
};

// DelislesMethod: one result per contact, I to IV.
// Notes:    The error is the fit's scatter of one timing (UnitSigma)
//           carried through.
std::array<DelisleResult, ContactCount> DelislesMethod(const TimingTable& table,
                                                       const TimingFit& fit);

}  // namespace campaign

#endif  // CAMPAIGN_TIMINGS_CLASSICAL_METHODS_H_
