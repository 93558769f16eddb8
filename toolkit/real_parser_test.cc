#include "toolkit/real_parser.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "toolkit/long_check.h"
#include "toolkit/uint128.h"

namespace toolkit {

namespace TRANSIT_TEST_FILE {

struct Accepted {
  const char* Text;
  long double Value;
};

// Every value is the compiler's own correctly rounded reading of the literal.
const Accepted AcceptedCases[] = {
    {"46.59", 46.59L},
    {" -3.2E1", -32.0L},  // leading blanks are skipped
    {"+7", 7.0L},
    {"5.", 5.0L},
    {".5", 0.5L},
    {".", 0.0L},   // a mantissa without digits is zero
    {"E5", 0.0L},  // ... also with an exponent
    {"-.e-3", -0.0L},
    {"1.1", 1.1L},
    {"1.10", 1.1L},
    {"11e-1", 1.1L},
    {"0.1234567890123456789", 0.1234567890123456789L},  // 19 significant digits
    {"9876543210987654321", 9876543210987654321.0L},
    {"1e27", 1e27L},
    {"1e-27", 1e-27L},
    {"-13.48e+0", -13.48L},
    // Halfway between two neighbours at 2^64: rounded to the even one.
    {"18446744073709551617", 18446744073709551616.0L},
    {"18446744073709551619", 18446744073709551620.0L},
    {"0e99999", 0.0L},      // zero digits with a huge power of ten are still zero
    {"1e-99999", 0.0L},     // underflow gives the nearest extended value
    {"1e-4940", 1e-4940L},  // a subnormal
    {"00000000000000000000000000001.5", 1.5L},
    {"1e0000000000000000000000000000003", 1000.0L},
};

TEST(ParseRealTest, AcceptedTextsRoundToTheNearestExtendedReal) {
  for (const Accepted& c : AcceptedCases) {
    SCOPED_TRACE(c.Text);
    const ParsedReal parsed = ParseReal(c.Text);
    EXPECT_EQ(parsed.ErrorPosition, 0u);
    EXPECT_EQ(parsed.Value, c.Value);
    EXPECT_EQ(std::signbit(parsed.Value), std::signbit(c.Value));
  }
}

struct Rejected {
  const char* Text;
  std::size_t ErrorPosition;
};

const Rejected RejectedCases[] = {
    {"", 1},        {"   ", 4},  // blanks only
    {"-", 2},                    // a sign only
    {"e", 2},                    // an exponent letter without digits
    {"1e", 3},      {"1e+", 4},
    {"-3.2E1 ", 7},              // a trailing blank
    {"abc", 1},     {"1,5", 2},  // the parser itself knows no comma
    {"1.5.5", 4},   {"1 000", 2},
    {"0x1A", 2},    {"inf", 1},
    {"nan", 1},     {"1e5000", 1},  // beyond the range of the extended reals
    {"-1e5000", 1}, {"1e99999999999999999999999", 1},
};

TEST(ParseRealTest, MalformedOrOutOfRangeTextsAreRejected) {
  for (const Rejected& c : RejectedCases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ParseReal(c.Text).ErrorPosition, c.ErrorPosition);
  }
  EXPECT_EQ(ParseReal(std::string_view("1\0", 2)).ErrorPosition, 2u);  // a NUL byte
}

TEST(ParseRealTest, LongMantissaIsRoundedCorrectly) {
  // 0.1 followed by many zeros and a last 1: just above 0.1, but far less than
  // half a unit above it, so the value is the extended real nearest 0.1.
  const std::string text = "0.1" + std::string(10000, '0') + "1";
  EXPECT_EQ(ParseReal(text).Value, 0.1L);
}

}  // namespace TRANSIT_TEST_FILE

// The parser's own arithmetic (one exact multiplication or division, for up
// to 19 significant digits and powers of ten up to 27) against the C
// library's strtold, bit for bit, on about two million well-formed texts.
// TRANSIT_LONG_CHECKS=N in the environment runs N times as many random ones.
namespace TRANSIT_TEST_FILE {

struct LibraryComparison {
  MismatchCounter Count;

