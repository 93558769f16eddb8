#include "campaign/positions/csv_report.h"

#include <cmath>

#include "campaign/common/csv_fields.h"
#include "campaign/common/significant_digits.h"
#include "geometry/real_constants.h"

namespace campaign {

namespace {

void WriteNumberField(OutputStream& out, long double value) {
  Write(out, ',');
  SignificantBuffer buffer;
  if (std::isfinite(value)) Write(out, FormatSignificant(value, buffer));
}

// A text field, copied only when it needs quotes.
void WriteField(OutputStream& out, std::string_view text) {
  if (CsvNeedsQuotes(text)) {
    Write(out, CsvField(text));
  } else {
    Write(out, text);
  }
}

}  // namespace

void WriteCsvHeader(OutputStream& out) {
  Write(out, CsvHeader);
  Write(out, '\n');
}

void WriteCsvPair(OutputStream& out, const ObservationTable& table, std::string_view time,
                  const PairResult& pair) {
  Write(out, time);
  Write(out, ',');
  WriteField(out, table.Observers[table.Rows[pair.Site1Row].Observer]);
  Write(out, ',');
  WriteField(out, table.Observers[table.Rows[pair.Site2Row].Observer]);
  WriteNumberField(out, pair.Reduction.Delta);
  WriteNumberField(out, pair.Reduction.Projected);
  WriteNumberField(out, pair.Reduction.W / Deg);
  WriteNumberField(out, pair.Reduction.Beta);
  WriteNumberField(out, pair.Reduction.SunParallax);
  WriteNumberField(out, pair.Reduction.AstronomicalUnit);
  Write(out, ',');
  WriteField(out, PairReason(pair));
  Write(out, '\n');
}

}  // namespace campaign
