#include "toolkit/clock_time.h"

#include <gtest/gtest.h>

namespace {

// h + (m + s / 60) / 60, the order the reader uses.
long double Hours(long double h, long double m, long double s) {
  return h + (m + s / 60.0L) / 60.0L;
}

struct Case {
  const char* Text;
  bool WellFormed;
  long double Hours;
};

const Case Cases[] = {
    {"14:00:00", true, 14.0L},
    {"15:08:57", true, Hours(15, 8, 57)},
    {"99:99:99", true, Hours(99, 99, 99)},  // no field has a range
    {" 9:05:00", true, Hours(9, 5, 0)},
    {"xA:00:00", true, 10.0L},  // hexadecimal after x, X, $, 0x
    {"$F:00:00", true, 15.0L},
    {"00:0x:0X", true, 0.0L},  // a prefix without digits
    {"1x:00:00", true, 1.0L},  // digits up to the first other character
    {"ab:00:00", true, 0.0L},
    {"-1:30:00", true, Hours(-1, 30, 0)},
    {"+2:-5:  ", true, Hours(2, -5, 0)},
    {"14:5:00", false, 0.0L},  // 7 characters
    {"14-05-00", false, 0.0L},
    {"14.5", false, 0.0L},
    {"14:00:00 ", false, 0.0L},
    {"", false, 0.0L},
};

TEST(ParseClockTimeTest, Table) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Text);
    const ParsedClockTime parsed = ParseClockTime(c.Text);
    EXPECT_EQ(parsed.WellFormed, c.WellFormed);
    if (c.WellFormed) {
      EXPECT_EQ(parsed.Hours, c.Hours);
    }
  }
}

}  // namespace
