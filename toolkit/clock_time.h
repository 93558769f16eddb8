// Times of day in the form hh:mm:ss: transit's lenient reading into decimal
// hours, the strict reading into seconds of one day, and the text of those
// seconds.
#ifndef TOOLKIT_CLOCK_TIME_H_
#define TOOLKIT_CLOCK_TIME_H_

#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

struct ParsedClockTime {
  bool WellFormed;
  long double Hours;
  long Fields[3];      // hours, minutes and seconds as read
  bool DecimalFields;  // every field is two decimal digits
};

// ParseClockTime: the decimal hours of a clock time.
// Given:    text, 8 characters with ':' at the 3rd and 6th.
// Returned: WellFormed, false if text is not of that shape;
//           Hours = h + (m + s / 60) / 60, in that order, where h, m and s are
//           the three two-character fields.  Each field is read as an
//           integer: leading blanks, an optional sign, then hexadecimal digits
//           after '$', 'x', 'X', '0x' or '0X', else decimal digits, up to the
//           first character that is not such a digit ('1x' is 1, 'ab' is 0,
//           '$F' is 15).  The fields are not limited to any range.
//           Fields, the three integers; DecimalFields, whether each field is
//           two decimal digits, the one form a person means.
ParsedClockTime ParseClockTime(std::string_view text);

// ReadTimeOfDay: the seconds since 0 h of a time hh:mm:ss, two decimal
// digits each, from 00:00:00 to 23:59:59: the shape and fields of
// ParseClockTime, held to the one form a person means and to one day.
// Returned: the seconds, 0 to 86399, or nothing for any other text.
std::optional<int> ReadTimeOfDay(std::string_view text);

// TimeOfDayText: seconds since 0 h as hh:mm:ss, two digits each.
// Given:    secondsOfDay, 0 to 86399.
std::string TimeOfDayText(int secondsOfDay);

}  // namespace toolkit

#endif  // TOOLKIT_CLOCK_TIME_H_
