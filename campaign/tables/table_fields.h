// What a campaign's table reader says about one record or one field of it,
// in one form for every kind of table: "LINE: what", "LINE: column 'NAME':
// "TEXT" what", the check of an observer's name, and the ranges of a site's
// numbers that every table refuses a field outside, and the uncertainties
// of its timings and its places.
#ifndef CAMPAIGN_TABLES_TABLE_FIELDS_H_
#define CAMPAIGN_TABLES_TABLE_FIELDS_H_

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "toolkit/csv_reader.h"
#include "toolkit/table_columns.h"

namespace campaign {

// RecordError: "LINE: what", LINE the record's first line.
std::string RecordError(const toolkit::CsvRecord& record, const std::string& what);

// FieldError: "LINE: column 'NAME': "TEXT" what", the text shown as a
// message shows it (toolkit ShownUtf8Excerpt).
std::string FieldError(const toolkit::CsvRecord& record, std::string_view column,
                       std::string_view text, std::string_view what);

// FieldCountError: "LINE: N fields where the header names M".
std::string FieldCountError(const toolkit::CsvRecord& record, std::size_t expected);

// ReasonOf: a record's message without its "LINE: " (RecordError).
std::string ReasonOf(const toolkit::CsvRecord& record, const std::string& message);

// FieldText: the record's field at place, or "" where there is none
// (place -1, or a short record).
const std::string& FieldText(const toolkit::CsvRecord& record, int place);

// NameProblem: what is wrong with an observer's name: "is no name" for an
// empty one, "holds a line break or a control character"; empty when it is
// a name.
std::string_view NameProblem(std::string_view name);

// Limits of a site's coordinates, beyond which a field is refused (its row
// set aside).
constexpr long double MaxLatitudeDeg = 90.0L;
constexpr long double MaxLongitudeDeg = 360.0L;  // east or west, either convention
constexpr long double LowestHeightMetres = -500.0L;
constexpr long double HighestHeightMetres = 20000.0L;  // a balloon's or an aircraft's

// The uncertainty a row may claim.  A timing's runs from a hundredth of a
// second (finer than any stopwatch is read) to an hour; a place's from a
// millionth of the Sun's radius (a thousandth of an arcsecond) to a tenth
// of it.  Below them one row would outweigh the whole campaign, and a
// weight 1 / sigma^2 of an absurdly small sigma overflows the fit's sums.
constexpr long double MinTimingUncertaintySeconds = 0.01L;
constexpr long double MaxTimingUncertaintySeconds = 3600.0L;
constexpr long double MinPlaceUncertaintySolarRadii = 1e-6L;
constexpr long double MaxPlaceUncertaintySolarRadii = 0.1L;

// The longest name of an observer, in characters (UTF-8 code points): a
// person's or a school's name and its town, with room to spare.
constexpr std::size_t MaxNameCharacters = 100;

// The values a column of numbers holds, and what its reader says of a
// number outside them.
struct NumberRange {
  long double Low = 0.0L;
  bool LowExcluded = false;  // the values lie above Low, not from it
  long double High = HUGE_VALL;
  std::string_view Refusal;  // "is not a latitude from -90 to 90 degrees"
};

constexpr NumberRange LatitudeRange = {.Low = -MaxLatitudeDeg,
                                       .LowExcluded = false,
                                       .High = MaxLatitudeDeg,
                                       .Refusal = "is not a latitude from -90 to 90 degrees"};
constexpr NumberRange LongitudeRange = {.Low = -MaxLongitudeDeg,
                                        .LowExcluded = false,
                                        .High = MaxLongitudeDeg,
                                        .Refusal = "is not a longitude from -360 to 360 degrees"};
constexpr NumberRange HeightRange = {.Low = LowestHeightMetres,
                                     .LowExcluded = false,
                                     .High = HighestHeightMetres,
                                     .Refusal = "is not a height from -500 to 20000 metres"};
// A site's distance from the geocentre, Earth radii: a site in space may be
// far beyond the ephemeris's reach (the fit then passes it over), but not
// at the geocentre or behind it.
constexpr NumberRange DistanceRange = {.Low = 0.0L,
                                       .LowExcluded = true,
                                       .High = HUGE_VALL,
                                       .Refusal = "is not a distance above 0 Earth radii"};
// A timing's uncertainty, seconds, and a place's on the disc, solar radii
// (MinTimingUncertaintySeconds and the others, above).
constexpr NumberRange TimingUncertaintyRange = {
    .Low = MinTimingUncertaintySeconds,
    .LowExcluded = false,
    .High = MaxTimingUncertaintySeconds,
    .Refusal = "is not an uncertainty from 0.01 to 3600 seconds"};
constexpr NumberRange PositionUncertaintyRange = {
    .Low = MinPlaceUncertaintySolarRadii,
    .LowExcluded = false,
    .High = MaxPlaceUncertaintySolarRadii,
    .Refusal = "is not an uncertainty from 1e-6 to 0.1 solar radii"};

// One column of a campaign's table of rows of type Row, as its reader
// reads it; each kind of table has one list of them, in its reader's order
// (PositionColumns, TimingColumns).
template <typename Row>
struct TableColumn {
  std::string_view Name;               // lower case, as a header names it
  bool Required = false;               // a header without it is refused
  bool MayBeEmpty = false;             // an empty field: the default, or not given
  long double Row::*Number = nullptr;  // for a column of numbers, the row's member
  const NumberRange* Range = nullptr;  // and its values; nullptr for any number
};

// HeaderColumns: the names of a table's columns and whether each is
// required, as the header's reader (toolkit ReadTableColumns) takes them.
template <typename Row, std::size_t N>
constexpr std::array<toolkit::ColumnName, N> HeaderColumns(
    const std::array<TableColumn<Row>, N>& columns) {
  std::array<toolkit::ColumnName, N> names{};
  for (std::size_t c = 0; c < N; ++c) names[c] = {columns[c].Name, columns[c].Required};
  return names;
}

// NoNumberText: what a reader says of a field of numbers that holds none.
constexpr std::string_view NoNumberText = "is not a number";

// ReadRangedNumber: a field of numbers read as transit reads an answer.
// Given:    text, blanks around it trimmed; decimalComma, whether a ','
//           stands for the decimal point; range.
// Returned: "" and value; else NoNumberText, or range.Refusal for a number
//           outside it (value then unchanged).
std::string ReadRangedNumber(std::string_view text, bool decimalComma, const NumberRange& range,
                             long double& value);

// SwappedSiteHint: ": latitude and longitude swapped?" for a latitude of 100
// to 180 degrees either side, which would be a longitude, beside a
// longitude that would be a latitude (a site typed as longitude, latitude);
// else "".
// Given:    the two fields as typed, blanks trimmed; decimalComma.
std::string SwappedSiteHint(std::string_view latitude, std::string_view longitude,
                            bool decimalComma);

// ReadColumnNumber: a field of a column of numbers into its member of row,
// within the column's range if it has one; what is wrong, or "".  An empty
// field of a column that may be empty leaves the member as it is.
template <typename Row>
std::string ReadColumnNumber(const TableColumn<Row>& column, std::string_view text,
                             bool decimalComma, Row& row) {
  constexpr NumberRange AnyNumber = {
      .Low = -HUGE_VALL, .LowExcluded = false, .High = HUGE_VALL, .Refusal = NoNumberText};
  if (column.MayBeEmpty && text.empty()) return "";
  return ReadRangedNumber(text, decimalComma, column.Range ? *column.Range : AnyNumber,
                          row.*column.Number);
}

}  // namespace campaign

#endif  // CAMPAIGN_TABLES_TABLE_FIELDS_H_
