// Numbers as the decimal text transit reads (clock times: toolkit/clock_time.h).
#ifndef ALMANAC_DECIMAL_TEXT_H_
#define ALMANAC_DECIMAL_TEXT_H_

#include <string>

namespace almanac {

// FixedText: value with the given number of decimals, rounded to nearest;
// a value that rounds to zero is written without a sign.
// Given:    value; decimals, 0 or more.
// Returned: the text; finite, set false when the value is nan or infinite,
//           which has no decimal text (the text is then empty).
// Notes:    finite is never set true, so that one flag serves every number
//           of an output, and the output can be refused as a whole.
std::string FixedText(double value, int decimals, bool& finite);

// What a value that FixedText cannot write is.
constexpr char NotFiniteText[] = "not a finite number (nan or inf)";

}  // namespace almanac

#endif  // ALMANAC_DECIMAL_TEXT_H_
