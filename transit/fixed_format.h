// The number format of the results report.
#ifndef TRANSIT_FIXED_FORMAT_H_
#define TRANSIT_FIXED_FORMAT_H_

#include <cstddef>
#include <string>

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
std::string FormatFixed(long double v, std::size_t width, std::size_t decimals);

#endif  // TRANSIT_FIXED_FORMAT_H_
