// The warnings that account for each row a reduction does not fully use:
// one line for each row in no pair, kept out of the fit or rejected by it.
#ifndef CAMPAIGN_POSITIONS_ROW_WARNINGS_H_
#define CAMPAIGN_POSITIONS_ROW_WARNINGS_H_

#include <string>
#include <vector>

#include "campaign/common/row_warning_lines.h"
#include "campaign/positions/fit.h"
#include "campaign/positions/model.h"
#include "campaign/tables/observation_table.h"

namespace campaign {

// RowWarnings: the warnings, in the order of the file.
// Given:    table; model and fit, its least-squares fit.
// Returned: each warning's text "LINE: observer 'NAME' at TIME: what", the name as messages
//           show a field and TIME hh:mm:ss, after the date when the table
//           has dates; what says why and what the row is left out of: the
//           pairs (no other row at its instant, LoneRowReason), the fit (off
//           the disc, the Sun down, farther than the ephemeris's sites, no
//           other row for its offsets) or a coordinate rejected by the fit,
//           with its residual and how many times the fit's scatter that is;
//           its summary, one for each kind (WarningLines).
std::vector<RowWarning> RowWarnings(const ObservationTable& table, const PositionModel& model,
                                    const PositionFit& fit);

}  // namespace campaign

#endif  // CAMPAIGN_POSITIONS_ROW_WARNINGS_H_
