// Numbers as the decimal text transit reads (clock times: toolkit/clock_time.h).
#ifndef ALMANAC_DECIMAL_TEXT_H_
#define ALMANAC_DECIMAL_TEXT_H_

#include <string>

// FixedText: value with the given number of decimals, rounded to nearest;
// a value that rounds to zero is written without a sign.
std::string FixedText(double value, int decimals);

#endif  // ALMANAC_DECIMAL_TEXT_H_
