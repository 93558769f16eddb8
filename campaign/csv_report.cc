/*
 * Writes the campaign's CSV report: a header line, then one row per pair with its time, the two
 * observers' names quoted as CSV needs, its computed values and its reason text. Numbers are
 * printed with 21 significant digits, and a value that is not finite is left as an empty field.
 */
#include "campaign/csv_report.h"

#include <cmath>
#include <cstdio>

#include "transit/transit_data.h"

namespace {

constexpr int SignificantDigits = 21;

bool NeedsQuotes(std::string_view text) {
  // A field is also quoted when it begins or ends with a tab or space, so those blanks are kept as
  // part of it.
  return text.find_first_of(",\"\r\n") != std::string_view::npos ||
         (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                            text.back() == '\t'));
}

void WriteNumberField(OutputStream& out, long double value) {
  Write(out, ',');
  Write(out, CsvNumber(value));
}

}  // namespace

std::string CsvField(std::string_view text) {
  if (!NeedsQuotes(text)) return std::string(text);
  std::string field = "\"";
  for (char c : text) {
    // Each quote is doubled inside the quoted field: a"b becomes "a""b".
    if (c == '"') field += '"';
    field += c;
  }
  field += '"';
  return field;
}

std::string CsvNumber(long double value) {
  if (!std::isfinite(value)) return {};
  char buffer[48];
  const int n = std::snprintf(buffer, sizeof buffer, "%.*Lg", SignificantDigits, value);
  return std::string(buffer, static_cast<std::size_t>(n));
}

void WriteCsvHeader(OutputStream& out) {
  Write(out, CsvHeader);
  Write(out, '\n');
}

void WriteCsvPair(OutputStream& out, const ObservationTable& table, std::string_view time,
                  const PairResult& pair) {
  Write(out, time);
  Write(out, ',');
  // Site1Row and Site2Row index the table's rows, and each row's Observer indexes Observers, which
  // gives the names.
  Write(out, CsvField(table.Observers[table.Rows[pair.Site1Row].Observer]));
  Write(out, ',');
  Write(out, CsvField(table.Observers[table.Rows[pair.Site2Row].Observer]));
  WriteNumberField(out, pair.Delta);
  WriteNumberField(out, pair.Projected);
  WriteNumberField(out, pair.W / Deg);
  WriteNumberField(out, pair.Beta);
  WriteNumberField(out, pair.SunParallax);
  WriteNumberField(out, pair.AstronomicalUnit);
  Write(out, ',');
  Write(out, CsvField(PairReason(pair)));
  Write(out, '\n');
}
