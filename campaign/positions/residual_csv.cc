/*
 * Writes the fit's rows as comma-separated values and puts the rows the reader set aside back
 * among them by line number. Each set-aside row is written just before the first table row with a
 * greater line, and any remaining after the last table row follow at the end, so the output keeps
 * the file's order. The merge relies on table.SetAside ascending by Line, and fit.Rows must be
 * indexed in step with table.Rows.
 */
#include "campaign/positions/residual_csv.h"

#include "campaign/common/csv_fields.h"
#include "toolkit/clock_time.h"

namespace campaign {

namespace {

// A row the reader set aside: its fields as typed, no prediction, and why.
void WriteSetAside(toolkit::OutputStream& out, const SetAsideRow& row) {
  // The pointer comparison picks out the first field, the one written without a comma before it.
  for (const std::string* field : {&row.Observer, &row.Date, &row.Time, &row.X, &row.Y}) {
    if (field != &row.Observer) toolkit::Write(out, ',');
    toolkit::Write(out, CsvField(*field));
  }
  // Four empty fields stand for the predictions and residuals, and the fifth comma opens the
  // status column, which holds the reason.
  toolkit::Write(out, ",,,,,");
  toolkit::Write(out, CsvField(row.Reason));
  toolkit::Write(out, '\n');
}

}  // namespace

void WriteResidualCsv(toolkit::OutputStream& out, const ObservationTable& table,
                      const PositionModel& model, const PositionFit& fit) {
  toolkit::Write(out, ResidualCsvHeader);
  toolkit::Write(out, '\n');
  std::size_t aside = 0;
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    const Observation& row = table.Rows[i];
    // Writes out the set-aside rows that come before this row in the file.
    for (; aside < table.SetAside.size() && table.SetAside[aside].Line < row.Line; ++aside)
      WriteSetAside(out, table.SetAside[aside]);
    const RowOutcome& r = fit.Rows[i];
    toolkit::Write(out, CsvField(table.Observers[row.Observer]));
    toolkit::Write(out, ',');
    toolkit::Write(out, RowDate(table, model, i));
    toolkit::Write(out, ',');
    toolkit::Write(out, toolkit::TimeOfDayText(row.SecondsOfDay));
    // x and y are widened to double so that all six values go through the same CsvDouble
    // formatting.
    for (double value : {static_cast<double>(row.X), static_cast<double>(row.Y), r.PredictedX,
                         r.PredictedY, r.ResidualX, r.ResidualY}) {
      toolkit::Write(out, ',');
      toolkit::Write(out, CsvDouble(value));
    }
    toolkit::Write(out, ',');
    toolkit::Write(out, RowStatus(model, fit, i));
    toolkit::Write(out, '\n');
  }
  for (; aside < table.SetAside.size(); ++aside) WriteSetAside(out, table.SetAside[aside]);
}

}  // namespace campaign
