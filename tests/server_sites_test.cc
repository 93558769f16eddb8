// transit-server's sites put right, run as a process: a site's place
// corrected by its owner and by the organiser through the API and the
// pages, its entries following it into the live result and the export, its
// history, the warnings of a registration, and a new private link.

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/process.h"
#include "tests/server_process.h"
#include "tests/site_keys.h"

namespace TRANSIT_TEST_FILE {

const std::string Json = "application/json";

// A campaign of timings of 2004 made by init and served until the test
// ends; its organiser's token.
struct Campaign {
  ScratchFolder Folder = MakeScratchFolder();
  std::string Token;
  ServerProcess Server;
  int Port = 0;
  SiteKeys Keys;

  Campaign() {
    const RunResult init = RunProgram(
        SERVER_BINARY, {.Arguments = {"init", "--db", Path("campaign.db"), "--date", "2004-06-08",
                                      "--kind", "timings", "--title", "Schools"},
                        .WorkingDirectory = Folder.Path});
    EXPECT_EQ(init.ExitStatus, 0) << init.Err;
    const std::size_t at = init.Out.find("token: ");
    if (at != std::string::npos) Token = init.Out.substr(at + 7, 43);
    if (StartServer(SERVER_BINARY, Path("campaign.db"), {"--rate-limit", "0"}, Folder.Path,
                    Server)) {
      Port = Server.Port;
    }
  }
  ~Campaign() {
    const ServerEnd end = StopServer(Server);
    EXPECT_EQ(end.ExitStatus, 0) << ServerErrors(Server);
    RemoveScratchFolder(Folder);
  }
  std::string Path(const std::string& name) const { return Folder.Path + "/" + name; }
  std::map<std::string, std::string> Bearer(const std::string& secret) const {
    return {{"Authorization", "Bearer " + secret}};
  }
};

// The value of a member of a flat JSON object, as written, without a
// string's quotes.
std::string Member(const std::string& json, const std::string& name) {
  const std::string written = JsonMemberText(json, name);
  return written.starts_with('"') ? written.substr(1, written.size() - 2) : written;
}

// The object of entry id in the JSON of /api/entries.
std::string EntryObject(const std::string& entries, long id) {
  const std::size_t at = entries.find("{\"id\": " + std::to_string(id) + ",");
  if (at == std::string::npos) return "(no entry " + std::to_string(id) + ")";
  return entries.substr(at, entries.find('}', at) - at + 1);
}

// Waits (bounded) until the live result includes revision.
std::string ResultAt(int port, long revision) {
  const auto deadline = std::chrono::steady_clock::now() + ServerWait;
  std::string body;
  while (std::chrono::steady_clock::now() < deadline) {
    body = Get(port, "/api/result").Body;
    if (std::atol(Member(body, "revision").c_str()) >= revision) return body;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ADD_FAILURE() << "the result did not reach revision " << revision << ": " << body;
  return body;
}

// The noise-free timings of 2004 as entries' JSON, without the column of
// the sign slip (no field of an entry).
std::vector<std::string> NoiseFreeEntries() {
  std::ifstream in(std::string(TEST_DATA) + "/campaign-2004-venus-timings.csv");
  std::vector<std::string> header, bodies;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    if (header.empty()) {
      header = fields;
      continue;
    }
    std::string body = "{";
    for (std::size_t i = 0; i < fields.size() && i < header.size(); ++i) {
      if (fields[i].empty() || header[i] == "sign_slip_s") continue;
      body +=
          std::string(body.size() > 1 ? ", " : "") + "\"" + header[i] + "\": \"" + fields[i] + "\"";
    }
    bodies.push_back(body + "}");
  }
  return bodies;
}

HttpAnswer PutSite(const Campaign& campaign, long id, const std::string& body,
                   const std::string& secret) {
  std::map<std::string, std::string> headers;
  if (!secret.empty()) headers = campaign.Bearer(secret);
  return Ask(campaign.Port, {.Method = "PUT",
                             .Path = "/api/sites/" + std::to_string(id),
                             .Body = body,
                             .ContentType = Json,
                             .Headers = headers});
}

// The first line of text that starts with prefix, or "".
std::string LineStarting(const std::string& text, const std::string& prefix) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(prefix)) return line;
  }
  return "";
}

