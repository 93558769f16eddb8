/*
 * Tests ReadTimeOfDay on accepted and rejected times, with -1 standing for no value, and
 * ReadFieldNumber with and without a decimal comma.
 */
#include "campaign/field_values.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldValuesTest, TimeOfDay) {
  const std::pair<const char*, int> cases[] = {
      {"00:00:00", 0},
      {"23:59:59", 86399},
      {"05:07:09", 18429},
      {"24:00:00", -1},
      {"12:60:00", -1},
      {"12:00:60", -1},
      {"5:00:00", -1},
      {"05:00", -1},
      {"05-00-00", -1},
      // transit itself reads these; a campaign's times are strict.
      {" 5:00:00", -1},
      {"0x:00:00", -1},
      {"+1:00:00", -1},
  };
  for (const auto& [text, seconds] : cases) {
    const std::optional<int> value = ReadTimeOfDay(text);
    EXPECT_EQ(value.value_or(-1), seconds) << text;
    if (value) {
      // An accepted text must come back unchanged, which holds because the reader takes exactly
      // two digits per field.
      EXPECT_EQ(TimeText(*value), text);
    }
  }
}

TEST(FieldValuesTest, NumbersAsTransitReadsThem) {
  EXPECT_EQ(ReadFieldNumber("-0,41", true), -0.41L);
  EXPECT_EQ(ReadFieldNumber("1.1", false), 1.1L);
  EXPECT_EQ(ReadFieldNumber("11e-1", true), 1.1L);
  EXPECT_EQ(ReadFieldNumber(".", false), 0.0L);  // transit's grammar: a mantissa without digits
  // Without decimalComma the comma is not a decimal point, so "-0,41" is not a number.
  EXPECT_FALSE(ReadFieldNumber("-0,41", false));
  EXPECT_FALSE(ReadFieldNumber("1,5.5", true));
  EXPECT_FALSE(ReadFieldNumber("", true));
  EXPECT_FALSE(ReadFieldNumber("1 000", true));
}

}  // namespace
