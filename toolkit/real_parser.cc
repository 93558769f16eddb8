#include "toolkit/real_parser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace toolkit {

namespace {

// Up to 19 digits fit in 64 bits (10^19 - 1 < 2^64) and so are exact in the
// 64-bit significand; 10^27 = 5^27 · 2^27 with 5^27 < 2^64 is the largest
// power of ten that is exact.
constexpr int ExactDigits = 19;
constexpr int ExactPowerOfTen = 27;
constexpr std::array<long double, ExactPowerOfTen + 1> PowersOfTen = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
// Exponents beyond this are not summed up; they go to the library.
constexpr long LargestExponentText = 100000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

ParsedReal Rejected(std::size_t index) { return {0.0L, index + 1}; }

// The mantissa's significant digits as an integer, their count, and the power
// of ten by which the written number differs from it.
struct Significand {
  std::uint64_t Value = 0;
  int Digits = 0;            // counted from the first non-zero digit
  long DecimalExponent = 0;  // written number = Value · 10^DecimalExponent
};

void AddDigit(Significand& s, char c) {
  if (s.Digits == 0 && c == '0') return;  // a leading zero adds nothing
  if (++s.Digits <= ExactDigits) s.Value = s.Value * 10 + static_cast<unsigned>(c - '0');
}

// The decimal number rounded to the nearest long double where one operation
// on exact operands gives it (the significand and the power of ten are both
// exact, and IEEE multiplication and division round correctly): up to 19
// significant digits and powers of ten up to 27.  Returns false elsewhere.
bool ExactValue(const Significand& s, long double& value) {
  if (s.Digits > ExactDigits) return false;
  if (s.DecimalExponent < -ExactPowerOfTen || s.DecimalExponent > ExactPowerOfTen) return false;
  const long double m = static_cast<long double>(s.Value);
  value = s.DecimalExponent >= 0 ? m * PowersOfTen[static_cast<std::size_t>(s.DecimalExponent)]
                                 : m / PowersOfTen[static_cast<std::size_t>(-s.DecimalExponent)];
  return true;
}

}  // namespace

ParsedReal ParseReal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t numberStart = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const bool negative = i > numberStart && text[numberStart] == '-';
  if (i == text.size()) return Rejected(i);

  // Digits past the 19th significant one are not summed up: such a number
  // goes to the library.
  Significand s;
  bool anyDigit = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    AddDigit(s, text[i]);
    anyDigit = true;
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      AddDigit(s, text[i]);
      --s.DecimalExponent;
      anyDigit = true;
    }
  }
  bool exponentTooLong = false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponentNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
    const std::size_t exponentStart = i;
    long exponent = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      if (exponent <= LargestExponentText) exponent = exponent * 10 + (text[i] - '0');
    }
    if (i == exponentStart) return Rejected(i);
    exponentTooLong = exponent > LargestExponentText;
    s.DecimalExponent += exponentNegative ? -exponent : exponent;
  }
  if (i != text.size()) return Rejected(i);

  if (!anyDigit || s.Digits == 0) return {negative ? -0.0L : 0.0L, 0};
  long double value;
  if (!exponentTooLong && ExactValue(s, value)) return {negative ? -value : value, 0};
  // The grammar is checked, so the C library sees only a plain decimal number,
  // which it rounds correctly to the nearest long double (the program never
  // leaves the "C" locale, whose decimal point is '.').
  const std::string number(text.substr(numberStart));
  value = std::strtold(number.c_str(), nullptr);
  if (std::isinf(value)) return Rejected(numberStart);
  return {value, 0};
}

ParsedReal ParseDecimalCommaReal(std::string_view text) {
  if (text.find(',') == std::string_view::npos) return ParseReal(text);
  std::string number(text);
  std::replace(number.begin(), number.end(), ',', '.');
  return ParseReal(number);
}

}  // namespace toolkit
