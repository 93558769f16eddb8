#include "campaign/tables/timing_table.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "campaign/common/csv_fields.h"
#include "campaign/tables/observer_sites.h"
#include "campaign/tables/table_fields.h"
#include "campaign/timings/contact_clock.h"
#include "toolkit/field_values.h"
#include "toolkit/shown_text.h"
#include "toolkit/table_columns.h"

namespace campaign {

namespace {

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
static_assert(TimingColumns.size() == ColumnCount && TimingColumns[TimeColumn].Name == "time" &&
              TimingColumns[UncertaintyColumn].Name == "uncertainty");
constexpr std::array<toolkit::ColumnName, ColumnCount> Columns = HeaderColumns(TimingColumns);

// The contacts as numbers, besides their numerals in any case.
constexpr std::array<std::string_view, ContactCount> ContactDigits = {"1", "2", "3", "4"};

using ColumnPlaces = std::array<int, ColumnCount>;

// The state of the gathering: the names seen.
struct Gathering {
  std::unordered_map<std::string, std::size_t> ObserverIndex;
};

std::string_view ColumnText(Column column) { return Columns[column].Name; }

std::optional<std::size_t> ReadContact(std::string_view text) {
  const std::string lower = toolkit::LowercaseAscii(text);
  for (std::size_t c = 0; c < ContactCount; ++c) {
    if (lower == toolkit::LowercaseAscii(ContactNames[c]) || lower == ContactDigits[c]) return c;
  }
  return std::nullopt;
}

// One field of a row but the observer's name: its value into row; what is
// wrong with it, or "".  An empty height, date or uncertainty is one not
// given.
std::string ReadField(Column column, std::string_view text, bool decimalComma, Timing& row) {
  switch (column) {
    case LatitudeColumn:
    case LongitudeColumn:
    case HeightColumn:
    case UncertaintyColumn:
      return ReadColumnNumber(TimingColumns[column], text, decimalComma, row);
    case ContactColumn: {
      const std::optional<std::size_t> kind = ReadContact(text);
      if (!kind) return "is not a contact I, II, III, IV or 1 to 4";
      row.Contact = *kind;
      return "";
    }
    case TimeColumn: {
      const std::optional<ContactClock> clock = ReadContactClock(text, decimalComma);
      if (!clock) return "is not a time of day hh:mm:ss, with up to 6 decimals of a second";
      row.Time = std::string(text);
      row.Seconds = clock->Seconds;
      row.Decimals = clock->Decimals;
      return "";
    }
    case DateColumn:
      if (text.empty()) return "";
      if (!almanac::ParseDate(text, row.Date)) return "is not a date YYYY-MM-DD";
      row.Dated = true;
      return "";
    case ObserverColumn:
    case ColumnCount:
      break;
  }
  return "is not a column of a table of timings";
}

// The fields after the name, in the order they are checked.
constexpr std::array<Column, 7> CheckedColumns = {LatitudeColumn,   LongitudeColumn, HeightColumn,
                                                  ContactColumn,    TimeColumn,      DateColumn,
                                                  UncertaintyColumn};

bool ReadFields(const toolkit::CsvRecord& record, const ColumnPlaces& places, char separator,
                Timing& row, std::string& error) {
  for (const Column column : CheckedColumns) {
    if (places[column] < 0) continue;
    const std::string& text = record.Fields[places[column]];
    const std::string what = ReadField(column, text, separator == ';', row);
    if (!what.empty()) {
      error = FieldError(record, ColumnText(column), text, what);
      if (column == LatitudeColumn && places[LongitudeColumn] >= 0) {
        error += SwappedSiteHint(text, record.Fields[places[LongitudeColumn]], separator == ';');
      }
      return false;
    }
  }
  return true;
}

bool ReadName(const toolkit::CsvRecord& record, const ColumnPlaces& places, TimingTable& table,
              Gathering& gathering, Timing& row, std::string& error) {
  const std::string name(SpreadsheetCellText(record.Fields[places[ObserverColumn]]));
  const std::string_view problem = NameProblem(name);
  if (!problem.empty()) {
    error = FieldError(record, ColumnText(ObserverColumn), name, problem);
    return false;
  }
  const auto [place, added] = gathering.ObserverIndex.try_emplace(name, table.Observers.size());
  if (added) table.Observers.push_back(name);
  row.Observer = place->second;
  return true;
}

bool ReadRow(const toolkit::CsvRecord& record, const ColumnPlaces& places, std::size_t fields,
             char separator, TimingTable& table, Gathering& gathering, std::string& error) {
  if (record.Fields.size() != fields) {
    error = FieldCountError(record, fields);
    return false;
  }
  Timing row;
  row.Line = record.Line;
  if (!ReadName(record, places, table, gathering, row, error) ||
      !ReadFields(record, places, separator, row, error)) {
    return false;
  }
  table.Rows.push_back(std::move(row));
  return true;
}

SetAsideRow SetAside(const toolkit::CsvRecord& record, const ColumnPlaces& places,
                     SetAsideKind kind, std::string reason) {
  return {.Line = record.Line,
          .Kind = kind,
          .Observer = FieldText(record, places[ObserverColumn]),
          .Contact = FieldText(record, places[ContactColumn]),
          .Date = FieldText(record, places[DateColumn]),
          .Time = FieldText(record, places[TimeColumn]),
          .X = {},
          .Y = {},
          .Reason = std::move(reason)};
}

// A timing read set aside, its fields as the output files show a row's.
SetAsideRow AsideOf(const TimingTable& table, const Timing& t, SetAsideKind kind,
                    std::string reason) {
  return {.Line = t.Line,
          .Kind = kind,
          .Observer = table.Observers[t.Observer],
          .Contact = std::string(ContactNames[t.Contact]),
          .Date = t.Dated ? almanac::DateText(t.Date) : std::string(),
          .Time = t.Time,
          .X = {},
          .Y = {},
          .Reason = std::move(reason)};
}

bool SameValues(const Timing& a, const Timing& b) {
  return a.LatitudeDeg == b.LatitudeDeg && a.LongitudeDeg == b.LongitudeDeg &&
         a.HeightMetres == b.HeightMetres && a.Seconds == b.Seconds && a.Dated == b.Dated &&
         almanac::DateText(a.Date) == almanac::DateText(b.Date) && a.Uncertainty == b.Uncertainty;
}

// Every timing of a contact that its observer timed more than once, with
// different values, is set aside; the same values again are a repeat.
void SetAsideConflicts(TimingTable& table) {
  std::vector<std::size_t> keys;
  keys.reserve(table.Rows.size());
  for (const Timing& t : table.Rows) keys.push_back(t.Observer * ContactCount + t.Contact);
  std::vector<bool> keep(table.Rows.size(), true);
  for (const std::vector<std::size_t>& group : ConflictingGroups(keys)) {
    const Timing& first = table.Rows[group.front()];
    if (std::all_of(group.begin(), group.end(),
                    [&](std::size_t i) { return SameValues(table.Rows[i], first); })) {
      // The same values written otherwise ("14.6" for "14.60"): a repeat.
      for (std::size_t i : group) {
        if (i == group.front()) continue;
        keep[i] = false;
        table.SetAside.push_back(
            AsideOf(table, table.Rows[i], SetAsideKind::Repeated, RepeatReason(first.Line)));
      }
      continue;
    }
    std::vector<std::size_t> lines;
    bool times = false;
    for (std::size_t i : group) {
      lines.push_back(table.Rows[i].Line);
      times = times || table.Rows[i].Seconds != first.Seconds;
    }
    const std::string& name = table.Observers[first.Observer];
    const std::string reason =
        ConflictReason(name, "contact " + std::string(ContactNames[first.Contact]),
                       times ? "times" : "values", lines);
    for (std::size_t i : group) {
      keep[i] = false;
      table.SetAside.push_back(AsideOf(table, table.Rows[i], SetAsideKind::Conflicting, reason));
    }
  }
  KeepRows(table.Rows, table.Observers, keep);
}

std::vector<RowWarning> SiteWarningsOf(const TimingTable& table) {
  std::vector<RowSite> sites;
  sites.reserve(table.Rows.size());
  for (const Timing& t : table.Rows) {
    sites.push_back({.Observer = t.Observer,
                     .Line = t.Line,
                     .Site = {t.LatitudeDeg, t.LongitudeDeg, t.HeightMetres, 0.0L}});
  }
  return TwoSiteWarnings(sites, table.Observers);
}

// Why a table with rows has none left to use.
std::string NoneLeft(const TimingTable& table, const std::string& onlyMessage) {
  if (table.SetAside.size() == 1) return onlyMessage;
  return "none of its " + std::to_string(table.SetAside.size()) + " timings can be used";
}

}  // namespace

std::string ReadTimingField(std::string_view column, std::string_view text, bool decimalComma,
                            Timing& row) {
  for (int c = 0; c < ColumnCount; ++c) {
    if (c != ObserverColumn && column == Columns[c].Name) {
      return ReadField(static_cast<Column>(c), text, decimalComma, row);
    }
  }
  return "is not a column of a table of timings";
}

bool IsTimingTable(const toolkit::CsvTable& csv) {
  if (csv.Records.empty()) return false;
  const std::vector<std::string>& names = csv.Records.front().Fields;
  return std::any_of(names.begin(), names.end(), [](const std::string& name) {
    return toolkit::LowercaseAscii(name) == ContactColumnName;
  });
}

bool BuildTimingTable(const toolkit::CsvTable& csv, TimingTable& table, std::string& error) {
  table = {};
  if (csv.Records.empty()) {
    error = "no header and no timings";
    return false;
  }
  const toolkit::CsvRecord& header = csv.Records.front();
  toolkit::TableColumns columns;
  if (!toolkit::ReadTableColumns(header, Columns, columns, error)) return false;
  ColumnPlaces places;
  std::copy(columns.Places.begin(), columns.Places.end(), places.begin());
  table.HeaderLine = header.Line;
  table.UnknownColumns = columns.Unknown;
  Gathering gathering;
  RepeatSearch repeats;
  repeats.RecordsOfHash.reserve(csv.Records.size());
  std::string firstMessage;
  table.Rows.reserve(csv.Records.size() - 1);
  for (std::size_t i = 1; i < csv.Records.size(); ++i) {
    const toolkit::CsvRecord& record = csv.Records[i];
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
  SetAsideConflicts(table);
  SortByLine(table.SetAside);
  if (table.Rows.empty()) {
    error = table.SetAside.empty() ? "no timings" : NoneLeft(table, firstMessage);
    return false;
  }
  table.SiteWarnings = SiteWarningsOf(table);
  return true;
}

}  // namespace campaign
