// transit-server's organiser as a process: the API's reject and restore
// with an empty body or a reason, the reason kept in the export that
// transit-campaign reads as before, and the organiser's page, its choices
// and the answers of its actions, each compared exactly.

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/process.h"
#include "tests/server_process.h"
#include "tests/site_keys.h"

namespace TRANSIT_TEST_FILE {

// The organiser's token and the csrf value are each read as exactly this many characters, straight
// after the text that comes before them in init's output or in the page.
constexpr std::size_t TokenLength = 43;

// A campaign of 2004's timings made by init, served until the test ends.
struct Campaign {
  // Files is declared first, so the scratch folder exists before the constructor runs init in it
  // and points the database and the server's standard error there.
  ScratchFolder Files = MakeScratchFolder();
  std::string Token;
  ServerProcess Server;
  int Port = 0;
  SiteKeys Keys;

  // more is appended after init's own arguments, so a test can add init options; none of the tests
  // here passes any. Init runs before StartServer because the server is started on the database
  // that init made.
  explicit Campaign(const std::vector<std::string>& more = {}) {
    std::vector<std::string> arguments = {"init",    "--db",       Path("campaign.db"),
                                          "--date",  "2004-06-08", "--kind",
                                          "timings", "--title",    "Schools"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const RunResult init =
        RunProgram(SERVER_BINARY, {.Arguments = arguments, .WorkingDirectory = Files.Path});
    EXPECT_EQ(init.ExitStatus, 0) << init.Err;
    const std::string prefix = "campaign: Schools\ntoken: ";
    // The token follows "token: " on init's second line. When the output does not start with the
    // expected prefix, Token stays empty and every organiser request then carries no valid token.
    if (init.Out.starts_with(prefix)) Token = init.Out.substr(prefix.size(), TokenLength);
    // --rate-limit 0 keeps the many posts of a test from being answered 429. Port stays 0 when the
    // server did not start, which each test checks with ASSERT_GT before it uses the port.
    if (StartServer(SERVER_BINARY, Path("campaign.db"), {"--rate-limit", "0"}, Files.Path,
                    Server)) {
      Port = Server.Port;
    }
  }
  // Stopping the server with SIGTERM must give exit status 0, and its standard error must be empty
  // over the whole test; the folder holding the database and the error file is removed only after
  // that check.
  ~Campaign() {
    const ServerEnd end = StopServer(Server);
    EXPECT_EQ(end.ExitStatus, 0) << ServerErrors(Server);
    EXPECT_EQ(ServerErrors(Server), "");
    RemoveScratchFolder(Files);
  }
  std::string Path(const std::string& name) const { return Files.Path + "/" + name; }
  // Headers for the API's organiser requests: the token init printed, sent as a bearer token.
  std::map<std::string, std::string> Organiser() const {
    return {{"Authorization", "Bearer " + Token}};
  }
  // The organiser's session cookie, from the secret link.
  std::string Session() const {
    const HttpAnswer link = Get(Port, "/organiser?token=" + Token);
    const std::string cookie = HeaderOf(link, "set-cookie");
    // The Set-Cookie value is cut at its first ';' to keep only name=value, dropping attributes
    // such as HttpOnly, so that it can be sent back as a Cookie header.
    return cookie.substr(0, cookie.find(';'));
  }
};

// The first rows of 2004's noise-free timings, as JSON bodies.
std::vector<std::string> ExampleEntries(std::size_t count) {
  std::ifstream in(std::string(TRANSIT_TEST_DATA) + "/campaign-2004-venus-timings.csv");
  const std::vector<std::string> names = {"observer", "latitude", "longitude",
                                          "height",   "contact",  "time"};
  std::vector<std::string> bodies;
  bool header = true;
  // The loop stops once count bodies are made or the file ends. Blank lines and '#' lines are
  // skipped, and the first remaining line is the header, which is dropped.
  for (std::string line; bodies.size() < count && std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::istringstream cells(line);
    std::string body = "{";
    // Cells are taken in the order of names, whatever the header says, and each is written as a
    // JSON string. A row with fewer cells gives empty strings for the rest. body.size() > 1
    // becomes true once a member follows "{", so ", " goes only between members.
    for (const std::string& name : names) {
      std::string cell;
      std::getline(cells, cell, ',');
      body += std::string(body.size() > 1 ? ", " : "") + "\"" + name + "\": \"" + cell + "\"";
    }
    bodies.push_back(body + "}");
  }
  return bodies;
}

// Takes the text after "database_revision": in the public result, up to the next comma. It returns
// "" when the member is absent, so a comparison with a number then fails.
std::string DatabaseRevision(int port) {
  const std::string body = Get(port, "/api/result").Body;
  const std::string key = "\"database_revision\": ";
  const std::size_t at = body.find(key);
  return at == std::string::npos
             ? ""
             : body.substr(at + key.size(), body.find(',', at) - at - key.size());
}

// Reject and restore take no body at all, an empty one of any type, an
// empty object, or a reason; every other body is refused and changes
// nothing.
TEST(ServerOrganiser, RejectAndRestoreTakeAnEmptyBodyOrAReason) {
  Campaign campaign;
  ASSERT_GT(campaign.Port, 0);
  const int port = campaign.Port;
  // Entry 1 is posted once, and every way below acts on that entry; 201 means the entry was new.
  ASSERT_EQ(PostWithSite(port, campaign.Keys, ExampleEntries(1)[0]).Status, 201);
  struct Way {
    std::string What;
    // Send builds its own request, so each way can differ in its body, its length and its
    // Content-Type.
    HttpAnswer (*Send)(int port, const std::string& path, const Campaign& campaign);
  };
  // Each way judges entry 1 in turn: rejected, restored, rejected...
  const std::vector<Way> ways = {
      {"no body, no length, no type",
       [](int port, const std::string& path, const Campaign& c) {
         // The request is written by hand with neither a Content-Length nor a Content-Type, which
         // no other way sends. Connection: close lets the answer be read whole until the socket
         // ends.
         const std::string raw = AskRaw(port, "POST " + path +
                                                  " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                                  "Authorization: Bearer " +
                                                  c.Token + "\r\nConnection: close\r\n\r\n");
         HttpAnswer answer;
         // Only a 200 status line is recognised; any other status gives 0, so the check below
         // fails without the real code being parsed. The body is everything after the first blank
         // line.
         answer.Status = raw.starts_with("HTTP/1.1 200 ") ? 200 : 0;
         answer.Body = raw.substr(raw.find("\r\n\r\n") + 4);
         return answer;
       }},
      {"an empty body, no type",
       [](int port, const std::string& path, const Campaign& c) {
         return Ask(port, {.Method = "POST", .Path = path, .Headers = c.Organiser()});
       }},
      {"an empty JSON body",
       [](int port, const std::string& path, const Campaign& c) {
         return PostJson(port, path, "", c.Organiser());
       }},
      {"an empty form", [](int port, const std::string& path,
                           const Campaign& c) { return PostForm(port, path, "", c.Organiser()); }},
      {"an empty object",
       [](int port, const std::string& path, const Campaign& c) {
         return PostJson(port, path, "{}", c.Organiser());
       }},
      {"a reason",
       [](int port, const std::string& path, const Campaign& c) {
         return PostJson(port, path, R"({"reason": "an hour off"})", c.Organiser());
       }},
  };
  // The ways alternate. With six ways, entry 1 is rejected three times and restored three times
  // and ends active, and each answer must name the state that its action has just set.
  bool reject = true;
  for (const Way& way : ways) {
    const std::string path = std::string("/api/entries/1/") + (reject ? "reject" : "restore");
    const HttpAnswer answer = way.Send(port, path, campaign);
    EXPECT_EQ(answer.Status, 200) << way.What;
    EXPECT_EQ(answer.Body, std::string("{\"id\": 1, \"status\": \"") +
                               (reject ? "rejected" : "active") + "\"}\n")
        << way.What;
    reject = !reject;
  }
  EXPECT_EQ(DatabaseRevision(port), "7");  // the entry and six judgements

  struct Refusal {
    std::string Body, Type;
    int Status;
    std::string Answer;
  };
  const std::string json = "application/json";
  // Each refusal is sent as a restore of entry 1, which is active after the six ways. In the
  // second case the JSON "\n" escape puts a real line break in the reason, and the error shows it
  // as \x0A. The third case sends 101 characters, one over the limit, and the message quotes only
  // the first 60 followed by "...".
  const std::vector<Refusal> refusals = {
      {R"({"why": "late"})", json, 400,
       R"({"error": "is not a member of a judgement: give only \"reason\"", "field": "why"})"},
      {R"({"reason": "two\nlines"})", json, 400,
       R"({"error": "\"two\\x0Alines\" holds a line break or a control character", "field": "reason"})"},
      {"{\"reason\": \"" + std::string(101, 'a') + "\"}", json, 400,
       R"({"error": "\")" + std::string(60, 'a') +
           R"(...\" is longer than 100 characters", "field": "reason"})"},
      {"reason=late", "application/x-www-form-urlencoded", 415,
       R"j({"error": "the body is not JSON (Content-Type: application/json)", "field": ""})j"},
  };
  // None of these requests may change the database; the revision check at the end of the test
  // confirms it.
  for (const Refusal& r : refusals) {
    const HttpAnswer answer = Ask(port, {.Method = "POST",
                                         .Path = "/api/entries/1/restore",
                                         .Body = r.Body,
                                         .ContentType = r.Type,
                                         .Headers = campaign.Organiser()});
    EXPECT_EQ(answer.Status, r.Status) << r.Body;
    EXPECT_EQ(answer.Body, r.Answer + "\n") << r.Body;
  }
  // Without the token the body is not looked at.
  EXPECT_EQ(PostJson(port, "/api/entries/1/restore", R"({"why": 1})").Status, 401);
  // Still 7: neither the refused bodies nor the request without a token wrote anything.
  EXPECT_EQ(DatabaseRevision(port), "7");
}

