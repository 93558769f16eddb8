/*
 * Checks a parsed CSV table of contact timings and gathers its rows. The header is matched against
 * Columns, and the place of each column is copied into ColumnPlaces, where a negative place marks
 * an optional column that is absent. Each record is then read in order: observer name, site, then
 * contact, time, date and uncertainty. A Gathering shared across rows assigns observer indices and
 * remembers which observer and contact pairs are already timed. The first bad record ends the
 * build with its error.
 */
#include "campaign/timing_table.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "campaign/contact_clock.h"
#include "campaign/table_fields.h"
#include "toolkit/field_values.h"
#include "toolkit/shown_text.h"
#include "toolkit/table_columns.h"

namespace {

// The enumerators are indices into both Columns and ColumnPlaces, so their order must match
// Columns.
enum Column {
  ObserverColumn,
  LatitudeColumn,
  LongitudeColumn,
  ContactColumn,
  TimeColumn,
  HeightColumn,
  DateColumn,
  UncertaintyColumn,
  ColumnCount
};
// The second member marks a column as required. The five required columns come first, as in
// TimingColumns.
constexpr std::array<ColumnName, ColumnCount> Columns = {{
    {"observer", true},
    {"latitude", true},
    {"longitude", true},
    {ContactColumnName, true},
    {"time", true},
    {"height", false},
    {"date", false},
    {"uncertainty", false},
}};

// The contacts as numbers, besides their numerals in any case.
constexpr std::array<std::string_view, ContactCount> ContactDigits = {"1", "2", "3", "4"};

using ColumnPlaces = std::array<int, ColumnCount>;

// The state of the gathering: names seen, and the line of each observer's
// timing of each contact.
struct Gathering {
  std::unordered_map<std::string, std::size_t> ObserverIndex;
  // The key is unique because the contact is below 4. For example, observer 2 timing contact III
  // (2) gives key 2 * 4 + 2 = 10.
  std::unordered_map<std::size_t, std::size_t> LineOfTiming;  // by observer * 4 + contact
};

std::string_view ColumnText(Column column) { return Columns[column].Name; }

// A number of the record, or nothing (error set) when it is not one or lies
// outside low to high.
std::optional<long double> ReadNumber(const CsvRecord& record, const ColumnPlaces& places,
                                      Column column, char separator, long double low,
                                      long double high, std::string_view range,
                                      std::string& error) {
  // Callers pass only columns whose place is valid. Height and uncertainty are read here only
  // after their place has been checked as non-negative.
  const std::string& text = record.Fields[places[column]];
  // A decimal comma is allowed only when ';' separates the fields.
  const std::optional<long double> value = ReadFieldNumber(text, separator == ';');
  if (!value) {
    error = FieldError(record, ColumnText(column), text, "is not a number");
    return std::nullopt;
  }
  // The negated test also refuses NaN, which fails both comparisons. For example, -90.5 is below
  // -90 and gets the range message.
  if (!(*value >= low && *value <= high)) {
    error = FieldError(record, ColumnText(column), text, range);
    return std::nullopt;
  }
  return value;
}

std::optional<std::size_t> ReadContact(std::string_view text) {
  // "iii", "III" and "3" all give index 2. "0", "V" and "" match nothing.
  const std::string lower = LowercaseAscii(text);
  for (std::size_t c = 0; c < ContactCount; ++c) {
    if (lower == LowercaseAscii(ContactNames[c]) || lower == ContactDigits[c]) return c;
  }
  return std::nullopt;
}

bool ReadSite(const CsvRecord& record, const ColumnPlaces& places, char separator, Timing& row,
              std::string& error) {
  const std::optional<long double> latitude =
      ReadNumber(record, places, LatitudeColumn, separator, -MaxLatitudeDeg, MaxLatitudeDeg,
                 "is not a latitude from -90 to 90 degrees", error);
  if (!latitude) return false;
  const std::optional<long double> longitude =
      ReadNumber(record, places, LongitudeColumn, separator, -MaxLongitudeDeg, MaxLongitudeDeg,
                 "is not a longitude from -360 to 360 degrees", error);
  if (!longitude) return false;
  // The row's coordinates are written only after both have passed.
  row.LatitudeDeg = *latitude;
  row.LongitudeDeg = *longitude;
  // An absent height column (place -1) or an empty field leaves HeightMetres at 0.
  if (places[HeightColumn] < 0 || record.Fields[places[HeightColumn]].empty()) return true;
  const std::optional<long double> height =
      ReadNumber(record, places, HeightColumn, separator, LowestHeightMetres, HighestHeightMetres,
                 "is not a height from -500 to 20000 metres", error);
  if (!height) return false;
  row.HeightMetres = *height;
  return true;
}

bool ReadWhen(const CsvRecord& record, const ColumnPlaces& places, char separator, Timing& row,
              std::string& error) {
  const std::string& contact = record.Fields[places[ContactColumn]];
  const std::optional<std::size_t> kind = ReadContact(contact);
  if (!kind) {
    error = FieldError(record, ColumnText(ContactColumn), contact,
                       "is not a contact I, II, III, IV or 1 to 4");
    return false;
  }
  row.Contact = *kind;
  // Time keeps the text as typed, even when the clock check below then fails.
  row.Time = record.Fields[places[TimeColumn]];
  const std::optional<ContactClock> clock = ReadContactClock(row.Time, separator == ';');
  if (!clock) {
    error = FieldError(record, ColumnText(TimeColumn), row.Time,
                       "is not a time of day hh:mm:ss, with up to 6 decimals of a second");
    return false;
  }
  row.Seconds = clock->Seconds;
  row.Decimals = clock->Decimals;
  // A date is optional. Dated is set only when a non-empty field parses.
  if (places[DateColumn] >= 0 && !record.Fields[places[DateColumn]].empty()) {
    const std::string& date = record.Fields[places[DateColumn]];
    if (!ParseDate(date, row.Date)) {
      error = FieldError(record, ColumnText(DateColumn), date, "is not a date YYYY-MM-DD");
      return false;
    }
    row.Dated = true;
  }
  if (places[UncertaintyColumn] < 0 || record.Fields[places[UncertaintyColumn]].empty()) {
    return true;
  }
  // The bounds 0 and HUGE_VALL let any non-negative number through. Zero is refused separately
  // just below, so every accepted uncertainty is above 0.
  const std::optional<long double> uncertainty =
      ReadNumber(record, places, UncertaintyColumn, separator, 0.0L, HUGE_VALL,
                 "is not a number of seconds above 0", error);
  if (!uncertainty) return false;
  if (*uncertainty == 0.0L) {
    error =
        FieldError(record, ColumnText(UncertaintyColumn), record.Fields[places[UncertaintyColumn]],
                   "is not a number of seconds above 0");
    return false;
  }
  row.Uncertainty = *uncertainty;
  return true;
}

bool ReadName(const CsvRecord& record, const ColumnPlaces& places, TimingTable& table,
              Gathering& gathering, Timing& row, std::string& error) {
  const std::string& name = record.Fields[places[ObserverColumn]];
  const std::string_view problem = NameProblem(name);
  if (!problem.empty()) {
    error = FieldError(record, ColumnText(ObserverColumn), name, problem);
    return false;
  }
  // A new name gets the next index, which is the current size of Observers. A repeated name reuses
  // its first index.
  const auto [place, added] = gathering.ObserverIndex.try_emplace(name, table.Observers.size());
  if (added) table.Observers.push_back(name);
  row.Observer = place->second;
  return true;
}

bool ReadRow(const CsvRecord& record, const ColumnPlaces& places, std::size_t fields,
             char separator, TimingTable& table, Gathering& gathering, std::string& error) {
  // Checking the field count first ensures every place used below lies within Fields.
  if (record.Fields.size() != fields) {
    error = FieldCountError(record, fields);
    return false;
  }
  Timing row;
  row.Line = record.Line;
  if (!ReadName(record, places, table, gathering, row, error) ||
      !ReadSite(record, places, separator, row, error) ||
      !ReadWhen(record, places, separator, row, error)) {
    return false;
  }
  // A second timing of the same observer and contact fails the whole table, citing the line of the
  // first.
  const auto [first, added] =
      gathering.LineOfTiming.try_emplace(row.Observer * ContactCount + row.Contact, record.Line);
  if (!added) {
    error = RecordError(record, "observer '" + ShownUtf8Excerpt(table.Observers[row.Observer]) +
                                    "' timed contact " + std::string(ContactNames[row.Contact]) +
                                    " twice (first on line " + std::to_string(first->second) + ")");
    return false;
  }
  table.Rows.push_back(std::move(row));
  return true;
}

}  // namespace

