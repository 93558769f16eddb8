// The header of a table: where each known column stands, which are
// missing, and which the header names besides.
#ifndef TOOLKIT_TABLE_COLUMNS_H_
#define TOOLKIT_TABLE_COLUMNS_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/csv_reader.h"

namespace toolkit {

// A column the table may have.
struct ColumnName {
  std::string_view Name;  // lower case
  bool Required = false;
};

struct TableColumns {
  std::vector<int> Places;           // per known column: its field, -1 when absent
  std::vector<std::string> Unknown;  // the other names of the header, as written, in order
  std::vector<int> UnknownPlaces;    // their fields
};

// ReadTableColumns: the columns of a header.
// Given:    header, the first record; known, the columns the table may have.
// Returned: columns; error, empty on success, else "LINE: column 'NAME' is
//           missing" or "LINE: column 'NAME' appears twice".
// Notes:    Names are compared without regard to ASCII case.  A column not
//           known is not an error here: the caller decides what it means.
bool ReadTableColumns(const CsvRecord& header, std::span<const ColumnName> known,
                      TableColumns& columns, std::string& error);

// UnknownColumnWarning: "LINE: unknown column 'NAME' ignored", for a column
// of the header on line headerLine that the table does not use, the name as
// a message shows a field (toolkit/shown_text.h).
std::string UnknownColumnWarning(std::size_t headerLine, std::string_view name);

// UnknownColumnWarnings: the warnings for the columns of a header that the
// table does not use, which it reads past.
// Given:    header, the first record; columns, as ReadTableColumns returned
//           them.
// Returned: one UnknownColumnWarning for each unknown column, in the
//           header's order.
std::vector<std::string> UnknownColumnWarnings(const CsvRecord& header,
                                               const TableColumns& columns);

// LowercaseAscii: text with A to Z made a to z.
std::string LowercaseAscii(std::string_view text);

}  // namespace toolkit

#endif  // TOOLKIT_TABLE_COLUMNS_H_
