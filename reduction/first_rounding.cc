#include "reduction/first_rounding.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/extended_bits.h"
#include "toolkit/uint128.h"

namespace reduction {

namespace {

constexpr long double FixedPlacesLimit = 10.0L;  // below it: 17 decimals, else 18 digits
constexpr int FirstStageDecimals = 17;
constexpr int FirstStageDigits = 18;
constexpr int MaxIntegerDigits = 36;  // the exact path stops below 10^36

// 10^0 to 10^38, all exact in 128 bits.
constexpr std::array<toolkit::UInt128, 39> PowersOfTen = [] {
  std::array<toolkit::UInt128, 39> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// n / d rounded to nearest, ties to even.
toolkit::UInt128 DivideRounded(toolkit::UInt128 n, toolkit::UInt128 d) {
  const toolkit::UInt128 quotient = n / d;
  const toolkit::UInt128 twice = (n - quotient * d) * 2;
  const bool up = twice > d || (twice == d && (quotient & 1) != 0);
  return quotient + (up ? 1 : 0);
}

// b · 10^scale rounded to nearest, ties to even, for the scales and values
// that the first rounding meets (the result is below 2^64).
toolkit::UInt128 ScaledRounded(const toolkit::BinaryValue& b, int scale) {
  if (scale >= 0) {
    // Below 2^64 · 10^17 < 2^121; the exponent is negative for every value
    // scaled up here (all are below 10^18 < 2^63).
    const toolkit::UInt128 n =
        toolkit::UInt128{b.Significand} * PowersOfTen[static_cast<std::size_t>(scale)];
    return b.Exponent >= 0 ? n << b.Exponent : toolkit::ShiftRounded(n, -b.Exponent);
  }
  // From 10^18 up: divide by 10^-scale, with the binary exponent on either side.
  const toolkit::UInt128 ten = PowersOfTen[static_cast<std::size_t>(-scale)];
  if (b.Exponent >= 0) return DivideRounded(toolkit::UInt128{b.Significand} << b.Exponent, ten);
  return DivideRounded(b.Significand, ten << -b.Exponent);
}

// The decimal digits of n, at least minDigits of them with zeros in front.
// Returns the count written.  (Every rounded number is at most 10^18.)
// The digit pairs 00 to 99.
constexpr std::array<char, 200> DigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

std::size_t WriteDigits(std::uint64_t n, std::size_t minDigits, char* out) {
  constexpr std::size_t Room = 24;
  char digits[Room];  // filled from the end, two at a time
  std::size_t first = Room;
  while (n >= 100) {
    const std::size_t pair = 2 * static_cast<std::size_t>(n % 100);
    n /= 100;
    first -= 2;
    std::memcpy(digits + first, DigitPairs.data() + pair, 2);
  }
  if (n >= 10) {
    first -= 2;
    std::memcpy(digits + first, DigitPairs.data() + 2 * n, 2);
  } else {
    digits[--first] = static_cast<char>('0' + n);
  }
  while (Room - first < minDigits) digits[--first] = '0';
  std::memcpy(out, digits + first, Room - first);
  return Room - first;
}

std::size_t DecimalDigitCount(toolkit::UInt128 n) {
  std::size_t count = 1;
  while (count < PowersOfTen.size() && n >= PowersOfTen[count]) ++count;
  return count;
}

}  // namespace

bool ExactFirstRounding(long double magnitude, RoundedDecimal& d) {
  toolkit::BinaryValue b;
  if (!toolkit::DecomposeExtended(magnitude, b)) return false;
  if (magnitude < FixedPlacesLimit) {
    // 17 decimals: the digits of round(v · 10^17), at least 18 of them, the
    // last 17 after the point (19 when the rounding reaches 10).
    const toolkit::UInt128 r = ScaledRounded(b, FirstStageDecimals);
    d.Count = WriteDigits(static_cast<std::uint64_t>(r), FirstStageDecimals + 1, d.Digits.data());
    d.IntegerDigits = d.Count - FirstStageDecimals;
    return true;
  }
  // 18 significant digits.  The whole part, exact, tells how many digits
  // stand before the point.  From 2^127 up (far above 10^36) it does not fit.
  if (b.Exponent >= 64) return false;
  const toolkit::UInt128 whole = b.Exponent >= 0 ? toolkit::UInt128{b.Significand} << b.Exponent
                                                 : toolkit::UInt128{b.Significand >> -b.Exponent};
  std::size_t integerDigits = DecimalDigitCount(whole);
  if (integerDigits >= MaxIntegerDigits + 1) return false;
  toolkit::UInt128 r = ScaledRounded(b, FirstStageDigits - static_cast<int>(integerDigits));
  if (r == PowersOfTen[FirstStageDigits]) {  // rounded up to the next power of ten
    r = PowersOfTen[FirstStageDigits - 1];
    ++integerDigits;
  }
  d.Count = WriteDigits(static_cast<std::uint64_t>(r), FirstStageDigits, d.Digits.data());
  d.IntegerDigits = integerDigits;
  return true;
}

RoundedDecimal LibraryFirstRounding(long double magnitude) {
  char text[64];
  RoundedDecimal d{};
  if (magnitude < FixedPlacesLimit) {
    // d.ddddddddddddddddd, or dd.ddddddddddddddddd when it rounds to 10.
    const int length = std::snprintf(text, sizeof text, "%.*Lf", FirstStageDecimals, magnitude);
    const char* point = std::strchr(text, '.');
    d.IntegerDigits = static_cast<std::size_t>(point - text);
    std::memcpy(d.Digits.data(), text, d.IntegerDigits);
    std::memcpy(d.Digits.data() + d.IntegerDigits, point + 1, FirstStageDecimals);
    d.Count = static_cast<std::size_t>(length) - 1;
  } else {
    // d.ddddddddddddddddde+X: 18 significant digits and a decimal exponent.
    std::snprintf(text, sizeof text, "%.*Le", FirstStageDigits - 1, magnitude);
    d.Digits[0] = text[0];
    std::memcpy(d.Digits.data() + 1, text + 2, FirstStageDigits - 1);
    d.Count = FirstStageDigits;
    d.IntegerDigits = static_cast<std::size_t>(std::atol(text + FirstStageDigits + 2)) + 1;
  }
  return d;
}

RoundedDecimal FirstRounding(long double magnitude) {
  RoundedDecimal d;
  if (ExactFirstRounding(magnitude, d)) return d;
  return LibraryFirstRounding(magnitude);
}

}  // namespace reduction
