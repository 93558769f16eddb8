#include "campaign/common/significant_digits.h"

#include <cmath>
#include <random>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "toolkit/long_check.h"

namespace campaign {

namespace TRANSIT_TEST_FILE {

TEST(SignificantDigitsTest, WorkedValues) {
  // By hand: 0.1 is 0xCCCCCCCCCCCCCCCD / 2^67 = 0.1000000000000000000013553...
  // and 1/3 is 0xAAAAAAAAAAAAAAAB / 2^65 = 0.33333333333333333334237...
  const std::pair<long double, const char*> cases[] = {
      {0.1L, "0.100000000000000000001"},
      {1.0L / 3.0L, "0.333333333333333333342"},
      {-8.75L, "-8.75"},
      {23571.0L, "23571"},
      {0.0001L, "0.000100000000000000000001"},  // the lowest fixed exponent
      {0.0L, "0"},
      {1e21L, "1e+21"},  // the exponent form from 21 digits on
  };
  for (const auto& [value, text] : cases) {
    SignificantBuffer buffer;
    EXPECT_EQ(FormatSignificant(value, buffer), text);
  }
}

// The first, a middle and the last odd integer of [8e18, 1.8e19).
constexpr unsigned long long TieFirst = 8000000000000000001ull;
constexpr unsigned long long TieMiddle = 12345678901234567891ull;
constexpr unsigned long long TieLast = 17999999999999999999ull;

// Exact rational arithmetic (Python's fractions, run once) rounded odd / 8 to
// 21 digits, ties to even; every case is a tie.
TEST(SignificantDigitsTest, TiesGoToTheEvenDigit) {
  const std::pair<unsigned long long, const char*> cases[] = {
      {TieFirst, "1000000000000000000.12"},      // .125
      {TieFirst + 2, "1000000000000000000.38"},  // .375
      {TieFirst + 4, "1000000000000000000.62"},  // .625
      {TieFirst + 6, "1000000000000000000.88"},  // .875
      {TieMiddle, "1543209862654320986.38"},     // .375
      {TieLast - 2, "2249999999999999999.62"},   // .625
      {TieLast, "2249999999999999999.88"},       // .875
  };
  for (const auto& [odd, text] : cases) {
    SignificantBuffer buffer;
    EXPECT_EQ(FormatSignificant(static_cast<long double>(odd) / 8.0L, buffer), text) << odd;
    EXPECT_EQ(FormatSignificant(-static_cast<long double>(odd) / 8.0L, buffer),
              std::string("-") + text)
        << odd;
  }
}

void Compare(toolkit::MismatchCounter& counter, long double v) {
  SignificantBuffer fast, library;
  const std::string_view a = FormatSignificant(v, fast), b = LibraryFormatSignificant(v, library);
  if (toolkit::Tally(counter, a == b)) ADD_FAILURE() << a << " against " << b;
}

// The C library's printf converts exactly and rounds to nearest, ties to
// even: the exact path must agree with it everywhere it is taken.
TEST(SignificantDigitsTest, AgreesWithPrintf) {
  std::mt19937_64 random(20120606);
  toolkit::MismatchCounter counter;
  const long n = 200000 * toolkit::LongCheckScale();
  for (long i = 0; i < n; ++i) {
    // Random significands over magnitudes from 1e-6 to 1e23.
    const long double magnitude = std::ldexp(static_cast<long double>(random() | (1ull << 63)),
                                             static_cast<int>(random() % 150) - 64 - 84);
    const long double v = i % 2 == 0 ? magnitude : -magnitude;
    Compare(counter, v);
  }
  // Ties of 21 digits: odd / 8 for an odd integer in [8e18, 1.8e19) is exact
  // (the integer fits the 64-bit significand) and has 19 digits before the
  // point and three after it, the last a 5, so rounding it to 21 digits is a
  // tie.
  for (unsigned long long low : {TieFirst, TieMiddle - 1000, TieLast - 1998}) {
    for (unsigned long long odd = low; odd < low + 2000; odd += 2) {
      Compare(counter, static_cast<long double>(odd) / 8.0L);
    }
  }
  EXPECT_EQ(counter.Mismatches, 0) << "of " << counter.Checked;
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
