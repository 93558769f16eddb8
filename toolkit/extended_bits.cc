/*
 * Splits an 80-bit extended long double into an integer significand and a power-of-two exponent,
 * so that the value's magnitude is Significand times two to the Exponent. A companion function
 * shifts a 128-bit integer right, rounding to the nearest value with ties to even.
 */
#include "toolkit/extended_bits.h"

#include <cstring>
#include <limits>

namespace toolkit {

namespace {

// The reads below assume this layout: a 64-bit significand in the first eight bytes, followed by
// sixteen bits of sign and exponent.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "the 80-bit extended format: a 64-bit significand with its integer bit");

constexpr int ExponentBias = 16383;
constexpr int SignificandBits = 64;
constexpr int ExponentMask = 0x7fff;

}  // namespace

bool DecomposeExtended(long double v, BinaryValue& b) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &v, sizeof v);
  std::uint64_t significand;
  std::uint16_t signAndExponent;
  std::memcpy(&significand, bytes, sizeof significand);
  std::memcpy(&signAndExponent, bytes + sizeof significand, sizeof signAndExponent);
  const int biased = signAndExponent & ExponentMask;
  // Infinities and NaNs return false and leave b unchanged.
  if (biased == ExponentMask) return false;
  b.Significand = significand;
  // Subnormals take exponent 1, as the smallest normals do. The sign bit is dropped. For example,
  // 1.0L has biased exponent 16383 and significand 2^63, which gives an exponent of 16383 - 16383
  // - 63 = -63.
  b.Exponent = (biased == 0 ? 1 : biased) - ExponentBias - (SignificandBits - 1);
  return true;
}

UInt128 ShiftRounded(UInt128 n, int shift) {
  if (shift <= 0) return n;
  if (shift >= 128) return 0;
  const UInt128 quotient = n >> shift;
  const UInt128 remainder = n - (quotient << shift);
  const UInt128 half = UInt128{1} << (shift - 1);
  // Ties round to an even quotient. For example, 6 shifted by 2 gives quotient 1 with remainder 2,
  // exactly half, so the result rounds up to 2. For 10 shifted by 2, the quotient is already even
  // and stays 2.
  const bool up = remainder > half || (remainder == half && (quotient & 1) != 0);
  return quotient + (up ? 1 : 0);
}

}  // namespace toolkit