// The reasons go into the export after its records, as comments; the
// reduction of the export is the very one of it without them.
TEST(ServerOrganiser, TheExportKeepsEachReasonAndReducesAsWithoutIt) {
  Campaign campaign;
  ASSERT_GT(campaign.Port, 0);
  const int port = campaign.Port;
  // 24 rows are posted so that entries 5 and 9 exist, with ids in the order of the file.
  for (const std::string& body : ExampleEntries(24)) {
    ASSERT_EQ(PostWithSite(port, campaign.Keys, body).Status, 201) << body;
  }
  // This reason holds a comma, and the comment line checked below must keep it whole.
  EXPECT_EQ(PostJson(port, "/api/entries/5/reject", R"({"reason": "clock, an hour off"})",
                     campaign.Organiser())
                .Status,
            200);
  // Rejected with an empty body, so its comment line ends at "organiser" and gives no reason.
  EXPECT_EQ(PostJson(port, "/api/entries/9/reject", "", campaign.Organiser()).Status, 200);
  const HttpAnswer csv = Get(port, "/api/export.csv", campaign.Organiser());
  ASSERT_EQ(csv.Status, 200);
  // Entries 5 and 9 are Vienna 1's II and Oslo 1's II, the 5th and 9th rows.
  const std::string comments =
      "# entry 5 rejected by the organiser: clock, an hour off\n"
      "# \"Vienna 1\",\"48.411\",\"16.57\",\"266\",\"II\",\"05:39:30.50\",\"\",\"\"\n"
      "# entry 9 rejected by the organiser\n"
      "# \"Oslo 1\",\"60.396\",\"9.933\",\"86\",\"II\",\"05:39:03.21\",\"\",\"\"\n";
  // The judged entries come after all the records: a comment line with the reason, then the row
  // itself behind "# ", so a reader that skips '#' lines sees neither.
  ASSERT_TRUE(csv.Body.ends_with(comments)) << csv.Body;
  WriteFile(campaign.Path("with.csv"), csv.Body);
  // without.csv is the same export with the trailing comments cut off, so the two files differ
  // only in those lines.
  WriteFile(campaign.Path("without.csv"), csv.Body.substr(0, csv.Body.size() - comments.size()));
  // transit-campaign runs in the scratch folder on the bare file name, with the campaign's date
  // and planet.
  const auto reduce = [&campaign](const std::string& file) {
    return RunProgram(CAMPAIGN_BINARY,
                      {.Arguments = {"--date", "2004-06-08", "--planet", "venus", file},
                       .WorkingDirectory = campaign.Files.Path});
  };
  const RunResult with = reduce("with.csv");
  const RunResult without = reduce("without.csv");
  EXPECT_EQ(with.ExitStatus, 0) << with.Err;
  EXPECT_EQ(with.ExitStatus, without.ExitStatus);
  EXPECT_EQ(with.Err, "");
  EXPECT_EQ(without.Err, "");
  // Equal output shows that the comments change nothing in the reduction. The search for
  // "Astronomical unit: " makes sure that a result was produced at all, and not two equal
  // failures.
  EXPECT_EQ(with.Out, without.Out);
  EXPECT_NE(with.Out.find("Astronomical unit: "), std::string::npos) << with.Out;
}

