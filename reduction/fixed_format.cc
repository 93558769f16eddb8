#include "reduction/fixed_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "reduction/first_rounding.h"

namespace reduction {

namespace {

// The second rounding: half away from zero, to the given decimals.  The
// decimal number is exact, so the first digit dropped decides.  A carry out
// of the first digit puts a 1 in front.
void RoundHalfAway(RoundedDecimal& d, std::size_t decimals) {
  const std::size_t kept = d.IntegerDigits + decimals;
  if (d.Count <= kept) return;  // every digit dropped is 0
  const bool up = d.Digits[kept] >= '5';
  d.Count = kept;
  if (!up) return;
  std::size_t i = kept;
  while (i > 0 && d.Digits[i - 1] == '9') d.Digits[--i] = '0';
  if (i == 0) {
    std::memmove(d.Digits.data() + 1, d.Digits.data(), d.Count);
    d.Digits[0] = '1';
    ++d.Count;
    ++d.IntegerDigits;
  } else {
    ++d.Digits[i - 1];
  }
}

// Digits first to last of d, with the zeros after the digits held.
void AppendDigits(std::string& text, const RoundedDecimal& d, std::size_t first, std::size_t last) {
  const std::size_t held = std::min(last, std::max(first, d.Count));
  text.append(d.Digits.data() + first, held - first);
  text.append(last - held, '0');
}

}  // namespace

std::string FormatFixed(long double v, std::size_t width, std::size_t decimals) {
  RoundedDecimal d = FirstRounding(std::fabs(v));
  RoundHalfAway(d, decimals);
  const std::size_t length =
      (std::signbit(v) ? 1 : 0) + d.IntegerDigits + (decimals > 0 ? decimals + 1 : 0);
  std::string text;
  text.reserve(std::max(length, width));
  if (length < width) text.append(width - length, ' ');
  if (std::signbit(v)) text += '-';
  AppendDigits(text, d, 0, d.IntegerDigits);
  if (decimals > 0) {
    text += '.';
    AppendDigits(text, d, d.IntegerDigits, d.IntegerDigits + decimals);
  }
  return text;
}

}  // namespace reduction
