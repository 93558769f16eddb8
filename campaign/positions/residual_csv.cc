#include "campaign/positions/residual_csv.h"

#include "campaign/common/csv_fields.h"
#include "toolkit/clock_time.h"

namespace campaign {

void WriteResidualCsv(OutputStream& out, const ObservationTable& table, const PositionModel& model,
                      const PositionFit& fit) {
  Write(out, ResidualCsvHeader);
  Write(out, '\n');
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    const Observation& row = table.Rows[i];
    const RowOutcome& r = fit.Rows[i];
    Write(out, CsvField(table.Observers[row.Observer]));
    Write(out, ',');
    Write(out, RowDate(table, model, i));
    Write(out, ',');
    Write(out, TimeOfDayText(row.SecondsOfDay));
    for (double value : {static_cast<double>(row.X), static_cast<double>(row.Y), r.PredictedX,
                         r.PredictedY, r.ResidualX, r.ResidualY}) {
      Write(out, ',');
      Write(out, CsvDouble(value));
    }
    Write(out, ',');
    Write(out, RowStatus(model, fit, i));
    Write(out, '\n');
  }
}

}  // namespace campaign
