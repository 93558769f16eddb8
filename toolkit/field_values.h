// The numbers of a table's text fields (its times: toolkit/clock_time.h).
#ifndef TOOLKIT_FIELD_VALUES_H_
#define TOOLKIT_FIELD_VALUES_H_

#include <optional>
#include <string_view>

namespace toolkit {

// ReadFieldNumber: a number as transit reads an answer (toolkit ParseReal).
// Given:    text, blanks around it already trimmed; decimalComma, whether a
//           ',' stands for the decimal point.
// Returned: the value, or nothing when the text is not a number.
std::optional<long double> ReadFieldNumber(std::string_view text, bool decimalComma);

}  // namespace toolkit

#endif  // TOOLKIT_FIELD_VALUES_H_
