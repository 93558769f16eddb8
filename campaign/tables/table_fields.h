// What a campaign's table reader says about one record or one field of it,
// in one form for every kind of table: "LINE: what", "LINE: column 'NAME':
// "TEXT" what", the check of an observer's name, and the ranges of a site's
// numbers that every table refuses a field outside.
#ifndef CAMPAIGN_TABLES_TABLE_FIELDS_H_
#define CAMPAIGN_TABLES_TABLE_FIELDS_H_

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "toolkit/csv_reader.h"

namespace campaign {

// RecordError: "LINE: what", LINE the record's first line.
std::string RecordError(const CsvRecord& record, const std::string& what);

// FieldError: "LINE: column 'NAME': "TEXT" what", the text shown as a
// message shows it (toolkit ShownUtf8Excerpt).
std::string FieldError(const CsvRecord& record, std::string_view column, std::string_view text,
                       std::string_view what);

// FieldCountError: "LINE: N fields where the header names M".
std::string FieldCountError(const CsvRecord& record, std::size_t expected);

// NameProblem: what is wrong with an observer's name: "is no name" for an
// empty one, "holds a line break or a control character"; empty when it is
// a name.
std::string_view NameProblem(std::string_view name);

// Limits of a site's coordinates, beyond which a field is refused.
constexpr long double MaxLatitudeDeg = 90.0L;
constexpr long double MaxLongitudeDeg = 360.0L;  // east or west, either convention
constexpr long double LowestHeightMetres = -500.0L;
constexpr long double HighestHeightMetres = 20000.0L;  // a balloon's or an aircraft's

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

// NotANumber: what a reader says of a field of numbers that holds none.
constexpr std::string_view NotANumber = "is not a number";

// ReadRangedNumber: a field of numbers read as transit reads an answer.
// Given:    text, blanks around it trimmed; decimalComma, whether a ','
//           stands for the decimal point; range.
// Returned: "" and value; else NotANumber, or range.Refusal for a number
//           outside it (value then unchanged).
std::string ReadRangedNumber(std::string_view text, bool decimalComma, const NumberRange& range,
                             long double& value);

}  // namespace campaign

#endif  // CAMPAIGN_TABLES_TABLE_FIELDS_H_
