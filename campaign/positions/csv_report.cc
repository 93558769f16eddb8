#include "campaign/positions/csv_report.h"

#include <array>
#include <charconv>
#include <cmath>

#include "campaign/common/significant_digits.h"
#include "geometry/real_constants.h"

namespace campaign {

namespace {

bool NeedsQuotes(std::string_view text) {
  return text.find_first_of(",\"\r\n") != std::string_view::npos ||
         (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                            text.back() == '\t'));
}

void WriteNumberField(OutputStream& out, long double value) {
  Write(out, ',');
  SignificantBuffer buffer;
  if (std::isfinite(value)) Write(out, FormatSignificant(value, buffer));
}

// A text field, copied only when it needs quotes.
void WriteField(OutputStream& out, std::string_view text) {
  if (NeedsQuotes(text)) {
    Write(out, CsvField(text));
  } else {
    Write(out, text);
  }
}

}  // namespace

std::string CsvField(std::string_view text) {
  if (!NeedsQuotes(text)) return std::string(text);
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  field += '"';
  return field;
}

std::string CsvNumber(long double value) {
  SignificantBuffer buffer;
  return std::isfinite(value) ? std::string(FormatSignificant(value, buffer)) : std::string();
}

std::string CsvDouble(double value) {
  if (!std::isfinite(value)) return {};
  std::array<char, 32> buffer;
  const std::to_chars_result end =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), end.ptr);
}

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
