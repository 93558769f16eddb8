/*
 * Tests the request helpers and the exchange's header and parameter look-ups. Each test builds a
 * request with WithHeaders, sets only what the case needs, and checks each helper against a table
 * of inputs and expected outputs. The tables cover blank and absent values, case and order of
 * names, the trusted-proxy rule of the client's address, and the bounds of a path id.
 */
#include "server/request_helpers.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/secret_token.h"

namespace server {
namespace TRANSIT_TEST_FILE {

HttpRequest WithHeaders(std::vector<HttpField> headers, std::string remote = "10.0.0.9") {
  return {.Method = "POST",
          .RemoteAddress = std::move(remote),
          .Headers = std::move(headers),
          .Params = {},
          .Matches = {},
          .Body = {}};
}

// A header's name matches in any case, and of two the first counts, as
// the transport keeps them.
TEST(HttpExchange, FindsTheFirstHeaderOfANameInAnyCase) {
  const HttpRequest request =
      WithHeaders({{"x-forwarded-FOR", "1.1.1.1"}, {"X-Forwarded-For", "2.2.2.2"}});
  EXPECT_EQ(HeaderValue(request, "X-Forwarded-For"), "1.1.1.1");
  EXPECT_TRUE(HasHeader(request, "x-forwarded-for"));
  // "X-Forwarded" is only a prefix of a header that is present, so the name has to match whole.
  EXPECT_FALSE(HasHeader(request, "X-Forwarded"));
  // An absent header reads as "" rather than failing.
  EXPECT_EQ(HeaderValue(request, "Origin"), "");
}

// A parameter's name matches exactly.
TEST(HttpExchange, FindsTheFirstParameterOfTheExactName) {
  HttpRequest request = WithHeaders({});
  // "Time" differs from "time" only in case and is skipped; of the two exact "time" fields the
  // first one wins.
  request.Params = {{"Time", "1"}, {"time", "05:40:01"}, {"time", "06:00:00"}};
  EXPECT_EQ(ParamValue(request, "time"), "05:40:01");
  EXPECT_FALSE(HasParam(request, "TIME"));
  EXPECT_EQ(ParamValue(request, "date"), "");
}

TEST(RequestHelpers, ClientAddressTrustsOnlyTheProxysOwnAddition) {
  // The trusted proxy: the forwarded header counts only in the cases whose peer is this address.
  const std::string proxy = "127.0.0.1";
  struct Case {
    std::string Remote;
    std::vector<HttpField> Headers;
    std::string Trusted;
    std::string Expected;
  };
  const std::vector<Case> cases = {
      // No proxy trusted: the peer, whatever it forwards.
      {"10.0.0.9", {{"X-Forwarded-For", "6.6.6.6"}}, "", "10.0.0.9"},
      // Another peer than the proxy: its header is its own word.
      {"10.0.0.9", {{"X-Forwarded-For", "6.6.6.6"}}, proxy, "10.0.0.9"},
      // The proxy without the header.
      {proxy, {}, proxy, proxy},
      // The proxy's addition is the last: what came before, the client wrote.
      {proxy, {{"X-Forwarded-For", "6.6.6.6, 203.0.113.7"}}, proxy, "203.0.113.7"},
      {proxy, {{"X-Forwarded-For", " 203.0.113.7 "}}, proxy, "203.0.113.7"},
      // A blank last address counts the proxy itself.
      {proxy, {{"X-Forwarded-For", "6.6.6.6, "}}, proxy, proxy},
  };
  // Each case makes its own request from its peer and headers, and a failure names the peer and
  // the trusted value.
  for (const Case& c : cases) {
    EXPECT_EQ(ClientAddress(WithHeaders(c.Headers, c.Remote), c.Trusted), c.Expected)
        << c.Remote << " trusted '" << c.Trusted << "'";
  }
}

TEST(RequestHelpers, BearerSecretIsTheTrimmedTextAfterBearer) {
  // The scheme is matched with its case ("bearer" gives ""), other schemes give "", and "Bearer"
  // with no secret or only a blank gives "".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Bearer abc", "abc"}, {"Bearer   abc  ", "abc"},
      {"bearer abc", ""},    {"Basic abc", ""},
      {"Bearer", ""},        {"Bearer ", ""}};
  for (const auto& [header, secret] : cases) {
    EXPECT_EQ(BearerSecret(WithHeaders({{"Authorization", header}})), secret) << header;
  }
  // No Authorization header at all gives "" as well.
  EXPECT_EQ(BearerSecret(WithHeaders({})), "");
}

TEST(RequestHelpers, IsOrganiserOnlyWithTheCampaignsToken) {
  // The secrets are started, and this is asserted, before any secret is made or hashed below.
  ASSERT_TRUE(StartSecrets());
  const std::string token = NewSecret();
  const CampaignRecord campaign{.Title = "T",
                                .Date = "2004-06-08",
                                .Planet = "venus",
                                .Kind = CampaignKind::Timings,
                                .TokenHash = SecretHash(token)};
  EXPECT_TRUE(IsOrganiser(WithHeaders({{"Authorization", "Bearer " + token}}), campaign));
  // A fresh secret stands for any other token and must not pass.
  EXPECT_FALSE(IsOrganiser(WithHeaders({{"Authorization", "Bearer " + NewSecret()}}), campaign));
  // No token is never the organiser's, even of a campaign whose hash is "".
  EXPECT_FALSE(IsOrganiser(WithHeaders({}), CampaignRecord{}));
}

TEST(RequestHelpers, ParseIdTakesOnlyAWholePositiveNumber) {
  // Leading zeros are taken, and the largest int64 is taken while one past it gives 0; zero,
  // either sign, trailing letters, a leading blank and empty text all give 0.
  const std::vector<std::pair<std::string, std::int64_t>> cases = {
      {"1", 1},
      {"000012", 12},
      {"9223372036854775807", 9223372036854775807},
      {"9223372036854775808", 0},  // past an int64
      {"0", 0},
      {"-3", 0},
      {"+3", 0},
      {"12a", 0},
      {" 12", 0},
      {"", 0}};
  for (const auto& [text, id] : cases) EXPECT_EQ(ParseId(text), id) << text;
}

TEST(RequestHelpers, CookieValuesAreThoseOfTheWholeName) {
  // "organiserx" only starts with the name, the double blank must be skipped, "other" has the name
  // inside its value, and the last "organiser=" has an empty value with no closing semicolon.
  const HttpRequest request = WithHeaders(
      {{"Cookie",
        "organiserx=1; organiser=first;  organiser=second;other=organiser=3;organiser="}});
  EXPECT_EQ(CookieValues(request, "organiser"), (std::vector<std::string>{"first", "second", ""}));
  // No Cookie header gives no values, not one empty value.
  EXPECT_TRUE(CookieValues(WithHeaders({}), "organiser").empty());
}

TEST(RequestHelpers, EntryOfFormTakesOnlyTheFieldsOfItsKind) {
  HttpRequest request = WithHeaders({});
  // The form carries the fields of both kinds and an observer of its own, which must lose to the
  // site's.
  request.Params = {{"observer", "Not this one"}, {"contact", "II"}, {"time", "05:40:01.5"},
                    {"date", "2004-06-08"},       {"x", "0.1"},      {"y", "-0.2"},
                    {"uncertainty", "2"}};
  const StoredSite site{
      .Id = 4, .Observer = "Leiden", .Latitude = "52.16", .Longitude = "4.49", .Height = ""};
  // Every field, in the order of the record.
  const auto fields = [](const EntryFields& f) {
    return std::vector<std::string>{f.Observer, f.Latitude, f.Longitude,   f.Height, f.Contact,
                                    f.Time,     f.Date,     f.Uncertainty, f.X,      f.Y};
  };
  // Timings take contact, time, date and uncertainty from the form, and x and y stay empty.
  EXPECT_EQ(fields(EntryOfForm(CampaignKind::Timings, site, request)),
            (std::vector<std::string>{"Leiden", "52.16", "4.49", "", "II", "05:40:01.5",
                                      "2004-06-08", "2", "", ""}));
  // Positions take time, date, x and y, and contact and uncertainty stay empty.
  EXPECT_EQ(fields(EntryOfForm(CampaignKind::Positions, site, request)),
            (std::vector<std::string>{"Leiden", "52.16", "4.49", "", "", "05:40:01.5", "2004-06-08",
                                      "", "0.1", "-0.2"}));
}

}  // namespace TRANSIT_TEST_FILE
}  // namespace server
