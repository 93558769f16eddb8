// transit-server's entries as a process over HTTP: each timing compared at
// entry with its site's predicted contact (the API's warning, the site
// page's receipt and table), decimal commas in the forms and the JSON
// strings, and the live result's report naming entries by their ids.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/process.h"
#include "tests/server_process.h"
#include "tests/site_keys.h"

namespace TRANSIT_TEST_FILE {

constexpr std::size_t TokenLength = 43;

// A campaign of timings of 2004-06-08 made by init and served until the
// test ends; its organiser's token.
struct Campaign {
  ScratchFolder Folder = MakeScratchFolder();
  std::string Token;
  ServerProcess Server;
  int Port = 0;

  Campaign() {
    const std::string db = Folder.Path + "/campaign.db";
    const RunResult init =
        RunProgram(SERVER_BINARY, {.Arguments = {"init", "--db", db, "--date", "2004-06-08",
                                                 "--kind", "timings", "--title", "Schools"},
                                   .WorkingDirectory = Folder.Path});
    EXPECT_EQ(init.ExitStatus, 0) << init.Err;
    const std::string prefix = "campaign: Schools\ntoken: ";
    if (init.Out.size() >= prefix.size() + TokenLength) {
      Token = init.Out.substr(prefix.size(), TokenLength);
    }
    if (StartServer(SERVER_BINARY, db, {"--rate-limit", "0"}, Folder.Path, Server)) {
      Port = Server.Port;
    }
  }
  ~Campaign() {
    const ServerEnd end = StopServer(Server);
    EXPECT_EQ(end.ExitStatus, 0) << ServerErrors(Server);
    RemoveScratchFolder(Folder);
  }
};

std::string Unquoted(const std::string& text) {
  return text.size() >= 2 && text.front() == '"' ? text.substr(1, text.size() - 2) : text;
}

HttpAnswer PostEntry(int port, const std::string& key, const std::string& json) {
  return PostJson(port, "/api/entries", json, {{"Authorization", "Bearer " + key}});
}

// Graz, 47.0707 N, 15.4395 E, 350 m: its contacts of 2004 are the
// almanac's (transit-almanac --site 47.0707,15.4395 --height 350
// 2004-06-08): II 05:39:35.6, III 11:03:57.5, IV 11:23:12.1 UT.  Each time
// a warning names is worked by hand from the time entered.
const std::string GrazSite =
    R"({"observer": "BG Graz", "latitude": "47,0707", "longitude": "15,4395", "height": 350})";
std::string Graz(const std::string& contact, const std::string& time) {
  return R"({"observer": "BG Graz", "latitude": 47.0707, "longitude": "15.4395", "height": "350",)"
         R"( "contact": ")" +
         contact + R"(", "time": ")" + time + "\"}";
}

TEST(ServerEntries, TheApiWarnsOfATimingFarFromItsPredictionAndTakesIt) {
  Campaign campaign;
  ASSERT_GT(campaign.Port, 0);
  const int port = campaign.Port;
  std::string key;
  const HttpAnswer site = RegisterSite(port, GrazSite, key);
  ASSERT_EQ(site.Status, 201) << site.Body;

  // Contact IV in Central European time, with a decimal comma.
  const HttpAnswer late = PostEntry(port, key, Graz("IV", "12:23:07,3"));
  ASSERT_EQ(late.Status, 201) << late.Body;
  const std::string entryKey = Unquoted(JsonMemberText(late.Body, "key"));
  EXPECT_EQ(late.Body, "{\"id\": 1, \"key\": \"" + entryKey +
                           "\", \"warning\": \"an hour later than predicted for your site: local "
                           "time? In UT that is 11:23:07.3.\"}\n");
  // 4.5 s after its prediction, the site's numbers with decimal commas too:
  // the site's, and nothing to say.
  const HttpAnswer close =
      PostEntry(port, key,
                R"({"observer": "BG Graz", "latitude": "47,0707", "longitude": "15,4395",)"
                R"( "height": "350,0", "contact": "II", "time": "05:39:40.1"})");
  ASSERT_EQ(close.Status, 201) << close.Body;
  EXPECT_EQ(close.Body,
            "{\"id\": 2, \"key\": \"" + Unquoted(JsonMemberText(close.Body, "key")) + "\"}\n");

  // A correction is judged as well: put right, then a minute's digit slips.
  const auto put = [&](const std::string& time) {
    return Ask(port, {.Method = "PUT",
                      .Path = "/api/entries/1",
                      .Body = Graz("IV", time),
                      .ContentType = "application/json",
                      .Headers = {{"Authorization", "Bearer " + entryKey}}});
  };
  const HttpAnswer right = put("11:23:07.3");
  EXPECT_EQ(right.Status, 200);
  EXPECT_EQ(right.Body, "{\"id\": 1}\n");
  const HttpAnswer slipped = put("11:25:10,0");
  EXPECT_EQ(slipped.Status, 200);
  EXPECT_EQ(slipped.Body,
            "{\"id\": 1, \"warning\": \"2 minutes later than predicted for your site (11:23:12.1 "
            "UT): a minute typed wrong? 11:23:10.0 would fit.\"}\n");

  // Still not a time: refused as typed.
  const HttpAnswer bad = PostEntry(port, key, Graz("III", "11:03:57,5,1"));
  EXPECT_EQ(bad.Status, 400);
  EXPECT_EQ(bad.Body,
            "{\"error\": \"\\\"11:03:57,5,1\\\" is not a time of day hh:mm:ss, with up to 6 "
            "decimals of a second\", \"field\": \"time\"}\n");

  // The export holds the points: a CSV separated by commas.
  const HttpAnswer csv =
      Get(port, "/api/export.csv", {{"Authorization", "Bearer " + campaign.Token}});
  ASSERT_EQ(csv.Status, 200);
  EXPECT_TRUE(csv.Body.ends_with(
      "observer,latitude,longitude,height,contact,time,date,uncertainty\n"
      "\"BG Graz\",\"47.0707\",\"15.4395\",\"350\",\"IV\",\"11:25:10.0\",\"\",\"\"\n"
      "\"BG Graz\",\"47.0707\",\"15.4395\",\"350.0\",\"II\",\"05:39:40.1\",\"\",\"\"\n"))
      << csv.Body;
}

