// Dates of the proleptic Gregorian calendar, in UT.
#ifndef ALMANAC_CALENDAR_H_
#define ALMANAC_CALENDAR_H_

#include <string>
#include <string_view>

namespace almanac {

struct CivilDate {
  int Year;
  int Month;
  int Day;
};  // Gregorian, UT

// ParseDate: "YYYY-MM-DD" -> date; false on malformed or impossible dates.
// Given:    text, four digits of year, two of month, two of day, '-' between.
// Returned: date (unchanged when false).
// Notes:    the proleptic Gregorian calendar; any year of four digits is a
//           date here, the callers limit the range they take.
bool ParseDate(std::string_view text, CivilDate& date);

// DateText: "YYYY-MM-DD".
std::string DateText(const CivilDate& date);

// SameDay: true when the two dates are one day.
bool SameDay(const CivilDate& a, const CivilDate& b);

}  // namespace almanac

#endif  // ALMANAC_CALENDAR_H_
