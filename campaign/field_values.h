// The numbers and times of the campaign's text fields.
#ifndef CAMPAIGN_FIELD_VALUES_H_
#define CAMPAIGN_FIELD_VALUES_H_

#include <optional>
#include <string>
#include <string_view>

// ReadFieldNumber: a number as transit reads an answer (toolkit ParseReal).
// Given:    text, blanks around it already trimmed; decimalComma, whether a
//           ',' stands for the decimal point.
// Returned: the value, or nothing when the text is not a number.
std::optional<long double> ReadFieldNumber(std::string_view text, bool decimalComma);

// ReadTimeOfDay: the seconds of the day of a time hh:mm:ss, two digits
// each, from 00:00:00 to 23:59:59; nothing for any other text.
std::optional<int> ReadTimeOfDay(std::string_view text);

// TimeText: seconds of the day as hh:mm:ss.
std::string TimeText(int secondsOfDay);

#endif  // CAMPAIGN_FIELD_VALUES_H_