  void Check(const std::string& text) {
    const ParsedReal parsed = ParseReal(text);
    const long double library = std::strtold(text.c_str(), nullptr);
    const bool same = parsed.ErrorPosition == 0 && parsed.Value == library &&
                      std::signbit(parsed.Value) == std::signbit(library);
    if (Tally(Count, same)) {
      ADD_FAILURE() << "'" << text << "': " << std::hexfloat << parsed.Value << " (error position "
                    << parsed.ErrorPosition << "), strtold " << library;
    }
  }
};

std::string Digits(std::mt19937_64& random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
  return digits;
}

TEST(ParseRealTest, EveryFourDecimalAnswerBelowTenIsTheLibrarysValue) {
  LibraryComparison c;
  char text[16];
  for (int n = 0; n < 100000; ++n) {
    std::snprintf(text, sizeof text, "%d.%04d", n / 10000, n % 10000);
    c.Check(text);
    c.Check(std::string("-") + text);
  }
  EXPECT_EQ(c.Count.Mismatches, 0) << "of " << c.Count.Checked;
}

TEST(ParseRealTest, RandomTextsAreTheLibrarysValues) {
  LibraryComparison c;
  std::mt19937_64 random(1);
  const long count = 1000000 * LongCheckScale();
  for (long i = 0; i < count; ++i) {
    std::string text(random() % 3, ' ');
    const int sign = static_cast<int>(random() % 3);
    if (sign > 0) text += sign == 1 ? '+' : '-';
    const int wholeDigits = static_cast<int>(random() % 13);
    const int fractionDigits = static_cast<int>(random() % 21);
    text += Digits(random, wholeDigits);
    if (random() % 4 != 0) text += '.' + Digits(random, fractionDigits);
    if (text.find_first_of("0123456789") == std::string::npos) text += '7';
    if (random() % 2 == 0) {
      text += random() % 2 == 0 ? 'e' : 'E';
      const int exponentSign = static_cast<int>(random() % 3);
      if (exponentSign > 0) text += exponentSign == 1 ? '+' : '-';
      text += std::string(random() % 3, '0') + std::to_string(random() % 41);
    }
    c.Check(text);
  }
  EXPECT_EQ(c.Count.Mismatches, 0) << "of " << c.Count.Checked;
}

TEST(ParseRealTest, ProductsHalfwayBetweenNeighboursRoundToEvenAsTheLibraryDoes) {
  // q · 10^k is halfway between two long doubles when q · 5^k is odd and has
  // 65 bits: q odd, between 2^64 / 5^k and 2^65 / 5^k.
  LibraryComparison c;
  std::mt19937_64 random(65);
  const long perPower = 20000 * LongCheckScale();
  UInt128 fivePower = 1;
  for (int k = 1; k <= 27; ++k) {
    fivePower *= 5;
    const UInt128 low = ((UInt128{1} << 64) + fivePower - 1) / fivePower;
    const UInt128 high = (UInt128{1} << 65) / fivePower;
    // Every odd q where there are few, else a random choice of them.
    const bool all = high - low <= static_cast<UInt128>(2 * perPower);
    const long tries = all ? static_cast<long>(high - low) : perPower;
    for (long i = 0; i < tries; ++i) {
      const UInt128 offset = all ? static_cast<UInt128>(i) : random() % (high - low);
      const std::uint64_t q = static_cast<std::uint64_t>(low + offset) | 1;
      const std::string digits = std::to_string(q);
      c.Check(digits + "e" + std::to_string(k));
      c.Check(std::to_string(q + 1) + "e" + std::to_string(k));  // just beside the tie
      if (digits.size() < 2) continue;
      // The same number with a point inside its digits.
      const std::size_t point = 1 + random() % (digits.size() - 1);
      const int shifted = k + static_cast<int>(digits.size() - point);
      c.Check("-" + digits.substr(0, point) + "." + digits.substr(point) + "e" +
              std::to_string(shifted));
    }
  }
  EXPECT_EQ(c.Count.Mismatches, 0) << "of " << c.Count.Checked;
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace toolkit
