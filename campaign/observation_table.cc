/*
 * Turns parsed CSV records into an ObservationTable. The first record is read as a header that
 * records where each known column sits. Each later record is then checked field by field and
 * appended as an Observation, and last the rows are bucketed by time of day. A Gathering that
 * lives for one build turns observer names into indexes into table.Observers, and remembers the
 * first line of each observer-and-second key. BuildObservationTable runs these steps in order,
 * stops at the first bad record, and also fails when no time holds two rows.
 */
#include "campaign/observation_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "toolkit/clock_time.h"
#include "toolkit/field_values.h"
#include "toolkit/shown_text.h"
#include "toolkit/table_columns.h"

namespace {

// The enumerators double as indexes into ColumnNames and ColumnPlaces; ColumnCount must stay last
// so that both arrays size themselves from it.
enum Column {
  ObserverColumn,
  LatitudeColumn,
  LongitudeColumn,
  TimeColumn,
  XColumn,
  YColumn,
  DistanceColumn,
  ColumnCount
};
// Must list the names in the enum's order, since a Column indexes this array.
constexpr std::array<std::string_view, ColumnCount> ColumnNames = {
    "observer", "latitude", "longitude", "time", "x", "y", "distance"};
// Packs an observer index and a second of the day into one key; SecondsOfDay is at most 86399, so
// keys of different observers never meet, e.g. observer 2 at 05:00:00 gives 2 * 86400 + 18000 =
// 190800.
constexpr std::uint64_t SecondsPerDay = 86400;

// Where each column stands in a record; -1 when the header lacks it.
using ColumnPlaces = std::array<int, ColumnCount>;

std::string RecordError(const CsvRecord& record, const std::string& what) {
  return std::to_string(record.Line) + ": " + what;
}

// Builds messages such as 2: column 'x': "0,3x" is not a number, the text shown through
// ShownUtf8Excerpt so a line break appears as \x0A.
std::string FieldError(const CsvRecord& record, Column column, std::string_view text,
                       std::string_view what) {
  return RecordError(record, "column '" + std::string(ColumnNames[column]) + "': \"" +
                                 ShownUtf8Excerpt(text) + "\" " + std::string(what));
}

bool ReadHeader(const CsvRecord& header, ColumnPlaces& places, std::string& error) {
  std::array<ColumnName, ColumnCount> known;
  for (int column = 0; column < ColumnCount; ++column) {
    // The flag is false only for distance, the one column the header contract lets a table omit.
    known[column] = {ColumnNames[column], column != DistanceColumn};
  }
  TableColumns columns;
  const bool read = ReadTableColumns(header, known, columns, error);
  // An unknown name is told before a missing one: it is most often the
  // missing one misspelt.
  if (!columns.Unknown.empty() && (read || error.ends_with("is missing"))) {
    // Reached also when ReadTableColumns succeeded, so an unknown name is always an error; only
    // another failure, such as a duplicate column, keeps its own message.
    error =
        RecordError(header, "unknown column '" + ShownUtf8Excerpt(columns.Unknown.front()) + "'");
    return false;
  }
  if (!read) return false;
  std::copy(columns.Places.begin(), columns.Places.end(), places.begin());
  return true;
}

// Counts bytes below 0x20 and DEL as control characters; the cast keeps bytes of 0x80 and up, as
// in UTF-8 names, from reading as negative and being rejected.
bool HasControlCharacter(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// The fields of one record that hold numbers, in the order they are checked.
struct NumberField {
  Column Place;
  // A pointer to the Observation member the column fills, so one loop in ReadRow reads all five
  // numbers.
  long double Observation::*Value;
};
// The order decides which of several bad fields is reported.
constexpr std::array<NumberField, 5> NumberFields = {{
    {LatitudeColumn, &Observation::Latitude},
    {LongitudeColumn, &Observation::Longitude},
    {XColumn, &Observation::X},
    {YColumn, &Observation::Y},
    {DistanceColumn, &Observation::Distance},
}};

// The state of the gathering: names seen, and each observer's times.
struct Gathering {
  // Name to index into table.Observers, so a repeated name reuses its first index.
  std::unordered_map<std::string, std::size_t> ObserverIndex;
  // Key observer * SecondsPerDay + second of day, mapped to the line that first used it.
  std::unordered_map<std::uint64_t, std::size_t> LineOfObserverAtTime;
};

bool ReadName(const CsvRecord& record, const std::string& name, ObservationTable& table,
              Gathering& gathering, Observation& row, std::string& error) {
  if (name.empty() || HasControlCharacter(name)) {
    error = FieldError(record, ObserverColumn, name,
                       name.empty() ? "is no name" : "holds a line break or a control character");
    return false;
  }
  // A new name gets the current size, the index it will have once pushed; an existing name keeps
  // its index.
  const auto [place, added] = gathering.ObserverIndex.try_emplace(name, table.Observers.size());
  if (added) table.Observers.push_back(name);
  row.Observer = place->second;
  return true;
}

bool ReadRow(const CsvRecord& record, const ColumnPlaces& places, char separator,
             ObservationTable& table, Gathering& gathering, std::string& error) {
  // Counts the columns the header holds, 6 or 7; every record must have exactly that many fields.
  const std::size_t expected = static_cast<std::size_t>(
      std::count_if(places.begin(), places.end(), [](int p) { return p >= 0; }));
  if (record.Fields.size() != expected) {
    error = RecordError(record, std::to_string(record.Fields.size()) +
                                    " fields where the header names " + std::to_string(expected));
    return false;
  }
  // Distance starts at DefaultSiteDistance from its member initializer, which an empty or absent
  // distance field leaves in place.
  Observation row{.Line = record.Line};
  if (!ReadName(record, record.Fields[places[ObserverColumn]], table, gathering, row, error)) {
    return false;
  }
  const std::string& time = record.Fields[places[TimeColumn]];
  const std::optional<int> seconds = ReadTimeOfDay(time);
  if (!seconds) {
    error = FieldError(record, TimeColumn, time, "is not a time of day hh:mm:ss");
    return false;
  }
  row.SecondsOfDay = *seconds;
  // Hours comes from ParseClockTime rather than from SecondsOfDay / 3600, so it matches the
  // decimal hours transit computes from the same text.
  row.Hours = ParseClockTime(time).Hours;
  for (const NumberField& number : NumberFields) {
    if (places[number.Place] < 0) continue;
    const std::string& text = record.Fields[places[number.Place]];
    if (number.Place == DistanceColumn && text.empty()) continue;  // the default
    // A decimal comma is accepted only when the separator is ';', where it cannot split a field.
    const std::optional<long double> value = ReadFieldNumber(text, separator == ';');
    if (!value) {
      error = FieldError(record, number.Place, text, "is not a number");
      return false;
    }
    row.*number.Value = *value;
  }
  const std::uint64_t key = static_cast<std::uint64_t>(row.Observer) * SecondsPerDay +
                            static_cast<std::uint64_t>(row.SecondsOfDay);
  // A repeated key leaves the row out and cites the line of the first one.
  const auto [first, added] = gathering.LineOfObserverAtTime.try_emplace(key, record.Line);
  if (!added) {
    error = RecordError(record, "observer '" + ShownUtf8Excerpt(table.Observers[row.Observer]) +
                                    "' twice at " + time + " (first on line " +
                                    std::to_string(first->second) + ")");
    return false;
  }
  table.Rows.push_back(row);
  return true;
}

void GroupByTime(ObservationTable& table) {
  std::vector<std::size_t> order(table.Rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The stable sort keeps file order among equal times, so each group's rows stay in file order
  // and the groups come in ascending time.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return table.Rows[a].SecondsOfDay < table.Rows[b].SecondsOfDay;
  });
  for (std::size_t i : order) {
    const int seconds = table.Rows[i].SecondsOfDay;
    // Sorted input puts equal times together, so each time yields one group.
    if (table.Groups.empty() || table.Groups.back().SecondsOfDay != seconds) {
      table.Groups.push_back({.SecondsOfDay = seconds, .Time = TimeOfDayText(seconds), .Rows = {}});
    }
    table.Groups.back().Rows.push_back(i);
  }
}

}  // namespace

std::size_t PairCount(const ObservationTable& table) {
  std::size_t pairs = 0;
  for (const TimeGroup& group : table.Groups)
    pairs += group.Rows.size() * (group.Rows.size() - 1) / 2;
  return pairs;
}

bool BuildObservationTable(const CsvTable& csv, ObservationTable& table, std::string& error) {
  // Cleared first so a second call on the same table does not add to the first call's rows.
  table = {};
  if (csv.Records.empty()) {
    error = "no header and no observations";
    return false;
  }
  ColumnPlaces places;
  if (!ReadHeader(csv.Records.front(), places, error)) return false;
  Gathering gathering;
  for (std::size_t i = 1; i < csv.Records.size(); ++i) {
    if (!ReadRow(csv.Records[i], places, csv.Separator, table, gathering, error)) return false;
  }
  // Runs after every row is in, because groups hold indexes into Rows.
  GroupByTime(table);
  if (PairCount(table) == 0) {
    error = table.Rows.empty() ? "no observations"
                               : "no two observations share a time: there is no pair";
    return false;
  }
  return true;
}
