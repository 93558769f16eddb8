#include "almanac/site_height.h"

#include <string>

#include <gtest/gtest.h>

namespace almanac {

namespace TRANSIT_TEST_FILE {

// The limits worked by hand from their constants: -1000 and 100000 are
// heights, a step beyond either is not; numbers as transit reads them.
TEST(SiteHeight, NumbersWithinTheLimits) {
  struct Case {
    const char* Text;
    bool DecimalComma;
    bool Accepted;
    double Metres;
  };
  const Case cases[] = {
      {"55", false, true, 55.0},         {"4205.5", false, true, 4205.5},
      {"4205,5", true, true, 4205.5},    {"-1000", false, true, -1000.0},
      {"1e5", false, true, 100000.0},    {"-1000.001", false, false, 0.0},
      {"100000.001", false, false, 0.0}, {"4205,5", false, false, 0.0},
      {"55 m", false, false, 0.0},       {"", false, false, 0.0},
      {"nan", false, false, 0.0},
  };
  for (const Case& c : cases) {
    double metres = -1.0;
    std::string why;
    EXPECT_EQ(ReadHeightMetres(c.Text, c.DecimalComma, metres, why), c.Accepted) << c.Text;
    if (c.Accepted) {
      EXPECT_EQ(metres, c.Metres) << c.Text;
    } else {
      EXPECT_FALSE(why.empty()) << c.Text;
    }
  }
  double metres = 0.0;
  std::string why;
  ReadHeightMetres("2e5", false, metres, why);
  EXPECT_EQ(why, "a height outside -1000 to 100000 metres");
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace almanac
