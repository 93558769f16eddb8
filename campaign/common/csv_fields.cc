/*
 * Formats values as CSV fields. Text is quoted where needed, and a leading mark stops a
 * spreadsheet from reading text as a formula; SpreadsheetCellText undoes that mark. Numbers are
 * written either with 21 significant digits or in the shortest form that reads back, and a number
 * that is not finite becomes an empty field.
 */
#include "campaign/common/csv_fields.h"

#include <array>
#include <charconv>
#include <cmath>

#include "campaign/common/significant_digits.h"
#include "toolkit/field_values.h"

namespace campaign {

bool CsvNeedsQuotes(std::string_view text) {
  return text.find_first_of(",\"\r\n") != std::string_view::npos ||
         (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                            text.back() == '\t'));
}

std::string CsvField(std::string_view text) {
  if (!CsvNeedsQuotes(text)) return std::string(text);
  std::string field = "\"";
  // Each quote is doubled inside the outer quotes: a"b becomes "a""b".
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  field += '"';
  return field;
}

namespace {

// The quote a spreadsheet takes as "this cell is text", and the first
// characters that make a cell a formula.
constexpr char TextMark = '\'';
constexpr std::string_view FormulaStarts = "=+-@\t\r";

// Whether text, after its leading marks, starts as a formula does.
bool StartsAsFormula(std::string_view text) {
  // Leading marks are skipped, so ''=x still counts as formula-like and gets one more mark, while
  // a text made only of marks does not.
  const std::size_t first = text.find_first_not_of(TextMark);
  return first != std::string_view::npos &&
         FormulaStarts.find(text[first]) != std::string_view::npos;
}

}  // namespace

std::string SpreadsheetText(std::string_view text) {
  // A number such as -3.7 or +12e3 starts like a formula but is kept as it is, so numeric cells
  // stay numbers.
  if (!StartsAsFormula(text) || toolkit::ReadFieldNumber(text, false)) return std::string(text);
  return TextMark + std::string(text);
}

std::string_view SpreadsheetCellText(std::string_view cell) {
  // Only a mark SpreadsheetText could have added is taken off: 'plain keeps its mark, because
  // plain does not start as a formula.
  if (!cell.empty() && cell.front() == TextMark && StartsAsFormula(cell.substr(1))) {
    return cell.substr(1);
  }
  return cell;
}

std::string CsvNumber(long double value) {
  SignificantBuffer buffer;
  return std::isfinite(value) ? std::string(FormatSignificant(value, buffer)) : std::string();
}

std::string CsvDouble(double value) {
  if (!std::isfinite(value)) return {};
  // 32 bytes is enough for the longest shortest-form double that to_chars writes.
  std::array<char, 32> buffer;
  const std::to_chars_result end =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), end.ptr);
}

}  // namespace campaign
