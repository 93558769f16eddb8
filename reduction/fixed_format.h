// The number format of the results report.
#ifndef REDUCTION_FIXED_FORMAT_H_
#define REDUCTION_FIXED_FORMAT_H_

#include <cstddef>
#include <string>

namespace reduction {

// FormatFixed: v in decimal fixed-point notation.
// Given:    v, a finite number; width, the field width; decimals, the digits
//           after the point (0: a whole number without a point).
// Returned: the text, right-aligned in width characters with blanks in front
//           (a longer text is written in full).  Two roundings make it: the
//           magnitude of v is first rounded to nearest, ties to even, to 17
//           decimal places when it is below 10 and to 18 significant digits
//           otherwise; that decimal number is then rounded half away from
//           zero to the decimals asked for.  So 0.35 (stored a little below)
//           gives 0.4 with one decimal.  A '-' leads whenever v's sign is
//           negative, also for -0.
// Notes:    it rounds twice so that what is shown is the short decimal a
//           person would round by hand: 8.65, stored a little below, is read
//           as 8.65000000000000000 and shows as 8.7, not 8.6.
std::string FormatFixed(long double v, std::size_t width, std::size_t decimals);

}  // namespace reduction

#endif  // REDUCTION_FIXED_FORMAT_H_
