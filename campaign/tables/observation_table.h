// The observations of a campaign: one row per observer and instant, checked
// and grouped by the instant.
#ifndef CAMPAIGN_TABLES_OBSERVATION_TABLE_H_
#define CAMPAIGN_TABLES_OBSERVATION_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "almanac/calendar.h"
#include "campaign/common/row_warning_lines.h"
#include "campaign/tables/set_aside_rows.h"
#include "campaign/tables/table_fields.h"
#include "toolkit/csv_reader.h"

namespace campaign {

// A site's distance from the geocentre when the table gives none, Earth radii.
constexpr long double DefaultSiteDistance = 1.0L;

// One row, its numbers as typed (degrees, Earth radii, solar radii).
struct Observation {
  std::size_t Line = 0;          // where the row starts in its file
  std::size_t Observer = 0;      // index into ObservationTable::Observers
  long double Latitude = 0.0L;   // degrees north; a declination for a site in space
  long double Longitude = 0.0L;  // degrees east; a right ascension for a site in space
  long double Distance = DefaultSiteDistance;  // Earth radii
  long double Height = 0.0L;                   // metres above the WGS84 ellipsoid
  almanac::CivilDate Date = {0, 0, 0};         // UT; only when the table has dates
  int SecondsOfDay = 0;                        // UT
  long double Hours = 0.0L;                    // UT, decimal hours as transit reads hh:mm:ss
  long double X = 0.0L;                        // the planet on the disc, solar radii
  long double Y = 0.0L;
  long double Uncertainty = 0.0L;  // of x and of y, solar radii; 0 when the table gives none
};

// The columns of a table of positions: the six required, then the four
// that may be left out; the numbers are checked in this order.
constexpr std::array<TableColumn<Observation>, 10> PositionColumns = {{
    {.Name = "observer", .Required = true},
    {.Name = "latitude",
     .Required = true,
     .Number = &Observation::Latitude,
     .Range = &LatitudeRange},
    {.Name = "longitude",
     .Required = true,
     .Number = &Observation::Longitude,
     .Range = &LongitudeRange},
    {.Name = "time", .Required = true},
    {.Name = "x", .Required = true, .Number = &Observation::X},
    {.Name = "y", .Required = true, .Number = &Observation::Y},
    {.Name = "distance",
     .MayBeEmpty = true,
     .Number = &Observation::Distance,
     .Range = &DistanceRange},
    {.Name = "height", .MayBeEmpty = true, .Number = &Observation::Height, .Range = &HeightRange},
    {.Name = "date"},
    {.Name = "uncertainty",
     .Number = &Observation::Uncertainty,
     .Range = &PositionUncertaintyRange},
}};

// The rows of one instant, in the order of the file.
struct TimeGroup {
  almanac::CivilDate Date = {0, 0, 0};  // only when the table has dates
  int SecondsOfDay = 0;
  std::string Time;  // hh:mm:ss
  std::vector<std::size_t> Rows;
};

struct ObservationTable {
  std::vector<Observation> Rows;         // in the order of the file
  std::vector<std::string> Observers;    // every name once, in order of appearance
  std::vector<TimeGroup> Groups;         // by date and time of day
  bool HasDates = false;                 // the table has a date column
  bool HasUncertainties = false;         // the table has an uncertainty column
  std::vector<std::string> Warnings;     // "LINE: what", what the reader passed over
  std::vector<SetAsideRow> SetAside;     // the rows not in Rows, in the order of the file
  std::vector<RowWarning> SiteWarnings;  // an observer at more than one site on the Earth
};

// BuildObservationTable: checks the records of a table and gathers them.
// Given:    csv, the parsed table (header first).
// Returned: table; error, empty on success, else "LINE: what is wrong" (or
//           just what is wrong when no line is to blame): a fault of the
//           header, "no observations" for none, the one row's message when
//           the table's only row is set aside, else "none of its N
//           observations can be used" (table.SetAside then lists them).
// Notes:    The header names the columns observer, latitude, longitude,
//           time, x, y and optionally distance, height, date and
//           uncertainty, in any order and case; another column is passed
//           over with a warning (UnknownColumnWarnings), unless a column is
//           missing, which is an error that names the first unknown one (it
//           is most often the missing one misspelt).  A number is read as
//           transit reads an answer, a decimal comma allowed when the
//           separator is ';'; a decimal comma in a file separated by ',' is
//           named as such.  A latitude (or declination), longitude (or
//           right ascension), height and distance lie within the ranges of
//           every table's site (table_fields.h), with the same messages.
//           An empty distance or height is the default.  A
//           time is hh:mm:ss with two digits each, at most 23:59:59; a date
//           YYYY-MM-DD of the years 1000 to 3000, in every row; an
//           uncertainty within PositionUncertaintyRange, in every row.  A
//           row that breaks one of these rules, or has another number of
//           fields than the header, is set aside (SetAside, Unreadable)
//           with its message, and the others are read.  A line whose fields
//           repeat an earlier line's exactly, or whose values repeat those
//           of its observer's row at that instant, is set aside as
//           Repeated, the earlier one used; the rows of one observer at one instant with
//           different values are all set aside as Conflicting.  The rows of
//           an instant, one date and time, are a group; the groups are in
//           time order.  An observer whose rows on the Earth give more than
//           one site is warned of (SiteWarnings).
bool BuildObservationTable(const toolkit::CsvTable& csv, ObservationTable& table,
                           std::string& error);

// SetAsideRows: rows of a table read set aside, each with its reason, the
// instants grouped again and the sites' warnings made again.
// Given:    rows, indices into table.Rows, each once; kind; reasons, one
//           per row, what its message says after "LINE: ".
void SetAsideRows(ObservationTable& table, const std::vector<std::size_t>& rows, SetAsideKind kind,
                  const std::vector<std::string>& reasons);

// NeedPair: whether the table holds a pair, two rows of one instant, as
// the setup answers' reduction needs (each time its own place of the
// planet).
// Returned: error, empty when it does, else "no two observations share a
//           time: there is no pair".
bool NeedPair(const ObservationTable& table, std::string& error);

// ReadObservationField: one field of an observation but its observer's name
// (whose check is NameProblem), read as BuildObservationTable reads it.
// Given:    column, the column's name in lower case ("latitude", ...,
//           "uncertainty"); text, blanks around it trimmed; decimalComma,
//           whether a ',' stands for the decimal point.
// Returned: "" and the value in row (a date or time of day as such, a
//           number into its member); else what is wrong: after the text
//           "is not a number" and the like, for the date the almanac's
//           reason ("no such day in the calendar").
std::string ReadObservationField(std::string_view column, std::string_view text, bool decimalComma,
                                 Observation& row);

// InstantKey: one number for an instant, in the order of the instants:
// the date (YYYYMMDD as a number), then the second of the day.  One
// observer may be at each key once.
std::int64_t InstantKey(const almanac::CivilDate& date, int secondsOfDay);

// PairCount: the number of pairs, every two rows of one time.
std::size_t PairCount(const ObservationTable& table);

}  // namespace campaign

#endif  // CAMPAIGN_TABLES_OBSERVATION_TABLE_H_
