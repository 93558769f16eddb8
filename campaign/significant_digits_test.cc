#include "campaign/significant_digits.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "toolkit/long_check.h"

namespace {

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

void Compare(MismatchCounter& counter, long double v) {
  SignificantBuffer fast, library;
  const std::string_view a = FormatSignificant(v, fast), b = LibraryFormatSignificant(v, library);
  if (Tally(counter, a == b)) ADD_FAILURE() << a << " against " << b;
}

// The C library's printf converts exactly and rounds to nearest, ties to
// even: the exact path must agree with it everywhere it is taken.
TEST(SignificantDigitsTest, AgreesWithPrintf) {
  std::mt19937_64 random(20120606);
  MismatchCounter counter;
  const long n = 200000 * LongCheckScale();
  for (long i = 0; i < n; ++i) {
    // Random significands over magnitudes from 1e-6 to 1e23.
    const long double magnitude = std::ldexp(static_cast<long double>(random() | (1ull << 63)),
                                             static_cast<int>(random() % 150) - 64 - 84);
    const long double v = i % 2 == 0 ? magnitude : -magnitude;
    Compare(counter, v);
  }
  // Ties of 21 digits: integers of 22 digits ending in 5 are exact below 2^64.
  for (unsigned long long k = 1000000000000000000ull; k < 1000000000000000000ull + 2000; ++k) {
    Compare(counter, static_cast<long double>(k * 10 + 5) / 10.0L);
  }
  EXPECT_EQ(counter.Mismatches, 0) << "of " << counter.Checked;
}

}  // namespace
