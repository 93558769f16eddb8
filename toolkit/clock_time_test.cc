#include "toolkit/clock_time.h"

#include <utility>

#include <gtest/gtest.h>

namespace toolkit {

namespace TRANSIT_TEST_FILE {

struct Case {
  const char* Text;
  bool WellFormed;
  long double Hours;
};

// The hours of h + (m + s / 60) / 60, each step rounded to the extended
// reals, were worked out in exact rational arithmetic and are written here
// as hexadecimal literals.
const Case Cases[] = {
    {"14:00:00", true, 14.0L},
    {"15:08:57", true, 0xF262FC962FC962FDp-60L},  // 15.14916...
    {"99:99:99", true, 0xC95AE147AE147AE1p-57L},  // no field has a range: 100.6775
    {" 9:05:00", true, 0x9155555555555555p-60L},  // 9.08333...
    {"xA:00:00", true, 10.0L},                    // hexadecimal after x, X, $, 0x
    {"$F:00:00", true, 15.0L},
    {"00:0x:0X", true, 0.0L},  // a prefix without digits
    {"1x:00:00", true, 1.0L},  // digits up to the first other character
    {"ab:00:00", true, 0.0L},
    {"-1:30:00", true, -0.5L},
    {"+2:-5:  ", true, 0xF555555555555555p-63L},  // 1.91666...
    {"14:5:00", false, 0.0L},                     // 7 characters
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

// The strict reading: two decimal digits a field, one day.  Each accepted
// text is also what TimeOfDayText writes for its seconds.
TEST(TimeOfDayTest, StrictReadingAndText) {
  const std::pair<const char*, int> cases[] = {
      {"00:00:00", 0},
      {"23:59:59", 86399},
      {"05:07:09", 18429},
      {"15:00:00", 54000},
      {"24:00:00", -1},
      {"25:00:00", -1},
      {"12:60:00", -1},
      {"12:00:60", -1},
      {"5:00:00", -1},
      {"05:00", -1},
      {"05-00-00", -1},
      {"05:00:00 ", -1},
      {"", -1},
      // ParseClockTime reads these; the strict reading does not.
      {" 5:00:00", -1},
      {"0x:00:00", -1},
      {"12:00:0x", -1},
      {"+1:00:00", -1},
      {"-1:00:00", -1},
  };
  for (const auto& [text, seconds] : cases) {
    const std::optional<int> value = ReadTimeOfDay(text);
    EXPECT_EQ(value.value_or(-1), seconds) << text;
    if (value) {
      EXPECT_EQ(TimeOfDayText(*value), text);
    }
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace toolkit
