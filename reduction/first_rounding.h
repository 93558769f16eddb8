// The first of the report's two roundings: a magnitude rounded to nearest,
// ties to even, to 17 decimal places when it is below 10 and to 18
// significant digits otherwise, as an exact decimal number.
#ifndef REDUCTION_FIRST_ROUNDING_H_
#define REDUCTION_FIRST_ROUNDING_H_

#include <array>
#include <cstddef>

namespace reduction {

// A decimal number as its leading digits and where its point stands.
struct RoundedDecimal {
  std::array<char, 24> Digits;  // '0' to '9'; room for one more at the front
  std::size_t Count;            // digits held (18 or 19); every later digit is 0
  std::size_t IntegerDigits;    // digits before the point; may exceed Count
};

// FirstRounding: the first rounding of magnitude (finite, not negative).
// Integer arithmetic where it reaches, the C library's printf elsewhere.
RoundedDecimal FirstRounding(long double magnitude);

// ExactFirstRounding: the first rounding in 128-bit integer arithmetic.
// Returned: false, and d unchanged, for a magnitude of 10^36 or more, or one
//           that is not finite; else true and the rounded number in d.
bool ExactFirstRounding(long double magnitude, RoundedDecimal& d);

// LibraryFirstRounding: the first rounding by printf (%.17Lf below 10, %.17Le
// from 10 up), which converts exactly and rounds to nearest, ties to even.
RoundedDecimal LibraryFirstRounding(long double magnitude);

}  // namespace reduction

#endif  // REDUCTION_FIRST_ROUNDING_H_
