/*
 * Turns a parsed CSV table into a list of named sites. The first record is the header, matched
 * against the five known column names, three of them required; every later record must match the
 * header's field count and carry a non-empty name without control characters and not seen before,
 * a numeric latitude and longitude, and optionally a height and a time zone. Reading stops at the
 * first bad record, and each message starts with the line of the file that holds it.
 */
#include "almanac/site_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "almanac/local_time.h"
#include "almanac/site_height.h"
#include "toolkit/field_values.h"
#include "toolkit/shown_text.h"
#include "toolkit/table_columns.h"

namespace almanac {

namespace {

// These values index both Columns and TableColumns::Places, so the two must keep this order;
// ColumnCount stays last to size the array.
enum Column {
  ObserverColumn,
  LatitudeColumn,
  LongitudeColumn,
  HeightColumn,
  ZoneColumn,
  ColumnCount
};
// The flag marks observer, latitude and longitude as required; height and zone are read only where
// their Places entry is not negative.
constexpr std::array<toolkit::ColumnName, ColumnCount> Columns = {{
    {"observer", true},
    {"latitude", true},
    {"longitude", true},
    {"height", false},
    {"zone", false},
}};
constexpr double MaxLatitude = 90.0;

// Record.Line is the line in the file, not the index in Records, so a quoted field holding a line
// break still reports the record's own line.
std::string RecordError(const toolkit::CsvRecord& record, const std::string& what) {
  return std::to_string(record.Line) + ": " + what;
}

// The field is shown through ShownUtf8Excerpt, so a tab comes out as \x09, giving for example: 2:
// column 'observer': "a\x09b" holds a line break or a control character.
std::string FieldError(const toolkit::CsvRecord& record, Column column, std::string_view text,
                       std::string_view what) {
  return RecordError(record, "column '" + std::string(Columns[column].Name) + "': \"" +
                                 toolkit::ShownUtf8Excerpt(text) + "\" " + std::string(what));
}

// The cast to unsigned char keeps the bytes of UTF-8 names (0x80 and above) from reading as
// negative and being refused; only bytes below 0x20 and DEL count.
bool HasControlCharacter(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool ReadNumber(const toolkit::CsvRecord& record, const toolkit::TableColumns& columns,
                Column column, bool decimalComma, double& value, std::string& error) {
  // Latitude and longitude are indexed without the < 0 test that height and zone get, because they
  // are required columns.
  const std::string& text = record.Fields[columns.Places[column]];
  const std::optional<long double> number = toolkit::ReadFieldNumber(text, decimalComma);
  // Infinities and NaN are refused here as well as text that is no number.
  if (!number || !std::isfinite(static_cast<double>(*number))) {
    error = FieldError(record, column, text, "is not a number");
    return false;
  }
  value = static_cast<double>(*number);
  return true;
}

bool ReadPlace(const toolkit::CsvRecord& record, const toolkit::TableColumns& columns,
               bool decimalComma, Site& site, std::string& error) {
  // Reset first: DistanceRe 1.0 puts the site on the Earth, and the height stays 0 when the column
  // is absent or the field empty.
  site = {0.0, 0.0, 1.0};
  if (!ReadNumber(record, columns, LatitudeColumn, decimalComma, site.LatitudeDeg, error) ||
      !ReadNumber(record, columns, LongitudeColumn, decimalComma, site.LongitudeDeg, error)) {
    return false;
  }
  // Only the latitude has a range; exactly ±90 is accepted, and any finite longitude passes.
  if (std::fabs(site.LatitudeDeg) > MaxLatitude) {
    error = FieldError(record, LatitudeColumn, record.Fields[columns.Places[LatitudeColumn]],
                       "is beyond 90 degrees");
    return false;
  }
  if (columns.Places[HeightColumn] < 0) return true;
  const std::string& height = record.Fields[columns.Places[HeightColumn]];
  if (height.empty()) return true;  // the default
  std::string why;
  // The reason completes the message, as in "\"2e5\" is a height outside -1000 to 100000 metres".
  if (!ReadHeightMetres(height, decimalComma, site.HeightMetres, why)) {
    error = FieldError(record, HeightColumn, height, "is " + why);
    return false;
  }
  return true;
}

// The zone column's time zone, empty where the column or the field is.
bool ReadZone(const toolkit::CsvRecord& record, const toolkit::TableColumns& columns,
              std::string& zone, std::string& error) {
  if (columns.Places[ZoneColumn] < 0) return true;
  const std::string& text = record.Fields[columns.Places[ZoneColumn]];
  if (text.empty()) return true;
  std::string why;
  if (!CheckTimeZone(text, why)) {
    error = FieldError(record, ZoneColumn, text, "is " + why);
    return false;
  }
  zone = text;
  return true;
}

}  // namespace

// The outputs are cleared first; on a failure after some rows, sites holds those rows read before
// the bad one.
bool ReadSiteList(const toolkit::CsvTable& table, std::vector<ListedSite>& sites,
                  std::vector<std::string>& warnings, std::string& error) {
  sites.clear();
  warnings.clear();
  if (table.Records.empty()) {
    error = "no header and no sites";
    return false;
  }
  const toolkit::CsvRecord& header = table.Records.front();
  toolkit::TableColumns columns;
  if (!toolkit::ReadTableColumns(header, Columns, columns, error)) return false;
  warnings = toolkit::UnknownColumnWarnings(header, columns);
  // With ';' between fields a ',' is the decimal point, so "19,82" reads as 19.82.
  const bool decimalComma = table.Separator == ';';
  // Maps each name to the line it first appeared on; names are compared byte for byte, so "Cape
  // Town" and "cape town" are two observers.
  std::unordered_map<std::string, std::size_t> firstLine;
  for (std::size_t i = 1; i < table.Records.size(); ++i) {
    const toolkit::CsvRecord& record = table.Records[i];
    // Checked before any field is indexed, so every Places entry from the header lies within this
    // record.
    if (record.Fields.size() != header.Fields.size()) {
      error = RecordError(record, std::to_string(record.Fields.size()) +
                                      " fields where the header names " +
                                      std::to_string(header.Fields.size()));
      return false;
    }
    const std::string& name = record.Fields[columns.Places[ObserverColumn]];
    if (name.empty() || HasControlCharacter(name)) {
      error = FieldError(record, ObserverColumn, name,
                         name.empty() ? "is no name" : "holds a line break or a control character");
      return false;
    }
    // try_emplace leaves the first line in place, which the duplicate message quotes.
    const auto [first, added] = firstLine.try_emplace(name, record.Line);
    if (!added) {
      error =
          RecordError(record, "observer '" + toolkit::ShownUtf8Excerpt(name) +
                                  "' twice (first on line " + std::to_string(first->second) + ")");
      return false;
    }
    ListedSite site = {record.Line, name, {}, ""};
    if (!ReadPlace(record, columns, decimalComma, site.Where, error)) return false;
    if (!ReadZone(record, columns, site.Zone, error)) return false;
    sites.push_back(site);
  }
  // A header with no rows under it is refused here.
  if (sites.empty()) {
    error = "no sites";
    return false;
  }
  return true;
}

}  // namespace almanac
