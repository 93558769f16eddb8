/*
 * Reads a parsed CSV table of observations into an ObservationTable. The header fixes where each
 * known column stands; each later record is checked for its field count, then its observer name,
 * instant and numbers are read into a row, and a record that is repeated or unreadable is set
 * aside with a reason. Once all records are read, rows in which one observer gave different values
 * at one instant are set aside, and the remaining rows are grouped by instant and checked for
 * observers with two sites. SetAsideRows removes more rows later and rebuilds the groups and site
 * warnings, so both keep following Rows.
 */
#include "campaign/tables/observation_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "almanac/request_resolution.h"
#include "campaign/common/csv_fields.h"
#include "campaign/tables/observer_sites.h"
#include "campaign/tables/table_fields.h"
#include "reduction/space_site.h"
#include "toolkit/clock_time.h"
#include "toolkit/field_values.h"
#include "toolkit/shown_text.h"
#include "toolkit/table_columns.h"

namespace campaign {

namespace {

// The order must match PositionColumns, as the static_assert below checks. ColumnCount also stands
// for a header field that is not a known column.
enum Column {
  ObserverColumn,
  LatitudeColumn,
  LongitudeColumn,
  TimeColumn,
  XColumn,
  YColumn,
  DistanceColumn,
  HeightColumn,
  DateColumn,
  UncertaintyColumn,
  ColumnCount
};
static_assert(PositionColumns.size() == ColumnCount && PositionColumns[TimeColumn].Name == "time" &&
              PositionColumns[UncertaintyColumn].Name == "uncertainty");
// A file separated by ',' must write numbers with a decimal point; only a file separated by ';'
// has its numbers read with a decimal comma.
constexpr char PointSeparator = ',';
constexpr char CommaSeparator = ';';

// Where each column stands in a record; -1 when the header lacks it.
using ColumnPlaces = std::array<int, ColumnCount>;

std::string ColumnError(const toolkit::CsvRecord& record, Column column, std::string_view text,
                        std::string_view what) {
  return FieldError(record, PositionColumns[column].Name, text, what);
}

// What to do about a number written with a decimal comma in a file whose
// fields a ',' separates.
std::string DecimalCommaAdvice(std::string_view number) {
  // For example "48,85" gives: write 48.85 with a decimal point, or separate the fields by ';'.
  std::string point(number);
  std::replace(point.begin(), point.end(), ',', '.');
  return "write " + toolkit::ShownUtf8Excerpt(point) +
         " with a decimal point, or separate the fields by '" + std::string(1, CommaSeparator) +
         "'";
}

bool ReadHeader(const toolkit::CsvRecord& header, ColumnPlaces& places,
                std::vector<std::string>& warnings, std::string& error) {
  constexpr std::array<toolkit::ColumnName, ColumnCount> known = HeaderColumns(PositionColumns);
  toolkit::TableColumns columns;
  const bool read = toolkit::ReadTableColumns(header, known, columns, error);
  // When a required column is missing and the header has unknown columns, the message also names
  // the first unknown one. Warnings for unknown columns are made only when the header is read.
  if (!read && !columns.Unknown.empty() && error.ends_with("is missing")) {
    error += "; '" + toolkit::ShownUtf8Excerpt(columns.Unknown.front()) +
             "' is not a column of this table";
  }
  if (!read) return false;
  warnings = toolkit::UnknownColumnWarnings(header, columns);
  std::copy(columns.Places.begin(), columns.Places.end(), places.begin());
  return true;
}

// An empty field of these columns keeps the default.
bool MayBeEmpty(Column column) {
  // The bound check keeps ColumnCount, the unknown column, from indexing PositionColumns.
  return column < ColumnCount && PositionColumns[column].MayBeEmpty;
}

bool AllDigits(std::string_view text) {
  // An empty text is not all digits, so an empty field is never joined as part of a split number.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether text may stand in the column: a number (with a decimal comma) in
// a column of numbers, a time in the time column, anything elsewhere.
bool Fits(Column column, std::string_view text) {
  switch (column) {
    case ObserverColumn:
    case DateColumn:
    case ColumnCount:  // a column not known
      return true;
    case TimeColumn:
      return toolkit::ReadTimeOfDay(text).has_value();
    default:
      // The true lets a number with a decimal comma fit, so a quoted "48,85" also counts as a
      // number here.
      return (MayBeEmpty(column) && text.empty()) ||
             toolkit::ReadFieldNumber(text, true).has_value();
  }
}

// Reads the fields from field on as the columns from header field place on,
// each a field of its own or, in a column of numbers, two fields that a
// decimal comma split ("48" and "85"); the first number so joined goes to
// joined.  True when every field finds its column.
bool Resplit(const std::vector<std::string>& fields, std::size_t field,
             const std::vector<Column>& columns, std::size_t place, std::string& joined) {
  // Backtracks over the record: each column first takes one field, and only if the rest then fails
  // is it tried as two joined fields. For header observer,latitude,longitude,time and the record
  // A,48,85,2.35,10:00:00, taking 48 as the latitude leaves 2.35 in the time column, which fails.
  // Joining 48 and 85 lets 2.35 be the longitude and 10:00:00 the time, so joined becomes "48,85".
  // Because joined is set as the recursion unwinds, the earliest join is written last and is the
  // one kept.
  if (place == columns.size()) return field == fields.size();
  if (field == fields.size()) return false;
  const Column column = columns[place];
  if (Fits(column, fields[field]) && Resplit(fields, field + 1, columns, place + 1, joined)) {
    return true;
  }
  // Names, times, dates and unknown columns are never joined, and the last field has no partner to
  // join with.
  if (column == ObserverColumn || column == TimeColumn || column == DateColumn ||
      column == ColumnCount || field + 1 == fields.size()) {
    return false;
  }
  std::string_view whole = fields[field];
  // A sign is allowed only before the whole part, as in "-0" and "5".
  if (!whole.empty() && (whole.front() == '-' || whole.front() == '+')) whole.remove_prefix(1);
  if (!AllDigits(whole) || !AllDigits(fields[field + 1]) ||
      !Resplit(fields, field + 2, columns, place + 1, joined)) {
    return false;
  }
  joined = fields[field] + "," + fields[field + 1];
  return true;
}

// A number that a decimal comma has split into two fields, when the record
// reads as the header's columns with the number joined again.
std::optional<std::string> SplitNumber(const toolkit::CsvRecord& record, const ColumnPlaces& places,
                                       std::size_t headerFields) {
  // Maps each header field to its column. Fields of unknown columns stay ColumnCount, and Fits
  // accepts any text in them.
  std::vector<Column> columns(headerFields, ColumnCount);
  for (int column = 0; column < ColumnCount; ++column) {
    if (places[column] >= 0) columns[places[column]] = static_cast<Column>(column);
  }
  std::string joined;
  if (!Resplit(record.Fields, 0, columns, 0, joined)) return std::nullopt;
  return joined;
}

bool CheckFieldCount(const toolkit::CsvRecord& record, const ColumnPlaces& places,
                     std::size_t expected, char separator, std::string& error) {
  if (record.Fields.size() == expected) return true;
  error = FieldCountError(record, expected);
  // A decimal comma can only add fields, so the hint is sought only in a ','-separated file whose
  // record has too many fields. The row still counts as unreadable when a split is found.
  if (separator != PointSeparator || record.Fields.size() < expected) return false;
  if (const std::optional<std::string> split = SplitNumber(record, places, expected)) {
    error += ": is \"" + toolkit::ShownUtf8Excerpt(*split) + "\" a number with a decimal comma? " +
             DecimalCommaAdvice(*split);
  }
  return false;
}

// The state of the gathering: the names seen.
struct Gathering {
  // Maps a name to its index in table.Observers; the first row with a name fixes that index.
  std::unordered_map<std::string, std::size_t> ObserverIndex;
};

std::int64_t RowInstantKey(const Observation& row) {
  return InstantKey(row.Date, row.SecondsOfDay);
}

bool ReadName(const toolkit::CsvRecord& record, const std::string& name, ObservationTable& table,
              Gathering& gathering, Observation& row, std::string& error) {
  const std::string_view problem = NameProblem(name);
  if (!problem.empty()) {
    error = ColumnError(record, ObserverColumn, name, problem);
    return false;
  }
  // An existing name keeps its index, so try_emplace adds a name to Observers only once.
  const auto [place, added] = gathering.ObserverIndex.try_emplace(name, table.Observers.size());
  if (added) table.Observers.push_back(name);
  row.Observer = place->second;
  return true;
}

// One field of a row but the observer's name: its value into row; what is
// wrong with it, or "".  For the date, the almanac's reason alone.
std::string ReadField(Column column, std::string_view text, bool decimalComma, Observation& row) {
  // Fills row in place and returns "" on success. The time sets both SecondsOfDay and Hours.
  switch (column) {
    case DateColumn: {
      std::string why;
      return almanac::ReadTransitDate(text, row.Date, why) ? "" : why;
    }
    case TimeColumn: {
      const std::optional<int> seconds = toolkit::ReadTimeOfDay(text);
      if (!seconds) return "is not a time of day hh:mm:ss";
      row.SecondsOfDay = *seconds;
      row.Hours = toolkit::ParseClockTime(text).Hours;
      return "";
    }
    case ObserverColumn:
    case ColumnCount:
      return "is not a column of a table of observations";
    default:
      break;
  }
  return ReadColumnNumber(PositionColumns[column], text, decimalComma, row);
}

bool ReadInstant(const toolkit::CsvRecord& record, const ColumnPlaces& places, Observation& row,
                 std::string& error) {
  // Without a date column the row's Date keeps its default. The time field is indexed with no
  // check, so this relies on the header having a time column.
  if (places[DateColumn] >= 0) {
    const std::string& date = record.Fields[places[DateColumn]];
    const std::string why = ReadField(DateColumn, date, false, row);
    if (!why.empty()) {
      error =
          RecordError(record, "column 'date': \"" + toolkit::ShownUtf8Excerpt(date) + "\": " + why);
      return false;
    }
  }
  const std::string& time = record.Fields[places[TimeColumn]];
  const std::string what = ReadField(TimeColumn, time, false, row);
  if (!what.empty()) {
    error = ColumnError(record, TimeColumn, time, what);
    return false;
  }
  return true;
}

bool ReadNumbers(const toolkit::CsvRecord& record, const ColumnPlaces& places, char separator,
                 Observation& row, std::string& error) {
  for (int c = 0; c < ColumnCount; ++c) {
    const Column column = static_cast<Column>(c);
    // Only numeric columns that the header has are read. The first failing field ends the row, and
    // its message is extended with hints.
    if (PositionColumns[column].Number == nullptr || places[column] < 0) continue;
    const std::string& text = record.Fields[places[column]];
    const std::string what = ReadField(column, text, separator == CommaSeparator, row);
    if (what.empty()) continue;
    error = ColumnError(record, column, text, what);
    if (column == LatitudeColumn && places[LongitudeColumn] >= 0) {
      error += SwappedSiteHint(text, record.Fields[places[LongitudeColumn]],
                               separator == CommaSeparator);
    }
    // This is a ','-separated file whose field reads as a number only with a decimal comma, as a
    // quoted "48,85" does.
    if (what == NoNumberText && separator == PointSeparator &&
        text.find(',') != std::string::npos && toolkit::ReadFieldNumber(text, true)) {
      error += ": " + DecimalCommaAdvice(text);
    }
    return false;
  }
  return true;
}

bool ReadRow(const toolkit::CsvRecord& record, const ColumnPlaces& places, std::size_t fields,
             char separator, ObservationTable& table, Gathering& gathering, std::string& error) {
  // The count check comes first, so every place used below indexes a field that exists.
  if (!CheckFieldCount(record, places, fields, separator, error)) return false;
  Observation row{.Line = record.Line};
  const std::string name(SpreadsheetCellText(record.Fields[places[ObserverColumn]]));
  if (!ReadName(record, name, table, gathering, row, error) ||
      !ReadInstant(record, places, row, error) ||
      !ReadNumbers(record, places, separator, row, error)) {
    return false;
  }
  // The row is added only after its name, instant and numbers have all been read.
  table.Rows.push_back(row);
  return true;
}

SetAsideRow SetAside(const toolkit::CsvRecord& record, const ColumnPlaces& places,
                     SetAsideKind kind, std::string reason) {
  // Shows the record's own texts, since the row could not be read.
  return {.Line = record.Line,
          .Kind = kind,
          .Observer = FieldText(record, places[ObserverColumn]),
          .Contact = {},
          .Date = FieldText(record, places[DateColumn]),
          .Time = FieldText(record, places[TimeColumn]),
          .X = FieldText(record, places[XColumn]),
          .Y = FieldText(record, places[YColumn]),
          .Reason = std::move(reason)};
}

// A read row set aside, its fields as the output files show a row's.
SetAsideRow SetAside(const ObservationTable& table, const Observation& row, SetAsideKind kind,
                     std::string reason) {
  // A read row shows its values as reformatted, and a date only when the table has dates.
  return {.Line = row.Line,
          .Kind = kind,
          .Observer = table.Observers[row.Observer],
          .Contact = {},
          .Date = table.HasDates ? almanac::DateText(row.Date) : std::string(),
          .Time = toolkit::TimeOfDayText(row.SecondsOfDay),
          .X = CsvDouble(static_cast<double>(row.X)),
          .Y = CsvDouble(static_cast<double>(row.Y)),
          .Reason = std::move(reason)};
}

std::string InstantText(const ObservationTable& table, const Observation& row) {
  const std::string time = toolkit::TimeOfDayText(row.SecondsOfDay);
  return table.HasDates ? almanac::DateText(row.Date) + " " + time : time;
}

bool SameValues(const Observation& a, const Observation& b) {
  // Compares the read values, so "0.1" and "0.10" count as equal. The instant is shared within a
  // group, so it is not compared.
  return a.Latitude == b.Latitude && a.Longitude == b.Longitude && a.Distance == b.Distance &&
         a.Height == b.Height && a.X == b.X && a.Y == b.Y && a.Uncertainty == b.Uncertainty;
}

// Every row of an instant at which its observer gave more than one place
// (or site), with different values, is set aside; the same values again
// are a repeat.
void SetAsideConflicts(ObservationTable& table) {
  // Each row's key is its observer and its instant; ConflictingGroups returns the indices of rows
  // that share a key.
  std::vector<std::pair<std::size_t, std::int64_t>> keys;
  keys.reserve(table.Rows.size());
  for (const Observation& o : table.Rows) keys.emplace_back(o.Observer, RowInstantKey(o));
  std::vector<bool> keep(table.Rows.size(), true);
  for (const std::vector<std::size_t>& group : ConflictingGroups(keys)) {
    const Observation& first = table.Rows[group.front()];
    if (std::all_of(group.begin(), group.end(),
                    [&](std::size_t i) { return SameValues(table.Rows[i], first); })) {
      // The same values written otherwise ("0.10" for "0.1"): a repeat.
      for (std::size_t i : group) {
        // The first row of a repeat is kept, and each later one refers back to its line.
        if (i == group.front()) continue;
        keep[i] = false;
        table.SetAside.push_back(
            SetAside(table, table.Rows[i], SetAsideKind::Repeated, RepeatReason(first.Line)));
      }
      continue;
    }
    // One reason, naming every line of the group, is given to all of its rows, and none of them is
    // kept.
    std::vector<std::size_t> lines;
    for (std::size_t i : group) lines.push_back(table.Rows[i].Line);
    const std::string reason =
        ConflictReason(table.Observers[first.Observer], "a place at " + InstantText(table, first),
                       "values", lines);
    for (std::size_t i : group) {
      keep[i] = false;
      table.SetAside.push_back(SetAside(table, table.Rows[i], SetAsideKind::Conflicting, reason));
    }
  }
  KeepRows(table.Rows, table.Observers, keep);
}

std::vector<RowWarning> SiteWarningsOf(const ObservationTable& table) {
  std::vector<RowSite> sites;
  sites.reserve(table.Rows.size());
  for (const Observation& o : table.Rows) {
    // A site in space moves along its orbit: its direction may change.
    if (o.Distance > reduction::SpaceSiteLimit) continue;
    sites.push_back({.Observer = o.Observer,
                     .Line = o.Line,
                     .Site = {o.Latitude, o.Longitude, o.Height, o.Distance}});
  }
  return TwoSiteWarnings(sites, table.Observers);
}

// Appends to Groups, so callers clear it first. Groups hold indices into Rows, so Rows must not be
// reordered after grouping.
void GroupByInstant(ObservationTable& table) {
  std::vector<std::size_t> order(table.Rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The stable sort keeps the file order of rows within one instant.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return RowInstantKey(table.Rows[a]) < RowInstantKey(table.Rows[b]);
  });
  for (std::size_t i : order) {
    const Observation& row = table.Rows[i];
    if (table.Groups.empty() ||
        RowInstantKey(table.Rows[table.Groups.back().Rows.front()]) != RowInstantKey(row)) {
      table.Groups.push_back({.Date = row.Date,
                              .SecondsOfDay = row.SecondsOfDay,
                              .Time = toolkit::TimeOfDayText(row.SecondsOfDay),
                              .Rows = {}});
    }
    table.Groups.back().Rows.push_back(i);
  }
}

}  // namespace

std::string ReadObservationField(std::string_view column, std::string_view text, bool decimalComma,
                                 Observation& row) {
  for (int c = 0; c < ColumnCount; ++c) {
    // An observer or unknown name gets ReadField's message that it is not a column of
    // observations.
    if (column == PositionColumns[c].Name)
      return ReadField(static_cast<Column>(c), text, decimalComma, row);
  }
  return "is not a column of a table of observations";
}

std::int64_t InstantKey(const almanac::CivilDate& date, int secondsOfDay) {
  constexpr std::int64_t SecondsPerDay = 86400;
  // The day is the number YYYYMMDD, so 2012-06-06 at 01:00:00 gives 20120606 × 86400 + 3600. Keys
  // keep the order of instants while secondsOfDay stays below 86400, but the difference between
  // keys on two days is not a count of seconds.
  const std::int64_t day =
      (static_cast<std::int64_t>(date.Year) * 100 + date.Month) * 100 + date.Day;
  return day * SecondsPerDay + secondsOfDay;
}

std::size_t PairCount(const ObservationTable& table) {
  std::size_t pairs = 0;
  for (const TimeGroup& group : table.Groups)
    pairs += group.Rows.size() * (group.Rows.size() - 1) / 2;
  return pairs;
}

bool BuildObservationTable(const toolkit::CsvTable& csv, ObservationTable& table,
                           std::string& error) {
  // The table is reset first, so a failed build leaves no rows from an earlier one.
  table = {};
  if (csv.Records.empty()) {
    error = "no header and no observations";
    return false;
  }
  const toolkit::CsvRecord& header = csv.Records.front();
  ColumnPlaces places;
  if (!ReadHeader(header, places, table.Warnings, error)) return false;
  table.HasDates = places[DateColumn] >= 0;
  table.HasUncertainties = places[UncertaintyColumn] >= 0;
  Gathering gathering;
  RepeatSearch repeats;
  std::string firstMessage;
  for (std::size_t i = 1; i < csv.Records.size(); ++i) {
    const toolkit::CsvRecord& record = csv.Records[i];
    // RepeatedLine gives the line of an earlier identical record, or 0 when there is none. A
    // repeat is set aside without being read.
    if (const std::size_t earlier = RepeatedLine(csv.Records, i, repeats)) {
      table.SetAside.push_back(
          SetAside(record, places, SetAsideKind::Repeated, RepeatReason(earlier)));
      continue;
    }
    std::string why;
    if (!ReadRow(record, places, header.Fields.size(), csv.Separator, table, gathering, why)) {
      if (firstMessage.empty()) firstMessage = why;
      table.SetAside.push_back(
          SetAside(record, places, SetAsideKind::Unreadable, ReasonOf(record, why)));
    }
  }
  // Conflicts are found only among rows that were read. Their set-aside entries are appended after
  // the unreadable ones, so SortByLine restores file order.
  SetAsideConflicts(table);
  SortByLine(table.SetAside);
  if (table.Rows.empty()) {
    if (table.SetAside.empty()) {
      error = "no observations";
    } else {
      // When a single record was set aside, its own message is given; with more, only their count
      // is.
      error = table.SetAside.size() == 1 ? firstMessage
                                         : "none of its " + std::to_string(table.SetAside.size()) +
                                               " observations can be used";
    }
    return false;
  }
  // Grouping comes after conflicts are removed, so no group refers to a removed row.
  GroupByInstant(table);
  table.SiteWarnings = SiteWarningsOf(table);
  return true;
}

// rows are indices into the current Rows, and reasons is parallel to them. Removing rows shifts
// those indices, so the groups are cleared and rebuilt and the site warnings are recomputed.
void SetAsideRows(ObservationTable& table, const std::vector<std::size_t>& rows, SetAsideKind kind,
                  const std::vector<std::string>& reasons) {
  std::vector<bool> keep(table.Rows.size(), true);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    keep[rows[i]] = false;
    table.SetAside.push_back(SetAside(table, table.Rows[rows[i]], kind, reasons[i]));
  }
  KeepRows(table.Rows, table.Observers, keep);
  SortByLine(table.SetAside);
  table.Groups.clear();
  GroupByInstant(table);
  table.SiteWarnings = SiteWarningsOf(table);
}

bool NeedPair(const ObservationTable& table, std::string& error) {
  // A pair needs two rows at one instant, so every group having one row leaves no pair.
  if (PairCount(table) > 0) return true;
  error = "no two observations share a time: there is no pair";
  return false;
}

}  // namespace campaign
