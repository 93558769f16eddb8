// One pair of a campaign, two observers at one instant, reduced exactly as
// transit reduces it.
#ifndef CAMPAIGN_POSITIONS_PAIR_REDUCTION_H_
#define CAMPAIGN_POSITIONS_PAIR_REDUCTION_H_

#include <cstddef>
#include <string_view>

#include "campaign/positions/setup_values.h"
#include "campaign/tables/observation_table.h"
#include "reduction/reduction.h"

namespace campaign {

// The reduction's input and vectors, kept from pair to pair as transit
// keeps them from observation to observation.
struct PairReducer {
  reduction::ReductionInput Input;
  reduction::ReductionVectors Vectors;
};

// Why a pair gives no parallax.
enum class PairStatus {
  Used,               // a parallax, counted in the statistics
  ReductionFault,     // the reduction left a result undefined: Fault says which
  GeocentreBothWays,  // either site, as site 2, would be taken at the geocentre
  Outlier,            // a parallax, but a gross outlier among the pairs (pair_outliers.h)
};

struct PairResult {
  std::size_t Site1Row = 0;  // rows of the table, in the order reduced
  std::size_t Site2Row = 0;
  PairStatus Status = PairStatus::Used;
  // The reduction's results and its fault (all NaN for GeocentreBothWays,
  // which is not reduced).
  reduction::ReductionResult Reduction = {};
};

// StartInstant: the setup values of one instant, and the Sun's direction.
void StartInstant(PairReducer& reducer, const InstantSetup& setup);

// TakenToGeocentre: whether the reduction's geocentre rule would take the
// observation's site to the geocentre if it were site 2 of a pair.
// Given:    reducer, after StartInstant for the observation's instant.
bool TakenToGeocentre(PairReducer& reducer, const Observation& site);

// ReducePair: the pair of rows first and second (first before second in the
// file) of one instant.
// Given:    reducer, after StartInstant for the instant; the rows; whether
//           TakenToGeocentre holds for each.
// Returned: the result.  The pair is reduced with first as site 1 unless
//           that would take second to the geocentre, and then the other way
//           round; if both would, it is not reduced.
PairResult ReducePair(PairReducer& reducer, const ObservationTable& table, std::size_t first,
                      std::size_t second, bool firstToGeocentre, bool secondToGeocentre);

// Why a row that no other row shares at its instant has no parallax.
constexpr std::string_view LoneRowReason = "no other observer at this instant: in no pair";

// Why a row of an instant of several has no pair: the fit did not use it, or
// it is the only row of its instant that the fit used.
constexpr std::string_view NotFittedRowReason = "not used by the fit: in no pair";
constexpr std::string_view LoneFittedRowReason =
    "no other observer at this instant used by the fit: in no pair";

// PairReason: why a pair gives no parallax, or is left out of the
// statistics; empty for a pair used.
std::string_view PairReason(const PairResult& result);

}  // namespace campaign

#endif  // CAMPAIGN_POSITIONS_PAIR_REDUCTION_H_
