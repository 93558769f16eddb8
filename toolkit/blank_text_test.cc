#include "toolkit/blank_text.h"

#include <gtest/gtest.h>

namespace toolkit {

TEST(BlankText, TrimsSpacesAndTabsOnlyAtTheEnds) {
  EXPECT_EQ(TrimBlanks(" \t a b\t "), "a b");
  EXPECT_EQ(TrimBlanks(" \t "), "");
  EXPECT_EQ(TrimBlanks(""), "");
  EXPECT_EQ(TrimBlanks("\na\r"), "\na\r");  // line ends are not blanks
}

}  // namespace toolkit