// The private key of a site's page, from the registration's redirection.
std::string SiteKey(const HttpAnswer& registered) {
  const std::string location = HeaderOf(registered, "location");
  return location.starts_with("/site/") ? location.substr(6) : "";
}

// A site's page through its private link, with the cookie it sets.
HttpAnswer SitePage(int port, const std::string& link) {
  const HttpAnswer entered = Get(port, link);
  EXPECT_EQ(entered.Status, 303) << link;
  const std::string cookie = HeaderOf(entered, "set-cookie");
  return Get(port, HeaderOf(entered, "location"), {{"Cookie", cookie.substr(0, cookie.find(';'))}});
}

// The row of entry id on a page, "" for none.
std::string Row(const std::string& page, int id) {
  const std::string start = "<tr id=\"entry-" + std::to_string(id) + "\">";
  const std::size_t at = page.find(start);
  if (at == std::string::npos) return "";
  return page.substr(at, page.find("</tr>", at) + 5 - at);
}

const std::string HourLate =
    "an hour later than predicted for your site: local time? In UT that is 11:23:07.3.";

TEST(ServerEntries, TheSitePageShowsEachTimingBesideItsPrediction) {
  Campaign campaign;
  ASSERT_GT(campaign.Port, 0);
  const int port = campaign.Port;
  const HttpAnswer registered = PostForm(
      port, "/register", "observer=BG+Graz&latitude=47%2C0707&longitude=15%2C4395&height=350");
  ASSERT_EQ(registered.Status, 303) << registered.Body;
  const std::string site = "/site/" + SiteKey(registered);
  const HttpAnswer late = PostForm(port, site + "/entries", "contact=IV&time=12%3A23%3A07%2C3");
  ASSERT_EQ(late.Status, 303) << late.Body;
  EXPECT_EQ(HeaderOf(late, "location"), "/site?saved=1");
  const HttpAnswer receipt = SitePage(port, site + "?saved=1");
  EXPECT_NE(receipt.Body.find("<p>Latitude 47.0707, longitude 15.4395, height 350 m.</p>"),
            std::string::npos)
      << receipt.Body;
  EXPECT_NE(receipt.Body.find("<p id=\"warning\" class=\"warning\">Entry 1: " + HourLate +
                              " It is saved as given: correct it if so.</p>"),
            std::string::npos)
      << receipt.Body;
  const std::string head =
      "<tr id=\"entry-1\"><td data-label=\"entry\">1</td><td data-label=\"entered\">contact IV "
      "at 12:23:07.3 UT</td><td data-label=\"predicted\">11:23:12.1 UT</td><td "
      "data-label=\"from the prediction\"><span>+3595.2 s<br><span class=\"warning\">" +
      HourLate + "</span></span></td><td data-label=\"residual\">";
  EXPECT_TRUE(Row(receipt.Body, 1).starts_with(head)) << Row(receipt.Body, 1);

  // 4.5 s from its prediction: no warning, on the receipt or in the table.
  const HttpAnswer close = PostForm(port, site + "/entries", "contact=II&time=05%3A39%3A40%2C1");
  ASSERT_EQ(close.Status, 303) << close.Body;
  const HttpAnswer second = SitePage(port, site + "?saved=2");
  EXPECT_NE(second.Body.find("<p id=\"receipt\">Entry 2 is saved."), std::string::npos);
  EXPECT_EQ(second.Body.find("id=\"warning\""), std::string::npos);
  EXPECT_TRUE(
      Row(second.Body, 2)
          .starts_with("<tr id=\"entry-2\"><td data-label=\"entry\">2</td><td "
                       "data-label=\"entered\">contact II "
                       "at 05:39:40.1 UT</td><td data-label=\"predicted\">05:39:35.6 UT</td><td "
                       "data-label=\"from the prediction\">+4.5 s</td>"))
      << Row(second.Body, 2);

  // A field that is still no number: beside it, as typed.
  const HttpAnswer bad = PostForm(port, site + "/entries", "contact=III&time=11%3A03%2C57%2C5");
  EXPECT_EQ(bad.Status, 400);
  EXPECT_NE(bad.Body.find("<p class=\"error\" id=\"error-time\">&quot;11:03,57,5&quot; is not a "
                          "time of day hh:mm:ss, with up to 6 decimals of a second</p>"),
            std::string::npos)
      << bad.Body;
}

