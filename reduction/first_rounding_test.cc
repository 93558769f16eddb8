// The integer path of the first rounding against the C library's printf, on
// every tie of 17 decimals below 10 and about 1.5 million other values: ties of 18
// significant digits in every decade up to 10^36, the neighbours of ties,
// powers of ten and their neighbours, and values spread over every binade.
// TRANSIT_LONG_CHECKS=N in the environment multiplies the random counts by N.

#include "reduction/first_rounding.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "geometry/real_constants.h"
#include "toolkit/long_check.h"
#include "toolkit/uint128.h"

namespace reduction {

namespace TRANSIT_TEST_FILE {

std::string Text(const RoundedDecimal& d) {
  return std::string(d.Digits.data(), d.Count) + " point after " + std::to_string(d.IntegerDigits);
}

// Compares both paths on v, counting mismatches; the first few are reported.
struct Comparison {
  toolkit::MismatchCounter Count;

  void Check(long double v) {
    RoundedDecimal exact{};
    const bool covered = ExactFirstRounding(v, exact);
    const RoundedDecimal library = LibraryFirstRounding(v);
    const bool same = covered && exact.Count == library.Count &&
                      exact.IntegerDigits == library.IntegerDigits &&
                      std::string_view(exact.Digits.data(), exact.Count) ==
                          std::string_view(library.Digits.data(), library.Count);
    if (toolkit::Tally(Count, same)) {
      ADD_FAILURE() << "value " << std::hexfloat << v << ": integer path "
                    << (covered ? Text(exact) : std::string("not taken")) << ", printf "
                    << Text(library);
    }
  }

  void CheckWithNeighbours(long double v) {
    Check(v);
    Check(std::nextafter(v, 0.0L));
    Check(std::nextafter(v, std::numeric_limits<long double>::infinity()));
  }
};

TEST(FirstRoundingTest, EveryTieOfSeventeenDecimalsBelowTen) {
  // v · 10^17 ends in exactly half a unit when v = k / 2^18 with k odd.
  Comparison c;
  constexpr std::uint64_t Limit = 10u << 18;
  for (std::uint64_t k = 1; k < Limit; k += 2) {
    const long double v = std::ldexp(static_cast<long double>(k), -18);
    if (k % 16 == 1) {
      c.CheckWithNeighbours(v);
    } else {
      c.Check(v);
    }
  }
  EXPECT_EQ(c.Count.Mismatches, 0) << "of " << c.Count.Checked;
}

TEST(FirstRoundingTest, TiesOfEighteenDigitsInEveryDecadeUpToTenToThe36) {
  Comparison c;
  std::mt19937_64 random(36);
  const long perDecade = 8000 * toolkit::LongCheckScale();
  // n digits before the point, scale p = 18 - n: v = odd / 2^(p+1) is a tie.
  for (int n = 2; n <= 18; ++n) {
    const int p = 18 - n;
    const toolkit::UInt128 low = static_cast<toolkit::UInt128>(std::pow(10.0L, n - 1)) << (p + 1);
    const toolkit::UInt128 high = static_cast<toolkit::UInt128>(std::pow(10.0L, n)) << (p + 1);
    for (long i = 0; i < perDecade; ++i) {
      const toolkit::UInt128 odd = (low + random() % static_cast<std::uint64_t>(high - low)) | 1;
      c.CheckWithNeighbours(std::ldexp(static_cast<long double>(odd), -(p + 1)));
    }
  }
  // From 10^18 up, v = odd · 5^q · 2^(q-1) is a tie of 10^q, where it is exact.
  for (int q = 1; q <= 18; ++q) {
    toolkit::UInt128 fivePower = 1;
    for (int i = 0; i < q; ++i) fivePower *= 5;
    for (long i = 0; i < perDecade; ++i) {
      const std::uint64_t odd = (200000000000000000u + random() % 1800000000000000000u) | 1;
      // Where odd · 5^q needs more than 64 bits, the nearest value instead.
      const toolkit::UInt128 significand = odd * fivePower;
      c.CheckWithNeighbours(std::ldexp(static_cast<long double>(significand), q - 1));
    }
  }
  EXPECT_EQ(c.Count.Mismatches, 0) << "of " << c.Count.Checked;
}

TEST(FirstRoundingTest, PowersOfTenAndTheirNeighbours) {
  Comparison c;
  for (int k = -30; k <= 35; ++k) {
    long double v = std::pow(10.0L, k);
    for (int i = 0; i < 64; ++i) v = std::nextafter(v, 0.0L);
    for (int i = 0; i < 128; ++i) {
      c.Check(v);
      v = std::nextafter(v, std::numeric_limits<long double>::infinity());
    }
  }
  c.Check(0.0L);
  c.Check(std::numeric_limits<long double>::denorm_min());
  c.Check(std::numeric_limits<long double>::min());
  c.Check(std::nextafter(10.0L, 0.0L));
  c.Check(std::nextafter(1e36L, 0.0L));
  EXPECT_EQ(c.Count.Mismatches, 0) << "of " << c.Count.Checked;
}

TEST(FirstRoundingTest, ValuesSpreadOverEveryBinadeUpToTenToThe36) {
  Comparison c;
  std::mt19937_64 random(17);
  const long count = 600000 * toolkit::LongCheckScale();
  for (long i = 0; i < count; ++i) {
    const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
    const int exponent = -140 + static_cast<int>(random() % 197);  // 2^-77 to 2^120
    const long double v = std::ldexp(static_cast<long double>(significand), exponent);
    if (v < 1e36L) c.Check(v);
  }
  EXPECT_EQ(c.Count.Mismatches, 0) << "of " << c.Count.Checked;
}

TEST(FirstRoundingTest, LargeOrNonFiniteValuesAreLeftToTheLibrary) {
  RoundedDecimal d{};
  const long double twoTo120 = std::ldexp(1.0L, 120);  // 1.329...e36
  EXPECT_FALSE(ExactFirstRounding(twoTo120, d));
  EXPECT_FALSE(ExactFirstRounding(1e37L, d));
  EXPECT_FALSE(ExactFirstRounding(std::numeric_limits<long double>::max(), d));
  EXPECT_FALSE(ExactFirstRounding(std::numeric_limits<long double>::infinity(), d));
  EXPECT_FALSE(ExactFirstRounding(geometry::NaN, d));
  // 2^120 = 1329227995784915872903807060280344576
  const RoundedDecimal big = FirstRounding(twoTo120);
  EXPECT_EQ(std::string(big.Digits.data(), big.Count), "132922799578491587");
  EXPECT_EQ(big.IntegerDigits, 37u);
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace reduction
