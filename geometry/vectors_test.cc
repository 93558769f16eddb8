#include "geometry/vectors.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "geometry/trigonometry.h"

namespace {

constexpr long double Pi = 3.14159265358979323846264338327950288L;
constexpr long double Ulp1 = 1.0842021724855044340e-19L;  // 2^-63, the spacing just above 1

void ExpectVector(const CartVector& v, long double norm, long double x, long double y,
                  long double z) {
  EXPECT_EQ(v.Norm, norm);
  EXPECT_EQ(v.X, x);
  EXPECT_EQ(v.Y, y);
  EXPECT_EQ(v.Z, z);
}

TEST(SphericalToVectorTest, ReferenceVectors) {
  ExpectVector(SphericalToVector({.R = 1.0L, .Lon = 0.0L, .Lat = 0.0L}), 1.0L, 1.0L, 0.0L, 0.0L);
  ExpectVector(SphericalToVector({.R = 0.0L, .Lon = 2.0L, .Lat = -1.0L}), 0.0L, 0.0L, 0.0L, 0.0L);
  // X = cos Lon · (cos Lat · R), in that order.
  const long double lon = 1.2L, lat = 0.7L, r = 6.61L;
  ExpectVector(SphericalToVector({.R = r, .Lon = lon, .Lat = lat}), r,
               std::cos(lon) * (std::cos(lat) * r), std::sin(lon) * (std::cos(lat) * r),
               std::sin(lat) * r);
}

TEST(SphericalToVectorTest, AnglesBeyondTwoToThe63HaveNoSineOrCosine) {
  const long double huge = std::ldexp(1.0L, 63);
  ExpectVector(SphericalToVector({.R = 2.0L, .Lon = huge, .Lat = -huge}), 2.0L, 0.0L, 0.0L, 0.0L);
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
  const char* scaleText = std::getenv("TRANSIT_LONG_CHECKS");
  const long scale = scaleText != nullptr && std::atol(scaleText) > 0 ? std::atol(scaleText) : 1;
  long mismatches = 0;
  auto check = [&mismatches](long double angle) {
    const SineCosine both = SineAndCosine(angle);
    if (Same(both.Sine, Sine(angle)) && Same(both.Cosine, Cosine(angle))) return;
    if (++mismatches <= 10) ADD_FAILURE() << "angle " << std::hexfloat << angle;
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
                            std::numeric_limits<long double>::infinity(),
                            std::numeric_limits<long double>::quiet_NaN()}) {
    check(angle);
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(VectorDifferenceTest, DifferenceAndItsLength) {
  const CartVector a{.Norm = 99.0L, .X = 4.0L, .Y = 1.0L, .Z = 3.0L};
  const CartVector b{.Norm = -1.0L, .X = 1.0L, .Y = 5.0L, .Z = 3.0L};
  ExpectVector(VectorDifference(a, b), 5.0L, 3.0L, -4.0L, 0.0L);  // Norm fields not read
  EXPECT_EQ(VectorDifference(a, a).Norm, 0.0L);
}

TEST(DotProductTest, SumOfProducts) {
  const CartVector a{.Norm = 0.0L, .X = 1.0L, .Y = 2.0L, .Z = 3.0L};
  const CartVector b{.Norm = 7.0L, .X = -4.0L, .Y = 0.5L, .Z = 2.0L};
  EXPECT_EQ(DotProduct(a, b), 3.0L);
}

TEST(ArcCosineTest, ReferenceValues) {
  EXPECT_EQ(ArcCosine(1.0L), 0.0L);
  EXPECT_EQ(ArcCosine(-1.0L), Pi);  // the extended π, whose sine is a tiny negative number
  EXPECT_EQ(ArcCosine(0.0L), 1.5707963267948966193L);
  EXPECT_NEAR(ArcCosine(0.5L), Pi / 3.0L, 2 * Ulp1);
  EXPECT_NEAR(ArcCosine(-0.5L), 2.0L * Pi / 3.0L, 4 * Ulp1);
  EXPECT_NEAR(ArcCosine(std::cos(0.3L)), 0.3L, 4 * Ulp1);
  EXPECT_TRUE(std::isnan(ArcCosine(1.0L + Ulp1 * 2)));
  EXPECT_TRUE(std::isnan(ArcCosine(-2.0L)));
}

}  // namespace
