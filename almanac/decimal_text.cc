/*
 * Writes a double with a fixed number of decimals, reporting nan and infinity through a flag
 * instead of text.
 */
#include "almanac/decimal_text.h"

#include <cmath>
#include <cstdio>

namespace almanac {

std::string FixedText(double value, int decimals, bool& finite) {
  if (!std::isfinite(value)) {
    finite = false;
    return "";
  }
  const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
  // A negative value that rounds to zero loses its sign: -0.04 at one decimal gives 0.0.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

}  // namespace almanac
