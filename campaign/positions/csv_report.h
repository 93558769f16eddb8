// The pairs as comma-separated values, every number with the 21 significant
// digits that tell an extended real from its neighbours.
#ifndef CAMPAIGN_POSITIONS_CSV_REPORT_H_
#define CAMPAIGN_POSITIONS_CSV_REPORT_H_

#include <string_view>

#include "campaign/positions/pair_reduction.h"
#include "campaign/tables/observation_table.h"
#include "toolkit/output_stream.h"

namespace campaign {

constexpr std::string_view CsvHeader =
    "time,observer1,observer2,delta_re,projected_re,w_deg,beta_arcsec,pi_arcsec,au_re,reason";

// WriteCsvHeader: the header line.
void WriteCsvHeader(toolkit::OutputStream& out);

// WriteCsvPair: one row: the time, the observers as sites 1 and 2, Delta
// and Delta sin w (Earth radii), w (degrees), beta and piS (arcseconds), the
// AU (Earth radii) and the reason the pair was left out.  An undefined
// number is an empty field.
void WriteCsvPair(toolkit::OutputStream& out, const ObservationTable& table, std::string_view time,
                  const PairResult& pair);

}  // namespace campaign

#endif  // CAMPAIGN_POSITIONS_CSV_REPORT_H_
