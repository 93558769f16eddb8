/*
 * Checks ReadFieldNumber with both decimal marks and an exponent in comma mode, then texts it
 * rejects: the wrong mark, two marks, empty text and an inner blank.
 */
#include "toolkit/field_values.h"

#include <gtest/gtest.h>

namespace toolkit {

namespace TRANSIT_TEST_FILE {

TEST(FieldValuesTest, NumbersAsTransitReadsThem) {
  EXPECT_EQ(ReadFieldNumber("-0,41", true), -0.41L);
  EXPECT_EQ(ReadFieldNumber("1.1", false), 1.1L);
  EXPECT_EQ(ReadFieldNumber("11e-1", true), 1.1L);
  EXPECT_EQ(ReadFieldNumber(".", false), 0.0L);  // transit's grammar: a mantissa without digits
  EXPECT_FALSE(ReadFieldNumber("-0,41", false));
  EXPECT_FALSE(ReadFieldNumber("1,5.5", true));
  EXPECT_FALSE(ReadFieldNumber("", true));
  EXPECT_FALSE(ReadFieldNumber("1 000", true));
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace toolkit
