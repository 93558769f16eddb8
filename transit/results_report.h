// The block of results written after every reduction.
#ifndef TRANSIT_RESULTS_REPORT_H_
#define TRANSIT_RESULTS_REPORT_H_

#include "reduction/reduction.h"
#include "transit/transit_data.h"

namespace transit {

// PrintResults: writes beta, the distance of the observers and its projection
// across the direction of the Sun, the parallax of the Sun and the
// astronomical unit in Earth radii.  A result that the observation leaves
// undefined is written as the word undefined, and a line after the results
// gives the reason.
// Given:    data, the language; result, the reduction's results and what it
//           found.
void PrintResults(const TransitData& data, const reduction::ReductionResult& result);

}  // namespace transit

#endif  // TRANSIT_RESULTS_REPORT_H_
