/*
 * Checks both ways of right-aligning: PadLeft at run time for the empty, exact and overlong cases,
 * and AlignedPrompt at compile time.
 */
#include "transit/text_layout.h"

#include <gtest/gtest.h>

namespace transit {

namespace TRANSIT_TEST_FILE {

TEST(PadLeftTest, BlanksInFrontUpToTheWidth) {
  EXPECT_EQ(PadLeft("Results:", 10), "  Results:");
  EXPECT_EQ(PadLeft("", 3), "   ");
  EXPECT_EQ(PadLeft("longer than", 5), "longer than");  // never cut
  EXPECT_EQ(PadLeft("exact", 5), "exact");
}

TEST(PromptTest, EveryPromptEndsAtColumn49) {
  // "x1: " has 4 characters, so 49 - 4 = 45 blanks go in front.
  constexpr PromptLine x1 = AlignedPrompt("x1: ");
  EXPECT_EQ(PromptText(x1), std::string(45, ' ') + "x1: ");
  // This label is exactly 49 characters, so it fits with no blanks.
  constexpr PromptLine full = AlignedPrompt("Sideral time in Greenwich at 0.00 UT (hh:mm:ss): ");
  EXPECT_EQ(PromptText(full), "Sideral time in Greenwich at 0.00 UT (hh:mm:ss): ");
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace transit
