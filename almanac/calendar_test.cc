/*
 * Tests the calendar functions. ParseDate runs over a table of texts covering Gregorian leap days,
 * out-of-range fields and malformed layouts. One accepted date is then checked field by field, and
 * DateText and SameDay are tried on fixed dates.
 */
#include "almanac/calendar.h"

#include <gtest/gtest.h>

namespace almanac {

namespace TRANSIT_TEST_FILE {

struct DateCase {
  const char* Text;
  bool Valid;
};

// The leap days follow the Gregorian rule: 2000 is divisible by 400, while 1900 is divisible by
// 100 but not by 400.
const DateCase DateCases[] = {
    {"2016-05-09", true},   {"2000-02-29", true},  // a leap year of the Gregorian centuries
    {"1900-02-29", false},                         // a Julian leap day, not a Gregorian one
    {"2015-02-29", false},  {"2016-02-30", false},  {"2016-04-31", false}, {"2016-13-01", false},
    {"2016-00-10", false},  {"2016-05-00", false},  {"2016-5-09", false},  {"2016/05/09", false},
    {" 2016-05-09", false}, {"2016-05-09 ", false}, {"+016-05-09", false}, {"", false},
};

TEST(Calendar, ParseDate) {
  for (const DateCase& c : DateCases) {
    CivilDate date = {0, 0, 0};
    EXPECT_EQ(ParseDate(c.Text, date), c.Valid) << c.Text;
  }
  CivilDate date = {0, 0, 0};
  // A year as early as 1761 parses, since ParseDate leaves range limits to its callers.
  ASSERT_TRUE(ParseDate("1761-06-06", date));
  EXPECT_EQ(date.Year, 1761);
  EXPECT_EQ(date.Month, 6);
  EXPECT_EQ(date.Day, 6);
}

TEST(Calendar, DateTextAndSameDay) {
  EXPECT_EQ(DateText({1761, 6, 6}), "1761-06-06");
  EXPECT_EQ(DateText({2016, 11, 12}), "2016-11-12");
  EXPECT_TRUE(SameDay({2012, 6, 6}, {2012, 6, 6}));
  EXPECT_FALSE(SameDay({2012, 6, 6}, {2012, 6, 5}));
  EXPECT_FALSE(SameDay({2012, 6, 6}, {2012, 7, 6}));
  EXPECT_FALSE(SameDay({2012, 6, 6}, {2013, 6, 6}));
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace almanac
