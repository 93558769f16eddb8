#include "toolkit/real_parser.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

ParsedReal Rejected(std::size_t index) { return {0.0L, index + 1}; }

}  // namespace

ParsedReal ParseReal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t numberStart = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const bool negative = i > numberStart && text[numberStart] == '-';
  if (i == text.size()) return Rejected(i);

  const std::size_t integerEnd = SkipDigits(text, i);
  bool anyDigit = integerEnd > i;
  i = integerEnd;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fractionEnd = SkipDigits(text, i + 1);
    anyDigit = anyDigit || fractionEnd > i + 1;
    i = fractionEnd;
  }
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponentEnd = SkipDigits(text, i);
    if (exponentEnd == i) return Rejected(i);
    i = exponentEnd;
  }
  if (i != text.size()) return Rejected(i);

  if (!anyDigit) return {negative ? -0.0L : 0.0L, 0};
  // The grammar is checked, so the C library sees only a plain decimal number,
  // which it rounds correctly to the nearest long double (the program never
  // leaves the "C" locale, whose decimal point is '.').
  const std::string number(text.substr(numberStart));
  const long double value = std::strtold(number.c_str(), nullptr);
  if (std::isinf(value)) return Rejected(numberStart);
  return {value, 0};
}
