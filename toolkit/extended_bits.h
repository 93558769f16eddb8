// The bits of an 80-bit extended real, for exact decimal conversions in
// integer arithmetic.
#ifndef TOOLKIT_EXTENDED_BITS_H_
#define TOOLKIT_EXTENDED_BITS_H_

#include <cstdint>

#include "toolkit/uint128.h"

namespace toolkit {

// A finite value as Significand · 2^Exponent, both exact.
struct BinaryValue {
  std::uint64_t Significand;  // the 64 bits, the integer bit included
  int Exponent;
};

// DecomposeExtended: reads the 80-bit format: the 64-bit significand and the
// 15-bit biased exponent; a subnormal has the exponent of the smallest
// normal.  The sign is not read.
// Returned: false for infinities and NaNs, else true and the value in b.
bool DecomposeExtended(long double v, BinaryValue& b);

// ShiftRounded: n / 2^shift rounded to nearest, ties to even (n itself for a
// shift of 0 or less; 0 for a shift of 128 or more, where callers keep n
// below 2^127).
UInt128 ShiftRounded(UInt128 n, int shift);

}  // namespace toolkit

#endif  // TOOLKIT_EXTENDED_BITS_H_
