/*
 * Checks XmlEscaped against a table of inputs, each named for the class of code point or malformed
 * byte it covers, and reports a failing case by that name.
 */
#include "campaign/common/xml_text.h"

#include <string>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

// U+FFFD in UTF-8, the replacement expected for each rejected character or byte.
const std::string Fffd = "\xEF\xBF\xBD";

// Every class of code point and of malformed byte, at the edges of the
// ranges XML 1.0 allows (its production Char), with the UTF-8 worked by hand.
TEST(XmlTextTest, EveryCodePointClass) {
  struct Case {
    const char* Name;
    std::string Text;
    std::string Expected;
  };
  // Malformed input expects one replacement per byte: the surrogate gives three, the value beyond
  // U+10FFFF four, the overlong '/' two, and the character cut short after two bytes two. So each
  // such sequence must be rejected byte by byte, never skipped whole; a valid character just
  // outside a range, such as U+FFFE, is one replacement.
  const Case cases[] = {
      {"ASCII", "Cape Town 1", "Cape Town 1"},
      {"the five markup characters", "Smith & \"Sons\" <'Cape'>",
       "Smith &amp; &quot;Sons&quot; &lt;&apos;Cape&apos;&gt;"},
      {"tab, LF, CR", "a\tb\nc\rd", "a\tb\nc\rd"},
      {"NUL", std::string("a\0b", 3), "a" + Fffd + "b"},
      {"the other C0 controls", "\x01\x08\x0B\x0C\x0E\x1F",
       Fffd + Fffd + Fffd + Fffd + Fffd + Fffd},
      {"DEL and the C1 controls, allowed", "\x7F\xC2\x80\xC2\x9F", "\x7F\xC2\x80\xC2\x9F"},
      {"two-byte letters", "Z\xC3\xBCrich", "Z\xC3\xBCrich"},
      {"U+D7FF, the last before the surrogates", "\xED\x9F\xBF", "\xED\x9F\xBF"},
      {"a surrogate, U+D800, one replacement a byte", "\xED\xA0\x80", Fffd + Fffd + Fffd},
      {"U+E000, the first private use", "\xEE\x80\x80", "\xEE\x80\x80"},
      {"U+FDD0, a noncharacter XML allows", "\xEF\xB7\x90", "\xEF\xB7\x90"},
      {"U+FFFD itself", Fffd, Fffd},
      {"U+FFFE", "a\xEF\xBF\xBE", "a" + Fffd},
      {"U+FFFF",
       "\xEF\xBF\xBF"
       "b",
       Fffd + "b"},
      {"U+10000, the first beyond the BMP", "\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},
      {"U+1FFFE, allowed", "\xF0\x9F\xBF\xBE", "\xF0\x9F\xBF\xBE"},
      {"U+10FFFF, the last", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", Fffd + Fffd + Fffd + Fffd},
      {"an overlong '/'", "\xC0\xAF", Fffd + Fffd},
      {"a lone continuation byte",
       "a\x80"
       "b",
       "a" + Fffd + "b"},
      {"a character cut short at the end", "a\xE2\x82", "a" + Fffd + Fffd},
      {"Latin-1, not UTF-8", "\xE4\xF6", Fffd + Fffd},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE adds the case's name to any failure message, since every case runs through the
    // same assertion.
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(XmlEscaped(c.Text), c.Expected);
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
