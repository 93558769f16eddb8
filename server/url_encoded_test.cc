#include "server/url_encoded.h"

#include <gtest/gtest.h>

namespace server {
namespace TRANSIT_TEST_FILE {

// Hand-worked: each case's text and the bytes its decoding must give.
TEST(UrlEncoded, DecodesPercentsAndPlusesAndKeepsBrokenPercents) {
  const struct {
    std::string_view Text;
    std::string Decoded;
  } cases[] = {
      {"Leiden+1", "Leiden 1"},
      {"05%3A40%3A01.5", "05:40:01.5"},
      {"%c3%a9t%C3%A9", "\xC3\xA9t\xC3\xA9"},  // hex digits of either case
      {"%2B+%25", "+ %"},                      // a decoded '+' or '%' is not decoded again
      {"%00", std::string(1, '\0')},
      {"100%", "100%"},  // no digits after the '%'
      {"%4", "%4"},      // one digit only
      {"%zz%4g", "%zz%4g"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUrlEncoded(c.Text), c.Decoded) << c.Text;
}

TEST(UrlEncoded, SplitsPairsInOrderAndSkipsThoseWithoutAName) {
  std::vector<HttpField> params{{"before", "1"}};
  AppendUrlEncoded("observer=Anna+K&time=05%3A40&&=orphan&flag&x=a=b&observer=", params);
  const std::vector<std::pair<std::string, std::string>> expected{
      {"before", "1"}, {"observer", "Anna K"}, {"time", "05:40"},
      {"flag", ""},    {"x", "a=b"},           {"observer", ""}};
  ASSERT_EQ(params.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(params[i].Name, expected[i].first) << i;
    EXPECT_EQ(params[i].Value, expected[i].second) << i;
  }
  std::vector<HttpField> none;
  AppendUrlEncoded("", none);
  AppendUrlEncoded("&&&", none);
  EXPECT_TRUE(none.empty());
}

}  // namespace TRANSIT_TEST_FILE
}  // namespace server
