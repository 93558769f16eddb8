/*
 * Writes reduced pairs as CSV. WriteCsvHeader writes the fixed header line. WriteCsvPair then
 * writes one row per pair: the time, the two observer names quoted only where needed, six numbers
 * and the reason.
 */
#include "campaign/positions/csv_report.h"

#include <cmath>

#include "campaign/common/csv_fields.h"
#include "campaign/common/significant_digits.h"
#include "geometry/real_constants.h"

namespace campaign {

namespace {

// The comma is written whatever the value, so a NaN or infinite number still leaves its empty
// field.
void WriteNumberField(toolkit::OutputStream& out, long double value) {
  toolkit::Write(out, ',');
  SignificantBuffer buffer;
  if (std::isfinite(value)) toolkit::Write(out, FormatSignificant(value, buffer));
}

// A text field, copied only when it needs quotes.
void WriteField(toolkit::OutputStream& out, std::string_view text) {
  if (CsvNeedsQuotes(text)) {
    toolkit::Write(out, CsvField(text));
  } else {
    toolkit::Write(out, text);
  }
}

}  // namespace

void WriteCsvHeader(toolkit::OutputStream& out) {
  toolkit::Write(out, CsvHeader);
  toolkit::Write(out, '\n');
}

void WriteCsvPair(toolkit::OutputStream& out, const ObservationTable& table, std::string_view time,
                  const PairResult& pair) {
  toolkit::Write(out, time);
  toolkit::Write(out, ',');
  WriteField(out, table.Observers[table.Rows[pair.Site1Row].Observer]);
  toolkit::Write(out, ',');
  WriteField(out, table.Observers[table.Rows[pair.Site2Row].Observer]);
  WriteNumberField(out, pair.Reduction.Delta);
  WriteNumberField(out, pair.Reduction.Projected);
  // W is held in radians; dividing by geometry::Deg gives degrees, e.g. 30 * Deg writes 30.
  WriteNumberField(out, pair.Reduction.W / geometry::Deg);
  WriteNumberField(out, pair.Reduction.Beta);
  WriteNumberField(out, pair.Reduction.SunParallax);
  WriteNumberField(out, pair.Reduction.AstronomicalUnit);
  // A used pair has an empty reason, so its row ends with a comma.
  toolkit::Write(out, ',');
  WriteField(out, PairReason(pair));
  toolkit::Write(out, '\n');
}

}  // namespace campaign
