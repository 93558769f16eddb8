#include "geometry/vectors.h"

#include <cmath>

#include <gtest/gtest.h>

#include "geometry/real_constants.h"

namespace geometry {

namespace TRANSIT_TEST_FILE {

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
  // X = cos Lon · (cos Lat · R), in that order.  The expected values are
  // the products rounded to the extended format step by step in exact
  // rational arithmetic from the correctly rounded sines and cosines (mpmath
  // and Python's fractions, run once).  For this point the other order,
  // (cos Lon · cos Lat) · R, rounds X and Y differently.
  ExpectVector(SphericalToVector({.R = 6.61L, .Lon = 0.1L, .Lat = 0.5L}), 6.61L,
               0xb8b2eb762a27a1c8p-61L,   // 5.771840792456021971418
               0x9440ee14c4304d4ep-64L,   // 0.5791157532405019806683
               0xcad0f129a8392a1dp-62L);  // 3.169002810173781831864
}

TEST(SphericalToVectorTest, AnglesBeyondTwoToThe63HaveNoSineOrCosine) {
  const long double huge = std::ldexp(1.0L, 63);
  ExpectVector(SphericalToVector({.R = 2.0L, .Lon = huge, .Lat = -huge}), 2.0L, 0.0L, 0.0L, 0.0L);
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

}  // namespace TRANSIT_TEST_FILE

}  // namespace geometry
