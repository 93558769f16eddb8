#include "almanac/local_time.h"

#include <string>

#include <gtest/gtest.h>

#include "almanac/ephemeris.h"

namespace almanac {

namespace TRANSIT_TEST_FILE {

struct LocalCase {
  const char* Zone;
  CivilDate Ut;
  int UtSeconds;
  CivilDate Local;
  const char* Clock;  // hh:mm:ss.s
  const char* Abbreviation;
  const char* Offset;
};

// Worked by hand from the zones' rules: the European Union changes at 01:00
// UT on the last Sunday of March (2032-03-28) and of October (2032-10-31);
// Samoa crossed the date line after 2011-12-29 23:59:59 at UTC-10, to
// 2011-12-31 at UTC+14 (Debian's tzdata names both by their offsets);
// Kiritimati keeps +14, Newfoundland -03:30 in winter.
const LocalCase Cases[] = {
    {"Europe/Vienna", {2032, 3, 28}, 3599, {2032, 3, 28}, "01:59:59.0", "CET", "+01:00"},
    {"Europe/Vienna", {2032, 3, 28}, 3600, {2032, 3, 28}, "03:00:00.0", "CEST", "+02:00"},
    {"Europe/Vienna", {2032, 10, 31}, 3599, {2032, 10, 31}, "02:59:59.0", "CEST", "+02:00"},
    {"Europe/Vienna", {2032, 10, 31}, 3600, {2032, 10, 31}, "02:00:00.0", "CET", "+01:00"},
    {"Europe/Vienna", {2032, 11, 13}, 24088, {2032, 11, 13}, "07:41:28.0", "CET", "+01:00"},
    {"Africa/Johannesburg", {2032, 11, 13}, 24088, {2032, 11, 13}, "08:41:28.0", "SAST", "+02:00"},
    {"Pacific/Apia", {2011, 12, 30}, 35999, {2011, 12, 29}, "23:59:59.0", "-10", "-10:00"},
    {"Pacific/Apia", {2011, 12, 30}, 36000, {2011, 12, 31}, "00:00:00.0", "+14", "+14:00"},
    {"Pacific/Kiritimati", {2032, 11, 13}, 24088, {2032, 11, 13}, "20:41:28.0", "+14", "+14:00"},
    {"America/St_Johns", {2032, 11, 13}, 24088, {2032, 11, 13}, "03:11:28.0", "NST", "-03:30"},
    {"UTC", {2032, 11, 13}, 24088, {2032, 11, 13}, "06:41:28.0", "UTC", "+00:00"},
};

std::string ClockOf(int tenths) {
  char text[48];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%d", tenths / 36000, tenths / 600 % 60,
                tenths / 10 % 60, tenths % 10);
  return text;
}

TEST(LocalTime, SummerTimeAndTheDateLine) {
  for (const LocalCase& c : Cases) {
    std::string why;
    ASSERT_TRUE(CheckTimeZone(c.Zone, why)) << c.Zone << ": " << why;
    const LocalTime got = LocalTimeOf(c.Zone, UtMjdOf(c.Ut, c.UtSeconds));
    const std::string where = std::string(c.Zone) + " " + DateText(c.Ut);
    EXPECT_EQ(DateText(got.Date), DateText(c.Local)) << where;
    EXPECT_EQ(ClockOf(got.Tenths), c.Clock) << where;
    EXPECT_EQ(got.Abbreviation, c.Abbreviation) << where;
    EXPECT_EQ(OffsetText(got.OffsetSeconds), c.Offset) << where;
  }
}

// The tenth of a second is that of the UT: 23:59:59.96 UT is the next day's
// 00:00:00.0 UT, and 01:00:00.0 local in Vienna in winter.
TEST(LocalTime, TheTenthIsRoundedAsTheUt) {
  const LocalTime got = LocalTimeOf("Europe/Vienna", UtMjdOf({2032, 11, 13}, 86399.96));
  EXPECT_EQ(DateText(got.Date), "2032-11-14");
  EXPECT_EQ(ClockOf(got.Tenths), "01:00:00.0");
}

TEST(LocalTime, NamesThatAreNoZone) {
  struct Refused {
    const char* Name;
    const char* Why;
  };
  const Refused cases[] = {
      {"", "not the name of a time zone (such as Europe/Vienna)"},
      {"../../etc/passwd", "not the name of a time zone (such as Europe/Vienna)"},
      {"/etc/localtime", "not the name of a time zone (such as Europe/Vienna)"},
      {"Europe/Vienna ", "not the name of a time zone (such as Europe/Vienna)"},
      {"Europe/Vienn", "no such time zone in /usr/share/zoneinfo"},
      {"Europe", "no such time zone in /usr/share/zoneinfo"},
      {"zone.tab", "not the name of a time zone (such as Europe/Vienna)"},
  };
  for (const Refused& c : cases) {
    std::string why;
    EXPECT_FALSE(CheckTimeZone(c.Name, why)) << c.Name;
    EXPECT_EQ(why, c.Why) << c.Name;
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace almanac