// The first rows of the campaign of 2004 without noise (its columns of a
// timing only), as JSON bodies.
std::vector<std::string> ExampleEntries(std::size_t count) {
  std::ifstream in(std::string(TESTS_DATA) + "/campaign-2004-venus-timings.csv");
  const std::vector<std::string> names = {"observer", "latitude", "longitude",
                                          "height",   "contact",  "time"};
  std::vector<std::string> bodies;
  bool header = true;
  for (std::string line; std::getline(in, line) && bodies.size() < count;) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::istringstream cells(line);
    std::string body = "{";
    std::string cell;
    for (std::size_t i = 0; i < names.size() && std::getline(cells, cell, ','); ++i) {
      body += (i == 0 ? "" : ", ") + ("\"" + names[i] + "\": \"" + cell + "\"");
    }
    bodies.push_back(body + "}");
  }
  return bodies;
}

// The value of a member of the entry id in GET /api/entries, as written.
std::string EntryMember(const std::string& entries, int id, const std::string& name) {
  const std::size_t at = entries.find("{\"id\": " + std::to_string(id) + ",");
  if (at == std::string::npos) return "";
  return JsonMemberText(entries.substr(at, entries.find('}', at) + 1 - at), name);
}

TEST(ServerEntries, TheReportAndTheSitePageNameEntriesByIdWithTheirResiduals) {
  Campaign campaign;
  ASSERT_GT(campaign.Port, 0);
  const int port = campaign.Port;
  SiteKeys keys;
  int posted = 0;
  for (const std::string& body : ExampleEntries(60)) {
    const HttpAnswer answer = PostWithSite(port, keys, body);
    ASSERT_EQ(answer.Status, 201) << body << " " << answer.Body;
    ++posted;
  }
  std::string key;
  ASSERT_EQ(RegisterSite(port, GrazSite, key).Status, 201);
  const HttpAnswer late = PostEntry(port, key, Graz("IV", "12:23:07.3"));
  ASSERT_EQ(late.Status, 201) << late.Body;
  const int id = posted + 1;
  const long revision = posted + 1;  // one for each entry
  std::string entries;
  for (int tries = 0; tries < 1000; ++tries) {
    entries = Get(port, "/api/entries").Body;
    if (JsonMemberText(entries, "revision") == std::to_string(revision)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(JsonMemberText(entries, "revision"), std::to_string(revision)) << entries;
  // Among timings without noise, 4.8 s from the hour is no hour's slip to
  // the fit: rejected all the same.
  const std::string status = Unquoted(EntryMember(entries, id, "status"));
  EXPECT_TRUE(status.starts_with("rejected: ")) << status;
  const std::string residual = EntryMember(entries, id, "residual");
  ASSERT_NE(residual, "null");

  // The report of the result page: the entry by its id, never a line.
  const std::string result = Get(port, "/result").Body;
  EXPECT_NE(result.find("  entry " + std::to_string(id) +
                        ", BG Graz, contact IV at 12:23:07.3 UT: "
                        "residual "),
            std::string::npos)
      << result;
  const std::size_t report = result.find("<pre id=\"report\">");
  ASSERT_NE(report, std::string::npos);
  EXPECT_EQ(result.find("line ", report), std::string::npos) << result.substr(report);

  // The site page: the live residual beside the prediction, to 0.1 s.
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.1Lf s", std::strtold(residual.c_str(), nullptr));
  const std::string row = Row(SitePage(port, "/site/" + key).Body, id);
  EXPECT_NE(row.find("<td data-label=\"residual\">" + std::string(shown) +
                     "</td><td data-label=\"status\">" + status + "</td>"),
            std::string::npos)
      << row;
}

}  // namespace TRANSIT_TEST_FILE