// The page's choices pick the entries; an action leads back to the page as
// chosen, and a refused one is the page itself with why.
TEST(ServerOrganiser, ThePageKeepsItsChoicesThroughEachAction) {
  Campaign campaign;
  ASSERT_GT(campaign.Port, 0);
  const int port = campaign.Port;
  // The 11 rows become entries 1 to 11 at revisions 1 to 11.
  for (const std::string& body : ExampleEntries(11)) {
    ASSERT_EQ(PostWithSite(port, campaign.Keys, body).Status, 201) << body;
  }
  std::string key;
  // This site posts no entry. The final revision of 13 shows that registering it wrote no
  // revision.
  ASSERT_EQ(
      RegisterSite(port, R"({"observer": "BG Graz", "latitude": 47.07, "longitude": 15.44})", key)
          .Status,
      201);
  const std::string session = campaign.Session();
  const std::map<std::string, std::string> cookie = {{"Cookie", session}};
  // contact=II and site=oslo narrow the 11 entries down to one, entry 9.
  const HttpAnswer chosen = Get(port, "/organiser?contact=II&site=oslo", cookie);
  ASSERT_EQ(chosen.Status, 200);
  EXPECT_NE(chosen.Body.find("<p id=\"shown\">1 of 11 entries shown.</p>"), std::string::npos)
      << chosen.Body;
  EXPECT_NE(chosen.Body.find("<tr id=\"entry-9\">"), std::string::npos);
  EXPECT_EQ(chosen.Body.find("<tr id=\"entry-8\">"), std::string::npos);
  // The site with no entry, with its coordinates, in a table of its own.
  const HttpAnswer all = Get(port, "/organiser", cookie);
  // The site's row has an id of 4, its name and coordinates, and an empty height cell, since none
  // was given.
  EXPECT_NE(all.Body.find("<tr id=\"silent-4\"><td data-label=\"site\">4</td><td "
                          "data-label=\"name\">BG Graz</td><td data-label=\"latitude\">47.07</"
                          "td><td data-label=\"longitude\">15.44</td><td "
                          "data-label=\"height\"></td></tr>"),
            std::string::npos)
      << all.Body;
  const std::string field = "name=\"csrf\" value=\"";
  const std::size_t at = chosen.Body.find(field);
  ASSERT_NE(at, std::string::npos);
  // The csrf value is read from the page's hidden field and sent, together with the session
  // cookie, in every form post below.
  const std::string csrf = chosen.Body.substr(at + field.size(), TokenLength);
  // back carries the page's query, form-encoded, so that the server can send the organiser back to
  // the page as it was chosen.
  const std::string back = "&back=" + FormEncoded("?contact=II&site=oslo");

  // The form encodes spaces as '+', and the page must then show the reason as "late by a minute".
  const HttpAnswer rejected = PostForm(port, "/organiser/entries/9/reject",
                                       "csrf=" + csrf + "&reason=late+by+a+minute" + back, cookie);
  EXPECT_EQ(rejected.Status, 303);
  // The redirection is the chosen page, with an anchor on the judged entry's row.
  EXPECT_EQ(HeaderOf(rejected, "location"), "/organiser?contact=II&site=oslo#entry-9");
  const HttpAnswer after = Get(port, "/organiser?contact=II&site=oslo", cookie);
  // The apostrophe in the column heading is escaped as &apos; in the page.
  EXPECT_NE(after.Body.find("<td data-label=\"status\">rejected by the organiser</td><td "
                            "data-label=\"organiser&apos;s reason\">late by a minute</td>"),
            std::string::npos)
      << after.Body;

  // The entry's history keeps the reason with the version it made
  // (revision 12: after the 11 entries).
  const HttpAnswer history = Get(port, "/organiser/entries/9", cookie);
  EXPECT_EQ(history.Status, 200);
  const std::string cells =
      "<td data-label=\"what\">contact II at 05:39:03.21 UT</td><td "
      "data-label=\"latitude\">60.396</td><td data-label=\"longitude\">9.933</td><td "
      "data-label=\"organiser&apos;s reason\">";
  // Revision 9 is entry 9 as posted, with no reason. Revision 12 is its rejection, the first write
  // after the 11 entries, and it carries the reason.
  EXPECT_NE(history.Body.find("<tr><td data-label=\"revision\">9</td><td "
                              "data-label=\"state\">active</td>" +
                              cells +
                              "</td></tr>\n<tr><td data-label=\"revision\">12</td><td "
                              "data-label=\"state\">rejected</td>" +
                              cells + "late by a minute</td></tr>\n</table>"),
            std::string::npos)
      << history.Body;
  // An unknown entry has no history and gets 404; without the session cookie the answer is 401.
  EXPECT_EQ(Get(port, "/organiser/entries/99", cookie).Status, 404);
  EXPECT_EQ(Get(port, "/organiser/entries/9").Status, 401);

  // A restoration that clashes: Oslo 1's contact II entered again meanwhile.
  ASSERT_EQ(PostWithSite(port, campaign.Keys,
                         R"({"observer": "Oslo 1", "latitude": "60.396", "longitude": "9.933",)"
                         R"( "height": "86", "contact": "II", "time": "05:39:04.21"})")
                .Status,
            201);
  // Restoring entry 9 would give Oslo 1 two contact II entries, so the server answers 409 with the
  // page itself instead of a redirection.
  const HttpAnswer clash =
      PostForm(port, "/organiser/entries/9/restore", "csrf=" + csrf + back, cookie);
  EXPECT_EQ(clash.Status, 409);
  EXPECT_NE(clash.Body.find("<p class=\"error\" id=\"error\">Not changed, entry 9: "),
            std::string::npos)
      << clash.Body;
  // The refused page keeps the choices carried by back: contact II stays selected, and the page
  // now shows 2 of 12 entries, the old and the new Oslo II.
  EXPECT_NE(clash.Body.find("<option selected>II</option>"), std::string::npos);
  EXPECT_NE(clash.Body.find("<p id=\"shown\">2 of 12 entries shown.</p>"), std::string::npos);
  const HttpAnswer missing =
      PostForm(port, "/organiser/entries/99/reject", "csrf=" + csrf + back, cookie);
  EXPECT_EQ(missing.Status, 404);
  EXPECT_NE(missing.Body.find("Not changed, entry 99: there is no such entry."), std::string::npos);
  // This post has no back field, and the reason's length is checked all the same; the message
  // quotes the first 60 characters followed by "...".
  const HttpAnswer longReason =
      PostForm(port, "/organiser/entries/1/reject",
               "csrf=" + csrf + "&reason=" + std::string(101, 'a'), cookie);
  EXPECT_EQ(longReason.Status, 400);
  EXPECT_NE(longReason.Body.find("Not changed, entry 1: the reason &quot;" + std::string(60, 'a') +
                                 "...&quot; is longer than 100 characters."),
            std::string::npos)
      << longReason.Body;
  // 11 entries, one rejection, one new entry: nothing more was written.
  EXPECT_EQ(DatabaseRevision(port), "13");
}

}  // namespace TRANSIT_TEST_FILE
