/*
 * Checks the setup readers against conversions worked by hand, and checks the exact messages
 * produced for malformed answers.
 */
#include "campaign/positions/setup_values.h"

#include <gtest/gtest.h>

#include "geometry/real_constants.h"

namespace campaign {

namespace TRANSIT_TEST_FILE {

TEST(SetupValuesTest, ConvertsAsTransitDoes) {
  SetupAnswers answers;
  std::string error;
  // The input combines a byte order mark, a CR LF end, a decimal comma with blanks around it, and
  // extra lines beyond the sixth, which must be ignored.
  ASSERT_TRUE(
      SplitSetupAnswers("\xEF\xBB\xBF"
                        "46.59\r\n 17,48 \n15.84\n15:08:57\n1.0097\n0.45269\n1.0\nlater lines\n",
                        answers, error));
  // Splitting keeps the blanks; only ReadSetupValues trims them.
  EXPECT_EQ(answers[1], " 17,48 ");
  InstantSetup v;
  ASSERT_TRUE(ReadSetupValues(answers, 1, v, error)) << error;
  EXPECT_EQ(v.SunRa, 46.59L * geometry::Deg);
  EXPECT_EQ(v.SunDec, 17.48L * geometry::Deg);
  EXPECT_EQ(v.SunRadius, 15.84L / 60.0L * geometry::Deg);
  // 15:08:57 is 15.149167 h; at 15 degrees an hour that is 227.2375 degrees.
  EXPECT_EQ(v.Sidereal0, (15.0L + (8.0L + 57.0L / 60.0L) / 60.0L) * 15.0L * geometry::Deg);
  EXPECT_EQ(v.SunDistance, 1.0097L);
  EXPECT_EQ(v.PlanetDistance, 0.45269L);
}

TEST(SetupValuesTest, RejectsWhatIsWrong) {
  const std::pair<SetupAnswers, const char*> cases[] = {
      {{"46.59", "17.48", "15.84", "15:08:57", "1.0097", "0.45x"},
       "6: distance ratio: \"0.45x\" is not a number"},
      {{"", "17.48", "15.84", "15:08:57", "1.0097", "0.45"},
       "1: right ascension of the Sun: \"\" is not a number"},
      {{"46.59", "17.48", "15.84", "15.08.57", "1.0097", "0.45"},
       "4: sidereal time at 0 h UT: \"15.08.57\" is not a time of day hh:mm:ss"},
  };
  for (const auto& [answers, message] : cases) {
    InstantSetup v;
    std::string error;
    // firstLine 1 makes the message's line number equal to the answer's position, counting from 1.
    EXPECT_FALSE(ReadSetupValues(answers, 1, v, error));
    EXPECT_EQ(error, message);
  }
  SetupAnswers answers;
  std::string error;
  // The fifth line ends with a line end, so the sixth pass finds empty text and reports the 5
  // lines taken.
  EXPECT_FALSE(SplitSetupAnswers("1\n2\n3\n4\n5\n", answers, error));
  EXPECT_EQ(error, "5 lines where the setup needs 6");
  EXPECT_TRUE(SplitSetupAnswers("1\n2\n3\n4\n5\n6", answers, error));  // no last line end
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
