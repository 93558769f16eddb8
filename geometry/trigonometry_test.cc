#include "geometry/trigonometry.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "geometry/real_constants.h"
#include "toolkit/long_check.h"

namespace geometry {

namespace TRANSIT_TEST_FILE {

TEST(SineTest, AnglesBeyondTwoToThe63HaveNoSineOrCosine) {
  const long double huge = std::ldexp(1.0L, 63);
  EXPECT_EQ(Sine(huge), 0.0L);
  EXPECT_EQ(Cosine(-huge), 0.0L);
  EXPECT_NE(Sine(std::nextafter(huge, 0.0L)), 0.0L);  // just below still has one
  EXPECT_EQ(Cosine(INFINITY), 0.0L);
}

// Both bit for bit: the same value and the same sign, or both NaN.
bool Same(long double a, long double b) {
  return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// SineAndCosine against Sine and Cosine apart, on a million angles: every
// octant of the first turns, angles from 2^-70 up to 2^63 and beyond, and the
// neighbours of multiples of π/4, where the reduction changes octant.
// TRANSIT_LONG_CHECKS=N in the environment runs N times as many.
TEST(SineAndCosineTest, SameAsSineAndCosineApart) {
  const long scale = toolkit::LongCheckScale();
  toolkit::MismatchCounter count;
  auto check = [&count](long double angle) {
    const SineCosine both = SineAndCosine(angle);
    if (toolkit::Tally(count, Same(both.Sine, Sine(angle)) && Same(both.Cosine, Cosine(angle)))) {
      ADD_FAILURE() << "angle " << std::hexfloat << angle;
    }
  };
  std::mt19937_64 random(4);
  std::uniform_real_distribution<long double> firstTurns(-8.0L, 8.0L);
  for (long i = 0; i < 400000 * scale; ++i) check(firstTurns(random));
  for (long i = 0; i < 300000 * scale; ++i) {
    const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
    const int exponent = -133 + static_cast<int>(random() % 135);  // 2^-70 to 2^65
    const long double angle = std::ldexp(static_cast<long double>(significand), exponent);
    check(random() % 2 == 0 ? angle : -angle);
  }
  for (int k = -2000; k <= 2000; ++k) {
    long double angle = k * (Pi / 4.0L);
    for (int i = 0; i < 16; ++i) angle = std::nextafter(angle, -INFINITY);
    for (int i = 0; i < 32; ++i) {
      check(angle);
      angle = std::nextafter(angle, INFINITY);
    }
  }
  for (long double angle : {0.0L, -0.0L, std::ldexp(1.0L, 63), -std::ldexp(1.0L, 63),
                            std::numeric_limits<long double>::denorm_min(),
                            std::numeric_limits<long double>::infinity(), NaN}) {
    check(angle);
  }
  EXPECT_EQ(count.Mismatches, 0) << "of " << count.Checked;
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace geometry
