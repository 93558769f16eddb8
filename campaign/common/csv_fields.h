// A value as a field of comma-separated values, as every CSV output of the
// campaign writes it: text quoted where a reader would change it, and
// numbers with all the digits of their type.
#ifndef CAMPAIGN_COMMON_CSV_FIELDS_H_
#define CAMPAIGN_COMMON_CSV_FIELDS_H_

#include <string>
#include <string_view>

namespace campaign {

// CsvNeedsQuotes: whether text needs quotes as a field: it holds a comma, a
// quote or a line break, or blanks at either end.
bool CsvNeedsQuotes(std::string_view text);

// CsvField: text as a field, quoted when it holds a comma, a quote, a line
// break or blanks at either end, its quotes doubled.
std::string CsvField(std::string_view text);

// SpreadsheetText: a text cell as a spreadsheet shows it as text, not as
// a formula: a cell that is not a number (toolkit ReadFieldNumber) and
// starts with '=', '+', '-', '@', a tab or a carriage return, after any
// number of "'", gets one "'" before it.  A number (-3.7) is as it was.
std::string SpreadsheetText(std::string_view text);

// SpreadsheetCellText: the text of a cell that SpreadsheetText wrote: one
// leading "'" taken off where SpreadsheetText put it, else the cell as it
// is; SpreadsheetCellText(SpreadsheetText(t)) is t for every text.
std::string_view SpreadsheetCellText(std::string_view cell);

// CsvNumber: value with 21 significant digits (shortest form: no trailing
// zeros, an exponent only where needed); empty when not finite.
std::string CsvNumber(long double value);

// CsvDouble: value with the fewest digits that read back as the same
// double (std::to_chars); empty when not finite.
std::string CsvDouble(double value);

}  // namespace campaign

#endif  // CAMPAIGN_COMMON_CSV_FIELDS_H_
