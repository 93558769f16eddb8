// Conversion of an answer text to an extended real.
#ifndef TOOLKIT_REAL_PARSER_H_
#define TOOLKIT_REAL_PARSER_H_

#include <cstddef>
#include <string_view>

namespace toolkit {

struct ParsedReal {
  long double Value;
  std::size_t ErrorPosition;  // 0: accepted; else the 1-based position of the fault
};

// ParseReal: the value of a decimal number.
// Given:    text of the form: blanks, an optional sign, a mantissa of digits
//           with an optional '.' and further digits (either group may be
//           empty: a mantissa without digits counts as zero), an optional
//           exponent ('E' or 'e', an optional sign, at least one digit), and
//           nothing after it.  Text that is empty after the blanks and the
//           sign is rejected.
// Returned: the value, the decimal number rounded to the nearest extended
//           real; the error position, 0 when the text was accepted.  A number
//           beyond the range of the extended reals is rejected; one too small
//           for it gives the nearest extended value (perhaps zero).
ParsedReal ParseReal(std::string_view text);

// ParseDecimalCommaReal: ParseReal of text with every ',' read as '.', as
// answers may give a decimal comma.
ParsedReal ParseDecimalCommaReal(std::string_view text);

}  // namespace toolkit

#endif  // TOOLKIT_REAL_PARSER_H_
