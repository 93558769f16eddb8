#include "toolkit/shown_text.h"

#include <string>

#include <gtest/gtest.h>

namespace toolkit {

namespace TRANSIT_TEST_FILE {

const std::string Sixty(60, 'a');

TEST(ShownTextTest, EightBitText) {
  const std::pair<std::string, std::string> cases[] = {
      {"4.5", "4.5"},
      {std::string("a\0b\n\x1B[2J", 8), "a\\x00b\\x0A\\x1B[2J"},
      {"\x7F\xE4\xFF", "\\x7F\\xE4\\xFF"},
      {Sixty, Sixty},
      {Sixty + "b", Sixty + "..."},
      {std::string(59, 'a') + "\n" + "b", std::string(59, 'a') + "\\x0A..."},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(ShownExcerpt(text), shown) << text;
}

TEST(ShownTextTest, Utf8Text) {
  const std::string euro = "\xE2\x82\xAC";  // 3 bytes
  const std::pair<std::string, std::string> cases[] = {
      {"Z\xC3\xBCrich", "Z\xC3\xBCrich"},                         // letters as they are
      {"a\r\nb", "a\\x0D\\x0Ab"},                                 // a line end
      {std::string("\0\x1B]0;x\x07", 7), "\\x00\\x1B]0;x\\x07"},  // NUL, an OSC sequence
      {"\x7F\xC2\x85\xC2\x9B"
       "1m",
       "\\x7F\\xC2\\x85\\xC2\\x9B1m"},      // DEL, NEL, CSI
      {"\xC2\xA0", "\xC2\xA0"},             // U+00A0 is no control
      {"\xE4\xF6", "\\xE4\\xF6"},           // Latin-1
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {Sixty, Sixty},
      {Sixty + "b", Sixty + "..."},
      // Cut at a character's end: 58 bytes and a 3-byte character make 61.
      {std::string(58, 'a') + euro, std::string(58, 'a') + "..."},
      {std::string(57, 'a') + euro + "b", std::string(57, 'a') + euro + "..."},
      {std::string(10'000'000, 'x'), std::string(60, 'x') + "..."},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(ShownUtf8Excerpt(text), shown);
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace toolkit
