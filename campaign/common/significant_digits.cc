/*
 * Formats an extended real to 21 significant digits as %.21Lg does, but exactly in integer
 * arithmetic. The value is split into a 64-bit significand and a binary exponent. It is scaled by
 * a power of ten as the significand times a power of five, followed by a rounding right shift, and
 * the digits are read from the 128-bit result. The decimal exponent is first estimated from the
 * binary one and then corrected by retrying. Where a step cannot be done exactly, or the number
 * needs exponent form, snprintf does the work.
 */
#include "campaign/common/significant_digits.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "toolkit/extended_bits.h"
#include "toolkit/uint128.h"

namespace campaign {

namespace {

constexpr int Digits = 21;
constexpr int LowestFixedExponent = -4;
constexpr int MostScale = 27;  // 5^27 < 2^63, so m * 5^s stays below 2^127
constexpr int SignificandBits = 64;

constexpr toolkit::UInt128 PowerOfTen(int n) {
  toolkit::UInt128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}
// q holds exactly 21 digits when LowestDigits <= q < BeyondDigits.
constexpr toolkit::UInt128 LowestDigits = PowerOfTen(Digits - 1);  // 10^20
constexpr toolkit::UInt128 BeyondDigits = PowerOfTen(Digits);      // 10^21
// Below 10^21, q splits into a low part under 10^18 and a high part under 1000, both fitting 64
// bits.
constexpr int LowPartDigits = 18;
constexpr toolkit::UInt128 LowPart = PowerOfTen(LowPartDigits);

constexpr std::array<std::uint64_t, MostScale + 1> PowersOfFive = [] {
  std::array<std::uint64_t, MostScale + 1> powers{};
  std::uint64_t p = 1;
  for (std::uint64_t& power : powers) {
    power = p;
    p *= 5;
  }
  return powers;
}();

// round(b * 10^s) = round(m * 5^s / 2^-(e + s)), ties to even, when it can be
// had exactly: s from 0 to MostScale and e + s <= 0 (a shift to the right).
bool ScaledRounded(const toolkit::BinaryValue& b, int s, toolkit::UInt128& q) {
  if (s < 0 || s > MostScale) return false;
  const int shift = -(b.Exponent + s);
  // A negative shift would be a left shift, and 127 or more would pass the 128-bit width; either
  // way there is no exact result here.
  if (shift < 0 || shift >= 127) return false;
  q = toolkit::ShiftRounded(
      static_cast<toolkit::UInt128>(b.Significand) * PowersOfFive[static_cast<std::size_t>(s)],
      shift);
  return true;
}

// The 21 digits and the decimal exponent of |v|, exactly, or false.
bool ExactDigits(long double magnitude, char (&digits)[Digits], int& exponent) {
  toolkit::BinaryValue b{};
  if (!toolkit::DecomposeExtended(magnitude, b)) return false;
  // floor(log10(magnitude)), perhaps one off: log10(2) ~ 78913 / 2^18, and
  // the magnitude lies in [2^(e + 63), 2^(e + 64)).
  exponent = ((b.Exponent + SignificandBits - 1) * 78913) >> 18;
  toolkit::UInt128 q = 0;
  // A wrong estimate shows as q out of range, and each retry recomputes q with the corrected
  // exponent. For 0.1 the estimate is -2, q comes out at 10^21, and the retry at -1 succeeds.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!ScaledRounded(b, Digits - 1 - exponent, q)) return false;
    if (q >= BeyondDigits) {
      ++exponent;
    } else if (q < LowestDigits) {
      --exponent;
    } else {
      break;
    }
  }
  // Still out of range after three attempts, so the caller falls back.
  if (q < LowestDigits || q >= BeyondDigits) return false;
  // One 128-bit division; the rest in 64 bits.
  std::uint64_t low = static_cast<std::uint64_t>(q % LowPart);
  std::uint64_t high = static_cast<std::uint64_t>(q / LowPart);
  // Filled from the right: the last 18 digits come from low, the first 3 from high.
  for (int i = Digits - 1; i >= 0; --i) {
    std::uint64_t& part = i >= Digits - LowPartDigits ? low : high;
    digits[i] = static_cast<char>('0' + part % 10);
    part /= 10;
  }
  return true;
}

}  // namespace

std::string_view LibraryFormatSignificant(long double v, SignificantBuffer& buffer) {
  const int n = std::snprintf(buffer.data(), buffer.size(), "%.*Lg", Digits, v);
  // The view covers the n characters snprintf reports.
  return {buffer.data(), static_cast<std::size_t>(n)};
}

std::string_view FormatSignificant(long double v, SignificantBuffer& buffer) {
  char digits[Digits];
  int exponent = 0;
  // Zero, -0, infinities, NaN, magnitudes below 1e-5 and exponents outside -4 to 20 (which print
  // in exponent form) all go to snprintf.
  if (!std::isfinite(v) || std::fabs(v) < 1e-5L || !ExactDigits(std::fabs(v), digits, exponent) ||
      exponent < LowestFixedExponent || exponent >= Digits) {
    return LibraryFormatSignificant(v, buffer);
  }
  int used = Digits;
  while (used > 1 && digits[used - 1] == '0') --used;  // trailing zeros dropped
  char* text = buffer.data();
  if (std::signbit(v)) *text++ = '-';
  // A negative exponent e gives "0." and -e - 1 zeros; 0.0001 has exponent -4, so "0.000" comes
  // before its digits.
  if (exponent < 0) {
    *text++ = '0';
    *text++ = '.';
    for (int i = 0; i < -exponent - 1; ++i) *text++ = '0';
    for (int i = 0; i < used; ++i) *text++ = digits[i];
  } else {
    // 8.75 has exponent 0, so one integer digit, a point and "75"; 23571 keeps its 5 digits with
    // no point, padding with '0' where trimmed zeros were.
    const int integerDigits = exponent + 1;
    for (int i = 0; i < integerDigits; ++i) *text++ = i < used ? digits[i] : '0';
    if (used > integerDigits) *text++ = '.';
    for (int i = integerDigits; i < used; ++i) *text++ = digits[i];
  }
  return {buffer.data(), static_cast<std::size_t>(text - buffer.data())};
}

}  // namespace campaign
