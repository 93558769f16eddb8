/*
 * Checks one word through ToOemText, then every byte value through ToOemChar against its own copy
 * of the pair table.
 */
#include "toolkit/oem_text.h"

#include <gtest/gtest.h>

namespace toolkit {

namespace TRANSIT_TEST_FILE {

TEST(OemTextTest, GermanWordInTheConsoleCodePage) {
  EXPECT_EQ(ToOemText("Gr\366\337e"), std::string("\x47\x72\x94\xe1\x65"));  // Größe
}

TEST(OemTextTest, OnlyTheSevenGermanLettersChange) {
  const std::pair<int, int> changed[] = {{196, 142}, {214, 153}, {220, 154}, {223, 225},
                                         {228, 132}, {246, 148}, {252, 129}};
  // All 256 codes: each pair's Latin-1 code must map to its partner and every other code to
  // itself.
  for (int code = 0; code < 256; ++code) {
    int expected = code;
    for (auto [latin1, oem] : changed) {
      if (latin1 == code) expected = oem;
    }
    EXPECT_EQ(static_cast<unsigned char>(ToOemChar(static_cast<char>(code))), expected) << code;
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace toolkit
