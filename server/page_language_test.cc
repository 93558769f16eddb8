#include "server/page_language.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "server/html_pages.h"
#include "server/page_catalog.h"

namespace server {
namespace TRANSIT_TEST_FILE {

HttpRequest Request(std::string method, std::vector<HttpField> headers,
                    std::vector<HttpField> params = {}, std::string path = "/") {
  return {.Method = std::move(method),
          .RemoteAddress = "10.0.0.9",
          .Headers = std::move(headers),
          .Params = std::move(params),
          .Matches = {std::move(path)},
          .Body = {}};
}

// Browsers' headers and the odd ones, each with the language it chooses
// of English (0) and German (1), worked out by hand from RFC 9110's rules.
TEST(PageLanguage, AcceptLanguageChoosesTheBestSupportedElseEnglish) {
  const std::vector<std::string> codes = {"en", "de"};
  const struct {
    std::string_view Header;
    std::size_t Language;
  } cases[] = {
      {"", 0},
      {"de", 1},
      {"de-AT", 1},
      {"DE-at", 1},
      {"de-AT-1996", 1},
      {"de-CH,de;q=0.9,en;q=0.8", 1},
      {"en-US,en;q=0.9,de;q=0.8", 0},
      {"fr-CH, fr;q=0.9, de;q=0.7, en;q=0.5", 1},  // the first supported, by quality
      {"de;q=0.5, en;q=0.8", 0},
      {"de;q=0.8, en;q=0.8", 1},  // of equal qualities the first
      {"fr", 0},
      {"de;q=0", 0},  // quality 0: not acceptable
      {"de;q=0.001,fr", 1},
      {"*", 0},
      {"en;q=0, *;q=0.5", 1},  // "*": a language the header does not name
      {"de, *;q=0.5", 1},
      {"fr, *;q=0.1", 0},
      {"de;q=0, *", 0},             // named, even at 0, so not "*"
      {"en-GB;q=0.1, *;q=0.5", 1},  // "*" is above the English it does not stand for
      {"de; q=0.9", 1},
      {"de;Q=0.9,en;q=0.5", 1},
      {"x-klingon, de;q=0.3", 1},
      {",,de,", 1},
      {"de;q=1.5, en;q=0.2", 0},  // a quality out of range skips its element
      {"de;q=abc", 0},
      {"de;q=0.0001", 0},  // four decimals
      {"de;q=", 0},
      {"de_AT", 0},  // not a range
      {"deu", 0},
      {"d", 0},
      {"de-", 0},
      {"toolongtag, de;q=0.1", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AcceptedLanguage(c.Header, codes), c.Language) << "\"" << c.Header << "\"";
  }
}

// The lang parameter over the cookie over the header; a code there is no
// catalog of is passed over.
TEST(PageLanguage, TheChoiceComesFromTheLinkThenTheCookieThenTheHeader) {
  const HttpField german = {"Accept-Language", "de-AT"};
  const struct {
    HttpRequest Given;
    std::string_view Code;
  } cases[] = {
      {Request("GET", {german}), "de"},
      {Request("GET", {german, {"Cookie", "site=x; lang=en"}}), "en"},
      {Request("GET", {german, {"Cookie", "lang=fr; lang=en"}}), "en"},
      {Request("GET", {{"Cookie", "lang=de"}}, {{"lang", "en"}}), "en"},
      {Request("GET", {{"Cookie", "lang=de"}}, {{"lang", "fr"}}), "de"},
      {Request("GET", {}, {{"lang", "de"}}), "de"},
      {Request("GET", {{"Cookie", "lang=xx"}}), "en"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PageCatalogs()[RequestLanguage(c.Given)].Code, c.Code);
  }
}

TEST(PageLanguage, TheLinksLeadToThePageItselfOrTheFormsPage) {
  EXPECT_EQ(PageAddress(Request("GET", {}, {{"page", "2"}, {"lang", "de"}}, "/result")),
            "/result?page=2");
  EXPECT_EQ(PageAddress(Request("GET", {}, {{"a b", "x&y=z"}}, "/s t")), "/s%20t?a%20b=x%26y%3Dz");
  const HttpField host = {"Host", "school.example:8080"};
  EXPECT_EQ(
      PageAddress(Request("POST", {host, {"Referer", "http://school.example:8080/site?correct=3"}},
                          {{"time", "05:40"}}, "/site/KEY/entries")),
      "/site?correct=3");
  EXPECT_EQ(PageAddress(Request("POST", {host, {"Referer", "http://school.example.evil/x"}}, {},
                                "/register")),
            "/");
  EXPECT_EQ(PageAddress(Request("POST", {host}, {}, "/register")), "/");
}

// The wrapper of a route: the cookie set by a link to a language, the page
// made in the request's language, Vary added to an HTML answer's (and the
// thread's locale as it was after it).
TEST(PageLanguage, ARouteAnswersInItsLanguageAndSaysWhatTheAnswerVariesWith) {
  std::size_t seen = 99;
  const HttpHandler html = InPageLanguage([&seen](const HttpRequest&, HttpResponse& res) {
    seen = CurrentPageLocale().Language;
    AddHeader(res, "Vary", "Accept-Encoding");
    Answer(res, HttpStatus::Ok, "<p>", "text/html; charset=utf-8");
  });
  HttpResponse res;
  html(Request("GET", {{"Accept-Language", "en"}}, {{"lang", "de"}}), res);
  EXPECT_EQ(PageCatalogs()[seen].Code, "de");
  std::vector<std::pair<std::string, std::string>> headers;
  for (const HttpField& field : res.Headers) headers.emplace_back(field.Name, field.Value);
  EXPECT_EQ(headers,
            (std::vector<std::pair<std::string, std::string>>{
                {"Set-Cookie", "lang=de; Path=/; Max-Age=31536000; HttpOnly; SameSite=Lax"},
                {"Vary", "Accept-Encoding, Accept-Language, Cookie"}}));
  EXPECT_EQ(CurrentPageLocale().Language, 0u);
  EXPECT_EQ(CurrentPageLocale().Address, "/");

  const HttpHandler svg = InPageLanguage([](const HttpRequest&, HttpResponse& res) {
    Answer(res, HttpStatus::Ok, "<svg/>", "image/svg+xml");
  });
  HttpResponse picture;
  svg(Request("GET", {{"Accept-Language", "de"}}, {{"lang", "fr"}}), picture);
  EXPECT_TRUE(picture.Headers.empty());
}

// The frame and the home page in each language: its html lang, a link to
// every other language named in that language, and every text of the
// page's own language.
TEST(PageLanguage, TheHomePageIsWholeInEachLanguage) {
  const CampaignRecord campaign{.Title = "Schools <2032>",
                                .Date = "2032-11-13",
                                .Planet = "mercury",
                                .Kind = CampaignKind::Positions,
                                .TokenHash = ""};
  const long before = CatalogMisses();
  const PageLocale was = SetPageLocale({.Language = 1, .Address = "/?x=1"});
  const std::string german = HomePage(campaign, "Der Merkurdurchgang");
  SetPageLocale({.Language = 0, .Address = "/"});
  const std::string english = HomePage(campaign, "The transit");
  SetPageLocale(was);
  EXPECT_EQ(CatalogMisses(), before);
  EXPECT_NE(german.find("<html lang=\"de\">"), std::string::npos);
  EXPECT_NE(german.find("<nav id=\"languages\" aria-label=\"Andere Sprachen\"><a "
                        "href=\"/?x=1&amp;lang=en\" hreflang=\"en\" lang=\"en\">English</a></nav>"),
            std::string::npos)
      << german;
  EXPECT_NE(
      german.find("<li><a href=\"/register\">Melden Sie Ihren Beobachtungsort an</a>, um "
                  "seine Kontaktzeiten zu sehen und Ihre gemessenen Positionen "
                  "einzutragen</li>\n<li><a href=\"/result\">Das bisherige Ergebnis</a></li>"),
      std::string::npos)
      << german;
  EXPECT_NE(german.find("<title>Schools &lt;2032&gt;</title>"), std::string::npos);
  EXPECT_NE(english.find("<html lang=\"en\">"), std::string::npos);
  EXPECT_NE(english.find(">Deutsch</a></nav>"), std::string::npos);
  EXPECT_EQ(english.find("English</a>"), std::string::npos);

  SetPageLocale({.Language = 1, .Address = "/site"});
  const std::string message = MessagePage(campaign, PageText("message.your-site"), "x");
  SetPageLocale(was);
  EXPECT_NE(message.find("<title>Ihr Ort - Schools &lt;2032&gt;</title>"), std::string::npos)
      << message;
}

}  // namespace TRANSIT_TEST_FILE
}  // namespace server
