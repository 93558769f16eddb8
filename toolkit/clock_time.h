// Conversion of a time of day in the form hh:mm:ss to decimal hours.
#ifndef TOOLKIT_CLOCK_TIME_H_
#define TOOLKIT_CLOCK_TIME_H_

#include <string_view>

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

#endif  // TOOLKIT_CLOCK_TIME_H_
