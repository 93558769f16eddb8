#include "reduction/fixed_format.h"

#include <gtest/gtest.h>

namespace reduction {

namespace TRANSIT_TEST_FILE {

struct Case {
  long double Value;
  std::size_t Width;
  std::size_t Decimals;
  const char* Text;
};

const Case Cases[] = {
    {48.70881131031632966L, 5, 1, " 48.7"},
    {7.05351834294084768L, 5, 2, " 7.05"},
    {23744.6484374699497L, 5, 0, "23745"},
    {0.25L, 4, 1, " 0.3"},  // an exact half: away from zero
    {-0.25L, 4, 1, "-0.3"},
    {2.5L, 1, 0, "3"},
    {-2.5L, 1, 0, "-3"},
    // Stored a little below the half, but the first rounding to 17 decimals
    // reaches it, and the second goes away from zero.
    {0.35L, 4, 1, " 0.4"},
    {8.65L, 4, 1, " 8.7"},
    {0.3499999999999999L, 4, 1, " 0.3"},  // far enough below to stay
    {9.96L, 4, 1, "10.0"},
    {9.99999999999999999999L, 4, 1, "10.0"},  // the first rounding carries to 10
    {-0.3L, 1, 0, "-0"},                      // a '-' even when every digit is zero
    {-0.0L, 4, 1, "-0.0"},
    {0.0L, 5, 2, " 0.00"},
    {-1e-4000L, 4, 1, "-0.0"},
    {0.04L, 1, 1, "0.0"},              // a digit before the point
    {412529.612494L, 5, 0, "412530"},  // wider than the field: written in full
    {1234.5678L, 5, 2, "1234.57"},     // 18 significant digits from 10 up
    // Ties at the 18th significant digit go to even, before the second rounding.
    {1e17L + 0.5L, 5, 0, "100000000000000000"},
    {1e17L + 1.5L, 5, 0, "100000000000000002"},
    {1e17L + 0.5L, 5, 1, "100000000000000000.0"},
    {1e30L, 1, 0, "1000000000000000000000000000000"},  // zeros past the 18th digit
};

TEST(FormatFixedTest, Table) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(FormatFixed(c.Value, c.Width, c.Decimals), c.Text);
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace reduction
