#include "campaign/tables/table_fields.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "toolkit/field_values.h"
#include "toolkit/shown_text.h"

namespace campaign {

std::string RecordError(const toolkit::CsvRecord& record, const std::string& what) {
  return std::to_string(record.Line) + ": " + what;
}

std::string FieldError(const toolkit::CsvRecord& record, std::string_view column,
                       std::string_view text, std::string_view what) {
  return RecordError(record, "column '" + std::string(column) + "': \"" +
                                 toolkit::ShownUtf8Excerpt(text) + "\" " + std::string(what));
}

std::string FieldCountError(const toolkit::CsvRecord& record, std::size_t expected) {
  return RecordError(record, std::to_string(record.Fields.size()) +
                                 " fields where the header names " + std::to_string(expected));
}

std::string ReasonOf(const toolkit::CsvRecord& record, const std::string& message) {
  const std::string opening = std::to_string(record.Line) + ": ";
  return message.starts_with(opening) ? message.substr(opening.size()) : message;
}

const std::string& FieldText(const toolkit::CsvRecord& record, int place) {
  static const std::string none;
  if (place < 0 || static_cast<std::size_t>(place) >= record.Fields.size()) return none;
  return record.Fields[place];
}

std::string_view NameProblem(std::string_view name) {
  if (name.empty()) return "is no name";
  const bool control = std::any_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  return control ? "holds a line break or a control character" : "";
}

std::string ReadRangedNumber(std::string_view text, bool decimalComma, const NumberRange& range,
                             long double& value) {
  const std::optional<long double> number = toolkit::ReadFieldNumber(text, decimalComma);
  if (!number) return std::string(NoNumberText);
  const bool aboveLow = range.LowExcluded ? *number > range.Low : *number >= range.Low;
  if (!(aboveLow && *number <= range.High)) return std::string(range.Refusal);
  value = *number;
  return "";
}

std::string SwappedSiteHint(std::string_view latitude, std::string_view longitude,
                            bool decimalComma) {
  // A longitude read as one of -180 to 180 degrees, the way sites are typed;
  // a latitude just past a pole (95, -90.5) is a typo of its own, not a
  // longitude, which beyond 100 degrees it can hardly be anything else.
  constexpr long double HalfTurnDeg = 180.0L;
  constexpr long double LeastSwappedDeg = 100.0L;
  const std::optional<long double> lat = toolkit::ReadFieldNumber(latitude, decimalComma);
  const std::optional<long double> lon = toolkit::ReadFieldNumber(longitude, decimalComma);
  if (!lat || !lon) return "";
  const bool latitudeOut = std::fabs(*lat) >= LeastSwappedDeg && std::fabs(*lat) <= HalfTurnDeg;
  return latitudeOut && std::fabs(*lon) <= MaxLatitudeDeg ? ": latitude and longitude swapped?"
                                                          : "";
}

}  // namespace campaign