// Vienna 1 (site 2, entries 4 to 7) moved to its longitude's wrong sign and
// back.  The residuals there come from the data's own column sign_slip_s
// (astropy on DE405, made independently of this program): the contact seen
// with the longitude's sign flipped, less the true one, so that a timing
// reduced at the flipped place is late by minus that: -4.0 s at contact I,
// -21.4 s at contact II.  The warnings' distances were worked once by the
// haversine on a sphere of 6378.137 km in Python over the data's sites:
// 853.4 km from (48.411, -16.57) to Dublin 1, 18.7 km from (48.411, 16.57)
// to Vienna 5.
TEST(ServerSites, ACorrectedSiteTakesItsEntriesIntoTheResultAndKeepsItsHistory) {
  Campaign campaign;
  ASSERT_GT(campaign.Port, 0);
  long committed = 0;
  for (const std::string& body : NoiseFreeEntries()) {
    const HttpAnswer answer = PostWithSite(campaign.Port, campaign.Keys, body);
    EXPECT_EQ(answer.Status, 201) << body << " " << answer.Body;
    committed += answer.Status == 201;
  }
  ASSERT_GT(committed, 500);
  ResultAt(campaign.Port, committed);
  const std::string before = Get(campaign.Port, "/api/entries").Body;
  ASSERT_EQ(Member(EntryObject(before, 4), "observer"), "Vienna 1");
  const std::string vienna = campaign.Keys.ByObserver["\"Vienna 1\""];

  const HttpAnswer moved = PutSite(
      campaign, 2, R"({"latitude": "48.411", "longitude": "-16.57", "height": "266"})", vienna);
  EXPECT_EQ(moved.Status, 200);
  EXPECT_EQ(moved.Body,
            "{\"id\": 2, \"warnings\": [\"The point (48.411, -16.57) lies at sea on the "
            "campaign's map: check the latitude and the longitude (north and east positive).\", "
            "\"Read with the longitude's sign turned, (48.411, 16.57) lies on land 19 km from "
            "the nearest other site ('Vienna 5'), against 853 km as given: check the "
            "longitude's sign (east positive, west negative).\"]}\n");
  const std::string result = ResultAt(campaign.Port, committed + 1);
  const std::string after = Get(campaign.Port, "/api/entries").Body;
  for (const long id : {4L, 5L, 6L, 7L}) {
    EXPECT_EQ(Member(EntryObject(after, id), "longitude"), "-16.57") << id;
  }
  EXPECT_EQ(Member(EntryObject(after, 3), "longitude"), "-0.696");  // London 1 stays
  const long double contactI =
      std::strtold(Member(EntryObject(after, 4), "residual").c_str(), nullptr);
  const long double contactII =
      std::strtold(Member(EntryObject(after, 5), "residual").c_str(), nullptr);
  EXPECT_NEAR(static_cast<double>(contactI), -4.0, 0.3) << EntryObject(after, 4);
  EXPECT_NEAR(static_cast<double>(contactII), -21.4, 0.3) << EntryObject(after, 5);

  // The export holds the new place, and reduces to the live result's line.
  const HttpAnswer csv = Get(campaign.Port, "/api/export.csv", campaign.Bearer(campaign.Token));
  EXPECT_NE(csv.Body.find("\"Vienna 1\",\"48.411\",\"-16.57\",\"266\",\"I\""), std::string::npos);
  EXPECT_EQ(csv.Body.find("\"Vienna 1\",\"48.411\",\"16.57\""), std::string::npos);
  WriteFile(campaign.Path("campaign.csv"), csv.Body);
  const RunResult reduced = RunProgram(
      CAMPAIGN_BINARY, {.Arguments = {"--date", "2004-06-08", "--planet", "venus", "campaign.csv"},
                        .WorkingDirectory = campaign.Folder.Path});
  EXPECT_EQ(reduced.ExitStatus, 0) << reduced.Err;
  EXPECT_EQ(LineStarting(reduced.Out, "Astronomical unit:"), Member(result, "line"));

  // Entries keep the site's place: the old one is another site's now.
  const HttpAnswer old =
      Ask(campaign.Port,
          {.Method = "POST",
           .Path = "/api/entries",
           .Body = R"({"observer": "Vienna 1", "latitude": "48.411", "longitude": "16.57",)"
                   R"( "height": "266", "contact": "IV", "time": "11:23:01.84"})",
           .ContentType = Json,
           .Headers = campaign.Bearer(vienna)});
  EXPECT_EQ(old.Status, 409) << old.Body;

  // The organiser puts it back: the residuals are as they were, to the digit.
  const HttpAnswer back = PutSite(
      campaign, 2, R"({"latitude": 48.411, "longitude": 16.57, "height": 266})", campaign.Token);
  EXPECT_EQ(back.Status, 200);
  EXPECT_EQ(back.Body, "{\"id\": 2, \"warnings\": []}\n");
  ResultAt(campaign.Port, committed + 2);
  const std::string restored = Get(campaign.Port, "/api/entries").Body;
  for (const long id : {4L, 5L, 6L, 7L}) {
    EXPECT_EQ(Member(EntryObject(restored, id), "residual"),
              Member(EntryObject(before, id), "residual"))
        << id;
  }
  // The same place again changes nothing: no revision.
  EXPECT_EQ(PutSite(campaign, 2,
                    R"({"latitude": "48.4110", "longitude": "16.57", "height": "266"})", vienna)
                .Body,
            "{\"id\": 2, \"warnings\": []}\n");
  EXPECT_EQ(Member(Get(campaign.Port, "/api/result").Body, "database_revision"),
            std::to_string(committed + 2));

  // The history: the registration's place (at the revision of London 1's
  // three entries), the owner's and the organiser's, each with its time.
  const HttpAnswer site = Get(campaign.Port, "/api/sites/2", campaign.Bearer(vienna));
  EXPECT_EQ(site.Status, 200);
  const std::regex time("\"time\": \"[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\"");
  EXPECT_EQ(std::regex_replace(site.Body, time, "\"time\": \"T\""),
            "{\"id\": 2, \"observer\": \"Vienna 1\", \"latitude\": \"48.411\", \"longitude\": "
            "\"16.57\", \"height\": \"266\", \"warnings\": [], \"history\": ["
            "{\"revision\": 3, \"time\": \"T\", \"by\": \"registration\", \"latitude\": "
            "\"48.411\", \"longitude\": \"16.57\", \"height\": \"266\"}, "
            "{\"revision\": " +
                std::to_string(committed + 1) +
                ", \"time\": \"T\", \"by\": \"site\", \"latitude\": \"48.411\", \"longitude\": "
                "\"-16.57\", \"height\": \"266\"}, "
                "{\"revision\": " +
                std::to_string(committed + 2) +
                ", \"time\": \"T\", \"by\": \"organiser\", \"latitude\": \"48.411\", "
                "\"longitude\": \"16.57\", \"height\": \"266\"}]}\n");
}

