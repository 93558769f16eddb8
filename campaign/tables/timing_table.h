// The contact timings of a campaign: one row per observer and contact, the
// instant at which the observer saw the planet's limb touch the Sun's,
// checked as it is read.
#ifndef CAMPAIGN_TABLES_TIMING_TABLE_H_
#define CAMPAIGN_TABLES_TIMING_TABLE_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "almanac/calendar.h"
#include "campaign/common/row_warning_lines.h"
#include "campaign/tables/set_aside_rows.h"
#include "campaign/tables/table_fields.h"
#include "toolkit/csv_reader.h"

namespace campaign {

// The four contacts, I to IV: the planet's limb touches the Sun's from
// outside (I), from inside (II), inside again before it leaves (III), from
// outside (IV).
constexpr std::size_t ContactCount = 4;
constexpr std::array<std::string_view, ContactCount> ContactNames = {"I", "II", "III", "IV"};

// The name of the column that makes a table one of timings.
constexpr std::string_view ContactColumnName = "contact";

// One timing, its values as typed.
struct Timing {
  std::size_t Line = 0;                 // where the row starts in its file
  std::size_t Observer = 0;             // index into TimingTable::Observers
  long double LatitudeDeg = 0.0L;       // geodetic, north
  long double LongitudeDeg = 0.0L;      // east
  long double HeightMetres = 0.0L;      // above the ellipsoid; 0 when not given
  std::size_t Contact = 0;              // 0 to 3 for I to IV
  std::string Time;                     // UT, as typed: hh:mm:ss with any decimals
  long double Seconds = 0.0L;           // UT since 0 h of its day
  int Decimals = 0;                     // of the seconds typed
  bool Dated = false;                   // a date is given
  almanac::CivilDate Date = {0, 0, 0};  // UT, when Dated
  long double Uncertainty = 0.0L;       // seconds; 0 when not given
};

// The columns of a table of timings: the five required, then the three
// that may be left out or left empty.
constexpr std::array<TableColumn<Timing>, 8> TimingColumns = {{
    {.Name = "observer", .Required = true},
    {.Name = "latitude", .Required = true, .Number = &Timing::LatitudeDeg, .Range = &LatitudeRange},
    {.Name = "longitude",
     .Required = true,
     .Number = &Timing::LongitudeDeg,
     .Range = &LongitudeRange},
    {.Name = ContactColumnName, .Required = true},
    {.Name = "time", .Required = true},
    {.Name = "height", .MayBeEmpty = true, .Number = &Timing::HeightMetres, .Range = &HeightRange},
    {.Name = "date", .MayBeEmpty = true},
    {.Name = "uncertainty",
     .MayBeEmpty = true,
     .Number = &Timing::Uncertainty,
     .Range = &TimingUncertaintyRange},
}};

struct TimingTable {
  std::vector<Timing> Rows;            // in the order of the file
  std::vector<std::string> Observers;  // every name once, in order of appearance
  std::size_t HeaderLine = 0;
  std::vector<std::string> UnknownColumns;  // named by the header, not read, as written
  std::vector<SetAsideRow> SetAside;        // the rows not in Rows, in the order of the file
  std::vector<RowWarning> SiteWarnings;     // an observer at more than one site
  // How the report names each row, by index into Rows, in place of its
  // line ("line 14"): for rows that come from elsewhere than a file (the
  // server's "entry 4"); empty, as the readers leave it, names each by
  // its line.
  std::vector<std::string> RowNames = {};
};

// IsTimingTable: whether the table's header names a contact column (in any
// case), which makes it a table of timings rather than of positions.
bool IsTimingTable(const toolkit::CsvTable& csv);

// BuildTimingTable: checks the records of a table of timings and gathers them.
// Given:    csv, the parsed table (header first).
// Returned: table; error, empty on success, else "LINE: what is wrong" (or
//           just what is wrong when no line is to blame): a fault of the
//           header, "no timings" for none, the one row's message when the
//           table's only row is set aside, else "none of its N timings can
//           be used" (table.SetAside then lists them).
// Notes:    The header names the columns observer, latitude, longitude,
//           contact and time, and optionally height (metres), date
//           (YYYY-MM-DD, UT) and uncertainty (seconds), in any order and
//           case; any other column is listed in UnknownColumns and not read.
//           A number is read as transit reads an answer, a decimal comma
//           allowed when the separator is ';'.  A contact is I, II, III, IV
//           (in any case) or 1 to 4; a time hh:mm:ss with up to
//           MaxClockDecimals decimals of a second (after a decimal comma
//           too when the separator is ';').  An empty height, date or
//           uncertainty is one not given.  A latitude, longitude and height
//           lie within their ranges (table_fields.h), an uncertainty within
//           TimingUncertaintyRange.  A row that breaks one of these rules,
//           or has another number of fields than the header, is set aside
//           (SetAside, Unreadable) with its message, and the others are
//           read.  A line whose fields repeat an earlier line's exactly,
//           or whose values repeat those of its observer's timing of the
//           same contact, is set aside as Repeated, the earlier one used.
//           One observer's timings of one contact with different values are
//           all set aside as Conflicting.  An observer whose rows give more than one site
//           is warned of (SiteWarnings).
bool BuildTimingTable(const toolkit::CsvTable& csv, TimingTable& table, std::string& error);

// ReadTimingField: one field of a timing but its observer's name (whose
// check is NameProblem), read as BuildTimingTable reads it.
// Given:    column, the column's name in lower case ("latitude", ...,
//           "uncertainty"); text, blanks around it trimmed; decimalComma,
//           whether a ',' stands for the decimal point.
// Returned: "" and the value in row; else what is wrong, as the table's
//           message says it after the text ("is not a latitude from -90 to
//           90 degrees").
std::string ReadTimingField(std::string_view column, std::string_view text, bool decimalComma,
                            Timing& row);

}  // namespace campaign

#endif  // CAMPAIGN_TABLES_TIMING_TABLE_H_
