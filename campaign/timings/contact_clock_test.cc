/*
 * Checks reading and writing of contact clock times with tables of cases. The cases cover valid
 * texts of zero to six decimals read with and without decimal commas, malformed texts refused, a
 * comma read as the point only when asked, rounding and carries through minutes, hours and
 * midnight when writing, and each read text written back unchanged.
 */
#include "campaign/timings/contact_clock.h"

#include <string>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

TEST(ContactClockTest, ReadsWholeAndDecimalSeconds) {
  struct Case {
    const char* Text;
    long double Seconds;
    int Decimals;
  };
  // Each expected value is built like the reader's result, whole seconds plus the digits over a
  // power of ten, so the exact comparisons below hold.
  const Case cases[] = {
      {"00:00:00", 0.0L, 0},
      {"22:09:38", 22 * 3600 + 9 * 60 + 38, 0},
      {"23:59:59.9", 86399.0L + 9.0L / 10.0L, 1},
      {"05:13:07.25", 5 * 3600 + 13 * 60 + 7 + 25.0L / 100.0L, 2},
      {"05:13:07.000001", 5 * 3600 + 13 * 60 + 7 + 1.0L / 1000000.0L, 6},
      {"05:13:07.0", 5 * 3600 + 13 * 60 + 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::optional<ContactClock> clock = ReadContactClock(c.Text, false);
    ASSERT_TRUE(clock.has_value());
    EXPECT_EQ(clock->Seconds, c.Seconds);
    EXPECT_EQ(clock->Decimals, c.Decimals);
    // With decimal commas, a point is still a point.
    const std::optional<ContactClock> withCommas = ReadContactClock(c.Text, true);
    ASSERT_TRUE(withCommas.has_value());
    EXPECT_EQ(withCommas->Seconds, c.Seconds);
  }
}

TEST(ContactClockTest, RefusesWhatIsNoTimeOfDay) {
  // The cases are read with decimalComma true, so "05:13:07," fails for its missing digits, not
  // for the comma. "05:13:07.1234567" fails for its seventh decimal.
  for (const char* text :
       {"", "5:13:07", "05:13:7", "24:00:00", "05:60:00", "05:13:60", "05:13:07.", "05:13:07,",
        "05:13:07.5s", "05:13:07.1234567", "05:13:07.-5", "05:13:07.+5", "05:13:07 .5",
        "05:13:07..5", "05:13:07.5,5", "05:13:07;5", "05:1x:07.5", "-5:13:07"}) {
    EXPECT_FALSE(ReadContactClock(text, true).has_value()) << text;
  }
}

TEST(ContactClockTest, ACommaIsADecimalPointOnlyWhereNumbersHaveIt) {
  // Without decimal commas the ninth character must be a point.
  EXPECT_FALSE(ReadContactClock("05:13:07,25", false).has_value());
  const std::optional<ContactClock> clock = ReadContactClock("05:13:07,25", true);
  ASSERT_TRUE(clock.has_value());
  EXPECT_EQ(clock->Seconds, 5 * 3600 + 13 * 60 + 7 + 25.0L / 100.0L);
  EXPECT_EQ(clock->Decimals, 2);
}

TEST(ContactClockTest, WritesTheDecimalsAskedFor) {
  struct Case {
    long double Seconds;
    int Decimals;
    const char* Text;
  };
  // The cases cover half away from zero at 3723.5 s, carries at 3599.96 s and 86399.96 s, whole
  // days added or taken away, and a sixth decimal.
  const Case cases[] = {
      {0.0L, 0, "00:00:00"},
      {3723.4L, 0, "01:02:03"},
      {3723.5L, 0, "01:02:04"},  // half away from zero
      {3723.46L, 1, "01:02:03.5"},
      {3723.04L, 2, "01:02:03.04"},
      {3599.96L, 1, "01:00:00.0"},   // the carry runs through the minutes and hours
      {86399.96L, 1, "00:00:00.0"},  // and past midnight into the next day
      {86400.0L + 61.0L, 0, "00:01:01"},
      {-1.0L, 0, "23:59:59"},  // the day before
      {-0.25L, 2, "23:59:59.75"},
      {7.000001L, 6, "00:00:07.000001"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ContactClockText(c.Seconds, c.Decimals), c.Text) << c.Text;
  }
}

TEST(ContactClockTest, WhatIsReadIsWrittenBack) {
  // Each text carries its own decimals to the writer, so "23:59:59.99" is written with two and is
  // not rounded to fewer.
  for (const char* text : {"00:00:00", "12:34:56.7", "23:59:59.99", "01:00:00.000001"}) {
    const std::optional<ContactClock> clock = ReadContactClock(text, false);
    ASSERT_TRUE(clock.has_value()) << text;
    EXPECT_EQ(ContactClockText(clock->Seconds, clock->Decimals), text);
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
