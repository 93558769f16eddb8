// An extended real written with 21 significant digits, the fewest that tell
// every extended real from its neighbours.
#ifndef CAMPAIGN_COMMON_SIGNIFICANT_DIGITS_H_
#define CAMPAIGN_COMMON_SIGNIFICANT_DIGITS_H_

#include <array>
#include <string>
#include <string_view>

namespace campaign {

// FormatSignificant: v as printf's "%.21Lg" writes it: rounded to nearest,
// ties to even, to 21 significant digits; trailing zeros dropped; in fixed
// notation for decimal exponents from -4 to 20, else as d.ddde+XX.
// Notes:    Magnitudes from 1e-4 to below 1e21 (every number of a campaign's
//           pairs) are converted exactly in 128-bit integer arithmetic;
//           others, zero and values that are not finite go to snprintf.
// Returned: the text, held in buffer.
using SignificantBuffer = std::array<char, 48>;
std::string_view FormatSignificant(long double v, SignificantBuffer& buffer);

// LibraryFormatSignificant: the same by snprintf, for any value.
std::string_view LibraryFormatSignificant(long double v, SignificantBuffer& buffer);

}  // namespace campaign

#endif  // CAMPAIGN_COMMON_SIGNIFICANT_DIGITS_H_
