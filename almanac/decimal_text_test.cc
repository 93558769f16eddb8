#include "almanac/decimal_text.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace almanac {

namespace TRANSIT_TEST_FILE {

// Expected texts by hand: printf's rounding of the double, the sign of a
// zero dropped, every digit of a long number kept.
TEST(DecimalText, FiniteValuesAndNoTextForTheRest) {
  constexpr double Inf = std::numeric_limits<double>::infinity();
  struct Case {
    double Value;
    int Decimals;
    std::string Text;
    bool Finite;
  };
  const Case cases[] = {
      {15.83968, 2, "15.84", true},
      {-0.1342232, 7, "-0.1342232", true},
      {-0.04, 1, "0.0", true},  // rounds to zero: no sign
      {-0.0, 0, "0", true},
      {1e30, 9, "1000000000000000019884624838656.000000000", true},  // beyond 64 characters
      {std::nan(""), 9, "", false},
      {-std::nan(""), 1, "", false},
      {Inf, 7, "", false},
      {-Inf, 0, "", false},
  };
  for (const Case& c : cases) {
    bool finite = true;
    EXPECT_EQ(FixedText(c.Value, c.Decimals, finite), c.Text) << c.Value;
    EXPECT_EQ(finite, c.Finite) << c.Value;
  }
}

TEST(DecimalText, OneFlagServesAWholeOutput) {
  bool finite = true;
  FixedText(std::nan(""), 1, finite);
  EXPECT_EQ(FixedText(1.25, 1, finite), "1.2");  // to nearest even: 1.25 is exact
  EXPECT_FALSE(finite);                          // a finite value after it does not clear it
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace almanac
