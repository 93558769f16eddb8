#include "campaign/common/csv_fields.h"

#include <array>
#include <charconv>
#include <cmath>

#include "campaign/common/significant_digits.h"

namespace campaign {

bool CsvNeedsQuotes(std::string_view text) {
  return text.find_first_of(",\"\r\n") != std::string_view::npos ||
         (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                            text.back() == '\t'));
}

std::string CsvField(std::string_view text) {
  if (!CsvNeedsQuotes(text)) return std::string(text);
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

}  // namespace campaign
