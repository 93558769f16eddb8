// The header of a table: where each known column stands, which are
// missing, and which the header names besides.
#ifndef TOOLKIT_TABLE_COLUMNS_H_
#define TOOLKIT_TABLE_COLUMNS_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/csv_reader.h"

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

// LowercaseAscii: text with A to Z made a to z.
std::string LowercaseAscii(std::string_view text);

#endif  // TOOLKIT_TABLE_COLUMNS_H_
