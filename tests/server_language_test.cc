// transit-server's pages in the language a browser asks for, as a process:
// by Accept-Language, by the link to a language and the cookie it sets,
// and the Vary of each answer that depends on them.  The texts expected are
// server/languages/en.txt's and de.txt's, written out here by hand.

#include <map>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/process.h"
#include "tests/server_process.h"

namespace TRANSIT_TEST_FILE {

// A campaign of timings of the 2004 transit of Venus, served until the test
// ends.
struct Served {
  ScratchFolder Folder = MakeScratchFolder();
  ServerProcess Server;
  int Port = 0;

  Served() {
    const std::string db = Folder.Path + "/campaign.db";
    const RunResult init =
        RunProgram(SERVER_BINARY, {.Arguments = {"init", "--db", db, "--date", "2004-06-08",
                                                 "--kind", "timings", "--title", "Schulen & Co"},
                                   .WorkingDirectory = Folder.Path});
    EXPECT_EQ(init.ExitStatus, 0) << init.Err;
    if (StartServer(SERVER_BINARY, db, {}, Folder.Path, Server)) Port = Server.Port;
  }
  ~Served() {
    const ServerEnd end = StopServer(Server);
    EXPECT_EQ(end.ExitStatus, 0) << ServerErrors(Server);
    EXPECT_FALSE(end.TimedOut);
    EXPECT_EQ(ServerErrors(Server), "");
    RemoveScratchFolder(Folder);
  }
};

bool Has(const std::string& body, const std::string& piece) {
  return body.find(piece) != std::string::npos;
}

// The home page's transit and links, in German and in English, with the
// times of contacts I and IV (the almanac's, which each language shows
// alike).
std::string GermanHome(const std::string& first, const std::string& last) {
  return "<p>Der Venusdurchgang vom 2004-06-08: die Kontakte I und IV, vom Erdmittelpunkt aus "
         "gesehen, um 2004-06-08 " +
         first + " und 2004-06-08 " + last +
         " UT.</p>\n<ul>\n<li><a href=\"/register\">Melden Sie Ihren Beobachtungsort an</a>, um "
         "seine Kontaktzeiten zu sehen und Ihre gemessenen Kontaktzeiten einzutragen</li>\n<li><a "
         "href=\"/result\">Das bisherige Ergebnis</a></li>\n</ul>\n";
}
std::string EnglishHome(const std::string& first, const std::string& last) {
  return "<p>The transit of Venus of 2004-06-08: contacts I and IV, seen from the Earth&apos;s "
         "centre, at 2004-06-08 " +
         first + " and 2004-06-08 " + last +
         " UT.</p>\n<ul>\n<li><a href=\"/register\">Register your site</a> to see its contacts "
         "and to enter your contact timings</li>\n<li><a href=\"/result\">The result so "
         "far</a></li>\n</ul>\n";
}

// The two times of day "hh:mm:ss" of a page, in their order.
std::vector<std::string> Times(const std::string& body) {
  std::vector<std::string> times;
  const std::regex time(R"(\d\d:\d\d:\d\d)");
  for (auto m = std::sregex_iterator(body.begin(), body.end(), time); m != std::sregex_iterator();
       ++m) {
    times.push_back(m->str());
  }
  return times.size() == 2 ? times : std::vector<std::string>{"?", "?"};
}

TEST(ServerLanguage, TheHomePageIsInTheLanguageTheBrowserAsksFor) {
  Served served;
  const HttpAnswer german =
      Get(served.Port, "/", {{"Accept-Language", "fr-CH, de-AT;q=0.8, en;q=0.5"}});
  EXPECT_EQ(german.Status, 200);
  EXPECT_TRUE(Has(german.Body, "<html lang=\"de\">")) << german.Body;
  const std::vector<std::string> times = Times(german.Body);
  EXPECT_TRUE(Has(german.Body, GermanHome(times[0], times[1]))) << german.Body;
  EXPECT_TRUE(Has(german.Body, "<title>Schulen &amp; Co</title>"));
  EXPECT_TRUE(Has(german.Body,
                  "<nav id=\"languages\" aria-label=\"Andere Sprachen\"><a href=\"/?lang=en\" "
                  "hreflang=\"en\" lang=\"en\">English</a></nav>"));
  EXPECT_EQ(HeaderOf(german, "vary"), "Accept-Language, Cookie");
  EXPECT_EQ(HeaderOf(german, "set-cookie"), "");

  for (const std::string header : {"", "fr", "de;q=0, *"}) {
    const HttpAnswer english = Get(served.Port, "/", {{"Accept-Language", header}});
    EXPECT_TRUE(Has(english.Body, "<html lang=\"en\">")) << header;
    EXPECT_TRUE(Has(english.Body, EnglishHome(times[0], times[1]))) << english.Body;
    EXPECT_TRUE(Has(english.Body, "hreflang=\"de\" lang=\"de\">Deutsch</a>")) << header;
  }
}

// The link to a language sets the cookie, which then outweighs the header
// on every page; a code of no catalog changes nothing.
TEST(ServerLanguage, TheLinkToALanguageIsKeptInACookie) {
  Served served;
  const HttpAnswer chosen = Get(served.Port, "/?lang=en", {{"Accept-Language", "de"}});
  EXPECT_EQ(chosen.Status, 200);
  const std::vector<std::string> times = Times(chosen.Body);
  EXPECT_TRUE(Has(chosen.Body, EnglishHome(times[0], times[1]))) << chosen.Body;
  EXPECT_EQ(HeaderOf(chosen, "set-cookie"),
            "lang=en; Path=/; Max-Age=31536000; HttpOnly; SameSite=Lax");

  const HttpAnswer kept = Get(served.Port, "/", {{"Accept-Language", "de"}, {"Cookie", "lang=en"}});
  EXPECT_TRUE(Has(kept.Body, EnglishHome(times[0], times[1]))) << kept.Body;

  const HttpAnswer unknown = Get(served.Port, "/?lang=fr", {{"Accept-Language", "de"}});
  EXPECT_TRUE(Has(unknown.Body, GermanHome(times[0], times[1]))) << unknown.Body;
  EXPECT_EQ(HeaderOf(unknown, "set-cookie"), "");
  EXPECT_TRUE(Has(unknown.Body, "<a href=\"/?lang=en\""));  // lang is not carried on twice
}

// A message page and the result page (made once per result and language)
// in German; what does not depend on the language does not vary with it.
TEST(ServerLanguage, MessagesAndTheResultAreInGermanAndVaryOnlyWhereTheyDepend) {
  Served served;
  const std::map<std::string, std::string> german = {{"Accept-Language", "de"}};
  const HttpAnswer site = Get(served.Port, "/site", german);
  EXPECT_EQ(site.Status, 401);
  EXPECT_TRUE(Has(site.Body, "<title>Ihr Ort - Schulen &amp; Co</title>")) << site.Body;
  EXPECT_TRUE(Has(site.Body,
                  "<h1>Ihr Ort</h1>\n<p>Öffnen Sie zuerst den privaten Link Ihres Ortes, "
                  "/site/KEY (dieser Browser muss sein Cookie behalten).</p>\n"))
      << site.Body;
  EXPECT_TRUE(Has(site.Body, "<a href=\"/site?lang=en\""));
  EXPECT_EQ(HeaderOf(site, "vary"), "Accept-Language, Cookie");

  const HttpAnswer page = Get(served.Port, "/result?page=x", german);
  EXPECT_EQ(page.Status, 400);
  EXPECT_TRUE(Has(page.Body, "<h1>Keine solche Seite</h1>\n<p>Die Seite ist keine Zahl ab 1.</p>"))
      << page.Body;
  EXPECT_TRUE(Has(page.Body, "<a href=\"/result?page=x&amp;lang=en\""));

  const HttpAnswer result = Get(served.Port, "/result", german);
  EXPECT_EQ(result.Status, 200);
  EXPECT_TRUE(Has(result.Body, "<html lang=\"de\">"));
  EXPECT_TRUE(Has(result.Body, "<a href=\"/result?lang=en\""));
  EXPECT_EQ(HeaderOf(result, "vary"), "Accept-Encoding, Accept-Language, Cookie");
  const HttpAnswer english = Get(served.Port, "/result");
  EXPECT_TRUE(Has(english.Body, "<html lang=\"en\">"));

  const HttpAnswer json = Get(served.Port, "/api/result", german);
  EXPECT_EQ(json.Status, 200);
  EXPECT_FALSE(Has(HeaderOf(json, "vary"), "Accept-Language"));
}

}  // namespace TRANSIT_TEST_FILE
