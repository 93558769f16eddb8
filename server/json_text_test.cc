/*
 * Checks the JSON reader against tables of bodies and the members or errors each should give.
 * Checks the writers against the exact text of written strings and numbers.
 */
#include "server/json_text.h"

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace server {

// Members are equal when all their parts are (for the tables below).
bool operator==(const JsonMember& a, const JsonMember& b) {
  // Defined in namespace server so that EXPECT_EQ on vectors of members finds it by
  // argument-dependent lookup.
  return a.Name == b.Name && a.Text == b.Text && a.Number == b.Number;
}

namespace TRANSIT_TEST_FILE {

struct GoodBody {
  std::string Text;
  std::vector<JsonMember> Members;
};

TEST(JsonText, ReadsFlatObjects) {
  // Numbers keep their text as written. Escapes are decoded into UTF-8 bytes, and the surrogate
  // pair into four bytes.
  const std::vector<GoodBody> cases = {
      {"{}", {}},
      {" \t\r\n{ } \n", {}},
      {R"({"observer": "Anna", "latitude": 52.1})",
       {{"observer", "Anna", false}, {"latitude", "52.1", true}}},
      {R"({"x":-0.5e-3,"y":0,"z":1E+2})",
       {{"x", "-0.5e-3", true}, {"y", "0", true}, {"z", "1E+2", true}}},
      // Escapes, a pair of surrogates, and UTF-8 as it is.
      {R"({"a": "\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00", "b": "é"})",
       {{"a", "\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80", false}, {"b", "\xC3\xA9", false}}},
  };
  for (const GoodBody& good : cases) {
    std::vector<JsonMember> members;
    JsonError error;
    // The error's What is printed only to explain a failure.
    EXPECT_TRUE(ReadFlatObject(good.Text, members, error)) << good.Text << ": " << error.What;
    EXPECT_EQ(members, good.Members) << good.Text;
  }
}

struct BadBody {
  std::string Text;
  std::string What;
  std::string Member;
};

TEST(JsonText, RefusesAllElseNamingTheMember) {
  // Each case gives the exact What and Member expected. Faults in the object's structure name no
  // member; faults in a value name its member.
  const std::vector<BadBody> cases = {
      {"", "the body is not a JSON object", ""},
      {"[]", "the body is not a JSON object", ""},
      {"{", "the body is not a JSON object", ""},
      {R"({"a": 1,})", "the body is not a JSON object", ""},
      {R"({"a" 1})", "the body is not a JSON object", ""},
      {R"({a: 1})", "the body is not a JSON object", ""},
      {R"({"a": 1} {})", "the body holds more than one JSON object", ""},
      {R"({"a": 1, "a": 2})", "the member is given twice", "a"},
      {R"({"a": true})", "is not a string or a number", "a"},
      {R"({"a": null})", "is not a string or a number", "a"},
      {R"({"a": {"b": 1}})", "is not a string or a number", "a"},
      {R"({"a": [1]})", "is not a string or a number", "a"},
      {R"({"a": 01})", "the body is not a JSON object", ""},  // 0 then a stray 1
      {R"({"a": 1.})", "is not a string or a number", "a"},
      {R"({"a": .5})", "is not a string or a number", "a"},
      {R"({"a": +1})", "is not a string or a number", "a"},
      {R"({"a": 1e})", "is not a string or a number", "a"},
      {R"({"a": "\x"})", "is not a JSON string", "a"},
      {R"({"a": "\u12"})", "is not a JSON string", "a"},
      {R"({"a": "\u0000"})", "is not a JSON string", "a"},
      {R"({"a": "\ud83d"})", "is not a JSON string", "a"},     // a lone high surrogate
      {R"({"a": "\ude00x"})", "is not a JSON string", "a"},    // a lone low one
      {"{\"a\": \"\t\"}", "is not a JSON string", "a"},        // a control unescaped
      {"{\"a\": \"\xFF\"}", "is not a JSON string", "a"},      // not UTF-8
      {"{\"a\": \"\xC0\xAF\"}", "is not a JSON string", "a"},  // an overlong form
      {R"({"a": "open})", "is not a JSON string", "a"},
  };
  for (const BadBody& bad : cases) {
    std::vector<JsonMember> members;
    // A fresh error for each case, so a What left by an earlier case cannot pass.
    JsonError error;
    EXPECT_FALSE(ReadFlatObject(bad.Text, members, error)) << bad.Text;
    EXPECT_EQ(error.What, bad.What) << bad.Text;
    EXPECT_EQ(error.Member, bad.Member) << bad.Text;
  }
}

TEST(JsonText, WritesStringsThatNoPageReadsAsMarkup) {
  EXPECT_EQ(JsonString("Anna"), "\"Anna\"");
  EXPECT_EQ(JsonString("\"\\\n\x01"), "\"\\\"\\\\\\u000a\\u0001\"");
  EXPECT_EQ(JsonString("<script>&"), "\"\\u003cscript\\u003e\\u0026\"");
  // The literal is split so that 'b', a hex digit, is not read as part of the \xFF escape.
  EXPECT_EQ(JsonString("a\xFF"
                       "b"),
            "\"a\xEF\xBF\xBD"
            "b\"");  // U+FFFD
  // Well-formed UTF-8 is copied as it is.
  EXPECT_EQ(JsonString("\xC3\xA9"), "\"\xC3\xA9\"");
}

TEST(JsonText, WritesNumbersThatReadBackTheSame) {
  EXPECT_EQ(JsonNumber(std::nullopt), "null");
  EXPECT_EQ(JsonNumber(std::numeric_limits<long double>::infinity()), "null");
  // A whole value prints with no decimal point or trailing zeros.
  EXPECT_EQ(JsonNumber(23474.0L), "23474");
  const long double value = 8.78700065839714672313L;
  // Compared after reading back with strtold rather than as text, since the round trip is what the
  // 21 digits are for.
  EXPECT_EQ(std::strtold(JsonNumber(value).c_str(), nullptr), value);
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace server