bool IsTimingTable(const CsvTable& csv) {
  // Only the header is examined. A table with no records is never one of timings.
  if (csv.Records.empty()) return false;
  const std::vector<std::string>& names = csv.Records.front().Fields;
  return std::any_of(names.begin(), names.end(), [](const std::string& name) {
    return LowercaseAscii(name) == ContactColumnName;
  });
}

bool BuildTimingTable(const CsvTable& csv, TimingTable& table, std::string& error) {
  // Clearing the table first means no earlier contents survive a failed build.
  table = {};
  if (csv.Records.empty()) {
    error = "no header and no timings";
    return false;
  }
  const CsvRecord& header = csv.Records.front();
  TableColumns columns;
  if (!ReadTableColumns(header, Columns, columns, error)) return false;
  ColumnPlaces places;
  std::copy(columns.Places.begin(), columns.Places.end(), places.begin());
  table.HeaderLine = header.Line;
  table.UnknownColumns = columns.Unknown;
  Gathering gathering;
  // Records start at index 1, after the header. Each row must have exactly as many fields as the
  // header.
  for (std::size_t i = 1; i < csv.Records.size(); ++i) {
    if (!ReadRow(csv.Records[i], places, header.Fields.size(), csv.Separator, table, gathering,
                 error)) {
      return false;
    }
  }
  // A table with only a header fails here with "no timings".
  if (table.Rows.empty()) {
    error = "no timings";
    return false;
  }
  return true;
}
