// The rows of the least-squares fit as comma-separated values (--residuals):
// each row's place, the place predicted at the fitted parallax and offsets,
// the residuals and what became of the row.
#ifndef CAMPAIGN_POSITIONS_RESIDUAL_CSV_H_
#define CAMPAIGN_POSITIONS_RESIDUAL_CSV_H_

#include <string_view>

#include "campaign/positions/fit.h"
#include "campaign/positions/model.h"
#include "campaign/tables/observation_table.h"
#include "toolkit/output_stream.h"

namespace campaign {

constexpr std::string_view ResidualCsvHeader =
    "observer,date,time,x,y,predicted_x,predicted_y,residual_x,residual_y,status";

// WriteResidualCsv: the header and one row per row of the table, in the
// order of the file: the observer; the UT date (RowDate: empty from the
// setup answers without dates); the time hh:mm:ss; x and y as read and as
// predicted, and their residuals, solar radii, each with the fewest digits
// that give back its double (empty when undefined); the status (RowStatus).
// A row the reader set aside stands at its line with its fields as typed,
// no prediction or residual, and its reason as the status (quoted).
void WriteResidualCsv(toolkit::OutputStream& out, const ObservationTable& table,
                      const PositionModel& model, const PositionFit& fit);

}  // namespace campaign

#endif  // CAMPAIGN_POSITIONS_RESIDUAL_CSV_H_
