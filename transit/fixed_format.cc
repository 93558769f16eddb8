#include "transit/fixed_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr long double FixedPlacesLimit = 10.0L;  // below it: 17 decimals, else 18 digits
constexpr int FirstStageDecimals = 17;
constexpr int FirstStageDigits = 18;

// A decimal number as its digits and the count of them before the point.
struct Decimal {
  std::string Digits;
  std::size_t IntegerDigits;
};

// The first rounding, exact: glibc's printf converts the binary value exactly
// and rounds to nearest, ties to even.
Decimal FirstStage(long double magnitude) {
  char text[64];
  Decimal d;
  if (magnitude < FixedPlacesLimit) {
    std::snprintf(text, sizeof text, "%.*Lf", FirstStageDecimals, magnitude);
    d.Digits = text;
    d.IntegerDigits = d.Digits.find('.');
    d.Digits.erase(d.IntegerDigits, 1);
  } else {
    // d.ddddddddddddddddde+X: 18 significant digits and a decimal exponent.
    std::snprintf(text, sizeof text, "%.*Le", FirstStageDigits - 1, magnitude);
    const std::string scientific = text;
    const std::size_t e = scientific.find('e');
    d.Digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
    d.IntegerDigits = static_cast<std::size_t>(std::atol(scientific.c_str() + e + 1)) + 1;
  }
  return d;
}

// The second rounding: half away from zero, to the given decimals.  The
// decimal number is exact, so the first digit dropped decides.
void RoundHalfAway(Decimal& d, std::size_t decimals) {
  const std::size_t kept = d.IntegerDigits + decimals;
  if (d.Digits.size() <= kept) {
    d.Digits.append(kept - d.Digits.size(), '0');
    return;
  }
  const bool up = d.Digits[kept] >= '5';
  d.Digits.resize(kept);
  if (!up) return;
  std::size_t i = kept;
  while (i > 0 && d.Digits[i - 1] == '9') d.Digits[--i] = '0';
  if (i == 0) {
    d.Digits.insert(d.Digits.begin(), '1');
    ++d.IntegerDigits;
  } else {
    ++d.Digits[i - 1];
  }
}

}  // namespace

std::string FormatFixed(long double v, std::size_t width, std::size_t decimals) {
  Decimal d = FirstStage(std::fabs(v));
  RoundHalfAway(d, decimals);
  std::string text;
  if (std::signbit(v)) text += '-';
  text.append(d.Digits, 0, d.IntegerDigits);
  if (decimals > 0) {
    text += '.';
    text.append(d.Digits, d.IntegerDigits, decimals);
  }
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}