TEST(ServerSites, ACorrectionIsCheckedAsARegistrationAndOnlyItsOwnerOrTheOrganiserMakesIt) {
  Campaign campaign;
  ASSERT_GT(campaign.Port, 0);
  std::string anna, bea;
  ASSERT_EQ(RegisterSite(campaign.Port,
                         R"({"observer": "Anna", "latitude": 52.16, "longitude": 4.49})", anna)
                .Status,
            201);
  ASSERT_EQ(RegisterSite(campaign.Port,
                         R"({"observer": "Bea", "latitude": 48.85, "longitude": 2.35})", bea)
                .Status,
            201);
  struct Case {
    long Site;
    std::string Body, Secret;
    int Status;
    std::string Answer;
  };
  const std::string good = R"({"latitude": 52.2, "longitude": 4.5})";
  const std::vector<Case> cases = {
      {1, good, "", 401,
       R"({"error": "give the site's key or the organiser's token: Authorization: Bearer KEY", "field": ""})"},
      {1, good, bea, 403, R"({"error": "the key is not this site's", "field": ""})"},
      {1, good, std::string(43, 'x'), 403, R"({"error": "the key is no site's", "field": ""})"},
      {3, good, campaign.Token, 404, R"({"error": "no such site", "field": ""})"},
      {1, R"({"latitude": 95, "longitude": 4.5})", anna, 400,
       R"({"error": "\"95\" is not a latitude from -90 to 90 degrees", "field": "latitude"})"},
      {1, R"({"latitude": 52.2})", anna, 400, R"({"error": "is missing", "field": "longitude"})"},
      {1, R"({"latitude": 52.2, "longitude": 4.5, "contact": "I"})", anna, 400,
       R"({"error": "is not a field of a site", "field": "contact"})"},
      {1, R"({"observer": "Anna, Leiden", "latitude": 52.2, "longitude": 4.5})", anna, 400,
       R"({"error": "a site's name is its identity and stays: register a new site for another name", "field": "observer"})"},
      {1, R"({"observer": "Anna", "latitude": 52.2, "longitude": 4.5})", anna, 200,
       R"({"id": 1, "warnings": []})"},
  };
  for (const Case& c : cases) {
    const HttpAnswer answer = PutSite(campaign, c.Site, c.Body, c.Secret);
    EXPECT_EQ(answer.Status, c.Status) << c.Body;
    EXPECT_EQ(answer.Body, c.Answer + "\n") << c.Body;
  }
  const HttpAnswer text = Ask(campaign.Port, {.Method = "PUT",
                                              .Path = "/api/sites/1",
                                              .Body = good,
                                              .ContentType = "text/plain",
                                              .Headers = campaign.Bearer(anna)});
  EXPECT_EQ(text.Status, 415);
  EXPECT_EQ(Get(campaign.Port, "/api/sites/1", campaign.Bearer(bea)).Status, 403);
  EXPECT_EQ(Get(campaign.Port, "/api/sites/1").Status, 401);
}

// A site's page and forms with a key: the cookie of its private link.
std::string Cookie(const HttpAnswer& entered) {
  const std::string cookie = HeaderOf(entered, "set-cookie");
  return cookie.substr(0, cookie.find(';'));
}

TEST(ServerSites, TheOrganiserIssuesANewLinkAndTheOldOneStopsAtOnce) {
  Campaign campaign;
  ASSERT_GT(campaign.Port, 0);
  std::string old;
  ASSERT_EQ(RegisterSite(campaign.Port,
                         R"({"observer": "Anna", "latitude": 52.16, "longitude": 4.49})", old)
                .Status,
            201);
  const std::string cookie = Cookie(Get(campaign.Port, "/site/" + old));
  ASSERT_EQ(Get(campaign.Port, "/site", {{"Cookie", cookie}}).Status, 200);
  const auto reissue = [&](long id, const std::string& secret) {
    return Ask(campaign.Port, {.Method = "POST",
                               .Path = "/api/sites/" + std::to_string(id) + "/key",
                               .Headers = secret.empty() ? std::map<std::string, std::string>{}
                                                         : campaign.Bearer(secret)});
  };
  EXPECT_EQ(reissue(1, "").Status, 401);
  EXPECT_EQ(reissue(1, old).Status, 401);  // the site's own key is not the organiser's
  EXPECT_EQ(reissue(2, campaign.Token).Status, 404);
  const HttpAnswer issued = reissue(1, campaign.Token);
  ASSERT_EQ(issued.Status, 200);
  const std::string key = Member(issued.Body, "key");
  EXPECT_EQ(issued.Body, "{\"id\": 1, \"key\": \"" + key + "\"}\n");
  ASSERT_EQ(key.size(), 43u);
  EXPECT_NE(key, old);
  const std::string entry =
      R"({"observer": "Anna", "latitude": 52.16, "longitude": 4.49, "contact": "I", "time": "05:20:41.5"})";
  const auto post = [&](const std::string& secret) {
    return Ask(campaign.Port, {.Method = "POST",
                               .Path = "/api/entries",
                               .Body = entry,
                               .ContentType = Json,
                               .Headers = campaign.Bearer(secret)});
  };
  // The old key is as a key that is no site's, everywhere, at once.
  const HttpAnswer refused = post(old);
  EXPECT_EQ(refused.Status, 403);
  EXPECT_EQ(refused.Body, "{\"error\": \"the key is no site's\", \"field\": \"\"}\n");
  EXPECT_EQ(Get(campaign.Port, "/site/" + old).Status, 404);
  EXPECT_EQ(Get(campaign.Port, "/site", {{"Cookie", cookie}}).Status, 401);
  EXPECT_EQ(PutSite(campaign, 1, R"({"latitude": 52.2, "longitude": 4.5})", old).Status, 403);
  // The new one opens the site and takes its entries.
  EXPECT_EQ(post(key).Status, 201);
  const HttpAnswer entered = Get(campaign.Port, "/site/" + key);
  EXPECT_EQ(entered.Status, 303);
  EXPECT_EQ(Get(campaign.Port, "/site", {{"Cookie", Cookie(entered)}}).Status, 200);
}

TEST(ServerSites, RegistrationWarnsWithoutRefusing) {
  Campaign campaign;
  ASSERT_GT(campaign.Port, 0);
  std::string key;
  const HttpAnswer first = RegisterSite(
      campaign.Port, R"({"observer": "Ibadan", "latitude": 7.38, "longitude": 3.93})", key);
  EXPECT_EQ(first.Body,
            "{\"id\": 1, \"key\": \"" + key + "\", \"status\": \"active\", \"warnings\": []}\n");
  RegisterSite(campaign.Port, R"({"observer": "Abeokuta", "latitude": 7.15, "longitude": 3.35})",
               key);
  // Distances as in site_warnings_test: 749.6 km and 72.6 km to Abeokuta.
  const HttpAnswer lagos = RegisterSite(
      campaign.Port, R"({"observer": "Lagos", "latitude": 6.5, "longitude": -3.4})", key);
  EXPECT_EQ(lagos.Status, 201);
  EXPECT_EQ(lagos.Body,
            "{\"id\": 3, \"key\": \"" + key +
                "\", \"status\": \"active\", \"warnings\": [\"Read with the longitude's sign "
                "turned, (6.5, 3.4) lies on land 73 km from the nearest other site ('Abeokuta'), "
                "against 750 km as given: check the longitude's sign (east positive, west "
                "negative).\"]}\n");
  // The site page says it too, beside the map with the site marked.
  const std::string cookie = Cookie(Get(campaign.Port, "/site/" + key));
  const HttpAnswer page = Get(campaign.Port, "/site", {{"Cookie", cookie}});
  EXPECT_NE(page.Body.find("<ul id=\"site-warnings\" class=\"error\">\n<li>Read with the "
                           "longitude&apos;s sign turned, (6.5, 3.4)"),
            std::string::npos)
      << page.Body;
  EXPECT_NE(page.Body.find(" id=\"map-site\" fill=\"#d01c1c\""), std::string::npos);
  // The owner's form of correction: a fault beside its field, the values
  // kept; a good one leads back to the page, the warning gone.
  const HttpAnswer bad =
      PostForm(campaign.Port, "/site/" + key + "/place", "latitude=6.5&longitude=3.4+E&height=");
  EXPECT_EQ(bad.Status, 400);
  EXPECT_NE(bad.Body.find("value=\"3.4 E\""), std::string::npos);
  EXPECT_NE(bad.Body.find("<p class=\"error\" id=\"error-longitude\">"), std::string::npos)
      << bad.Body;
  const HttpAnswer good =
      PostForm(campaign.Port, "/site/" + key + "/place", "latitude=6.5&longitude=3.4&height=40");
  EXPECT_EQ(good.Status, 303);
  EXPECT_EQ(HeaderOf(good, "location"), "/site");
  const HttpAnswer corrected = Get(campaign.Port, "/site", {{"Cookie", cookie}});
  EXPECT_EQ(corrected.Body.find("site-warnings"), std::string::npos);
  EXPECT_NE(corrected.Body.find("<table id=\"site-history\" class=\"cards\">"), std::string::npos);
}

// The organiser's forms of a site: each needs the session and its token
// (a form without it changes nothing), a fault is beside its field, and a
// new link is shown once.
TEST(ServerSites, TheOrganisersFormsOfASiteNeedItsSession) {
  Campaign campaign;
  ASSERT_GT(campaign.Port, 0);
  std::string old;
  ASSERT_EQ(RegisterSite(campaign.Port,
                         R"({"observer": "Anna", "latitude": 52.16, "longitude": 4.49})", old)
                .Status,
            201);
  const std::string session = Cookie(Get(campaign.Port, "/organiser?token=" + campaign.Token));
  const HttpAnswer page = Get(campaign.Port, "/organiser/sites/1", {{"Cookie", session}});
  ASSERT_EQ(page.Status, 200);
  EXPECT_EQ(Get(campaign.Port, "/organiser/sites/1").Status, 401);
  EXPECT_EQ(Get(campaign.Port, "/organiser/sites/2", {{"Cookie", session}}).Status, 404);
  const std::string mark = "name=\"csrf\" value=\"";
  const std::size_t at = page.Body.find(mark);
  ASSERT_NE(at, std::string::npos);
  const std::string csrf = page.Body.substr(at + mark.size(), 43);
  const auto post = [&](const std::string& path, const std::string& form,
                        const std::string& cookie) {
    std::map<std::string, std::string> headers;
    if (!cookie.empty()) headers["Cookie"] = cookie;
    return PostForm(campaign.Port, path, form, headers);
  };
  EXPECT_EQ(post("/organiser/sites/1/key", "", session).Status, 403);
  EXPECT_EQ(post("/organiser/sites/1/key", "csrf=" + csrf, "").Status, 403);
  EXPECT_EQ(post("/organiser/sites/1/place", "latitude=1&longitude=1", session).Status, 403);
  EXPECT_EQ(Get(campaign.Port, "/site/" + old).Status, 303);  // nothing changed
  const HttpAnswer bad =
      post("/organiser/sites/1/place", "csrf=" + csrf + "&latitude=95&longitude=4.49", session);
  EXPECT_EQ(bad.Status, 400);
  EXPECT_NE(bad.Body.find("value=\"95\""), std::string::npos);
  EXPECT_NE(bad.Body.find("<p class=\"error\" id=\"error-latitude\">&quot;95&quot; is not a "
                          "latitude from -90 to 90 degrees</p>"),
            std::string::npos)
      << bad.Body;
  const HttpAnswer good =
      post("/organiser/sites/1/place", "csrf=" + csrf + "&latitude=52.157&longitude=4.485&height=2",
           session);
  EXPECT_EQ(good.Status, 303);
  EXPECT_EQ(HeaderOf(good, "location"), "/organiser/sites/1");
  const HttpAnswer issued = post("/organiser/sites/1/key", "csrf=" + csrf, session);
  EXPECT_EQ(issued.Status, 200);
  const std::string link = "<p id=\"new-link\">";
  const std::size_t shown = issued.Body.find(link);
  ASSERT_NE(shown, std::string::npos);
  const std::size_t href = issued.Body.find("href=\"/site/", shown);
  ASSERT_NE(href, std::string::npos);
  const std::string key = issued.Body.substr(href + 12, 43);
  EXPECT_EQ(Get(campaign.Port, "/site/" + old).Status, 404);
  EXPECT_EQ(Get(campaign.Port, "/site/" + key).Status, 303);
  EXPECT_EQ(Get(campaign.Port, "/organiser/sites/1", {{"Cookie", session}}).Body.find(link),
            std::string::npos);
  const HttpAnswer site = Get(campaign.Port, "/api/sites/1", campaign.Bearer(key));
  EXPECT_EQ(Member(site.Body, "latitude"), "52.157");
  EXPECT_EQ(Member(site.Body, "height"), "2");
}

}  // namespace TRANSIT_TEST_FILE
