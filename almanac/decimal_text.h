// Numbers and clock times as the decimal text transit reads.
#ifndef ALMANAC_DECIMAL_TEXT_H_
#define ALMANAC_DECIMAL_TEXT_H_

#include <string>

// FixedText: value with the given number of decimals, rounded to nearest;
// a value that rounds to zero is written without a sign.
std::string FixedText(double value, int decimals);

// ClockText: a time of day as hh:mm:ss.
// Given: seconds, 0 to 86399.
std::string ClockText(int seconds);

#endif  // ALMANAC_DECIMAL_TEXT_H_
