/*
 * Matches a header record against the known columns. Each field, lower-cased in ASCII, is looked
 * up by name. A match puts the field's index into Places at that column's position, and a field
 * with no match goes to Unknown and UnknownPlaces. A name met twice, or a required column never
 * met, stops the reading with an error that starts with the header's line number.
 * UnknownColumnWarnings turns each Unknown name into one warning.
 */
#include "toolkit/table_columns.h"

#include <algorithm>

#include "toolkit/shown_text.h"

namespace toolkit {

std::string LowercaseAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool ReadTableColumns(const CsvRecord& header, std::span<const ColumnName> known,
                      TableColumns& columns, std::string& error) {
  // Resets an earlier result so that nothing from a previous header remains.
  columns = {};
  columns.Places.assign(known.size(), -1);
  const std::string line = std::to_string(header.Line) + ": ";
  for (std::size_t i = 0; i < header.Fields.size(); ++i) {
    const std::string name = LowercaseAscii(header.Fields[i]);
    const auto found = std::find_if(known.begin(), known.end(),
                                    [&](const ColumnName& column) { return column.Name == name; });
    if (found == known.end()) {
      columns.Unknown.push_back(header.Fields[i]);
      columns.UnknownPlaces.push_back(static_cast<int>(i));
      continue;
    }
    int& place = columns.Places[static_cast<std::size_t>(found - known.begin())];
    // A place already set means the name came before, for example 'observer' and then 'OBSERVER'.
    if (place >= 0) {
      error = line + "column '" + name + "' appears twice";
      return false;
    }
    place = static_cast<int>(i);
  }
  for (std::size_t c = 0; c < known.size(); ++c) {
    if (columns.Places[c] < 0 && known[c].Required) {
      error = line + "column '" + std::string(known[c].Name) + "' is missing";
      return false;
    }
  }
  return true;
}

std::string UnknownColumnWarning(std::size_t headerLine, std::string_view name) {
  return std::to_string(headerLine) + ": unknown column '" + ShownUtf8Excerpt(name) + "' ignored";
}

std::vector<std::string> UnknownColumnWarnings(const CsvRecord& header,
                                               const TableColumns& columns) {
  std::vector<std::string> warnings;
  for (const std::string& name : columns.Unknown) {
    warnings.push_back(UnknownColumnWarning(header.Line, name));
  }
  return warnings;
}

}  // namespace toolkit
