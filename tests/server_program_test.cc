// transit-server run as a process: its command line, and its answers over
// HTTP on the loopback, each compared whole; the export it gives reduced by
// transit-campaign itself.

#include <chrono>
#include <cmath>
#include <cstdio>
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

// Init's token, an entry's key, a site's key and the csrf field are each read as a slice of
// exactly this many characters.
constexpr std::size_t TokenLength = 43;
// The Content-Type of the PUT requests below.
const std::string Json = "application/json";

// Each test, or each case that makes its own Scratch, starts in a fresh folder, which is removed
// when the Scratch is destroyed.
struct Scratch {
  ScratchFolder Folder = MakeScratchFolder();
  ~Scratch() { RemoveScratchFolder(Folder); }
  std::string Path(const std::string& name) const { return Folder.Path + "/" + name; }
};

// Runs transit-server to its end in the scratch folder, for the command-line tests, which start no
// server.
RunResult RunServer(const Scratch& scratch, const std::vector<std::string>& arguments) {
  return RunProgram(SERVER_BINARY,
                    {.Arguments = arguments, .WorkingDirectory = scratch.Folder.Path});
}

// A campaign made by init, served until the test ends; its organiser's token.
struct Campaign {
  Scratch Files;
  std::string Token;
  ServerProcess Server;
  int Port = 0;
  SiteKeys Keys;  // of the sites registered through the API

  // Members are built in order, so the folder exists when init runs in it. Files is destroyed
  // after the body of ~Campaign, so the server is stopped before its folder goes.
  Campaign(const std::string& kind, const std::string& date,
           const std::vector<std::string>& options = {}) {
    const RunResult init = RunServer(Files, {"init", "--db", Files.Path("campaign.db"), "--date",
                                             date, "--kind", kind, "--title", "Schools"});
    EXPECT_EQ(init.ExitStatus, 0) << init.Err;
    const std::string prefix = "campaign: Schools\ntoken: ";
    EXPECT_TRUE(init.Out.starts_with(prefix)) << init.Out;
    // Token is taken only when the output is long enough, so substr stays within the string;
    // otherwise Token stays empty.
    if (init.Out.size() >= prefix.size() + TokenLength) {
      Token = init.Out.substr(prefix.size(), TokenLength);
    }
    // options go to the server, not to init, and the server's standard error goes into the scratch
    // folder.
    if (StartServer(SERVER_BINARY, Files.Path("campaign.db"), options, Files.Folder.Path, Server)) {
      Port = Server.Port;
    }
  }
  // SIGTERM must end the server by itself within ServerWait. Unlike the organiser test, standard
  // error is not required to be empty here.
  ~Campaign() {
    const ServerEnd end = StopServer(Server);
    EXPECT_EQ(end.ExitStatus, 0) << ServerErrors(Server);  // SIGTERM ends it with status 0
    EXPECT_FALSE(end.TimedOut);
  }
  std::map<std::string, std::string> Organiser() const {
    return {{"Authorization", "Bearer " + Token}};
  }
};

// An entry posted with its site's key, the site registered first when new.
HttpAnswer Post(Campaign& campaign, const std::string& json) {
  return PostWithSite(campaign.Port, campaign.Keys, json);
}

// The value of a member of a flat JSON answer, as written.
std::string Member(const std::string& json, const std::string& name) {
  // The opening quote in the key keeps "revision" from matching inside "database_revision". The
  // first match in the answer is the one used.
  const std::string key = "\"" + name + "\": ";
  const std::size_t at = json.find(key);
  // A marker text rather than "" makes a failed comparison show which member was missing.
  if (at == std::string::npos) return "(no " + name + ")";
  const std::size_t start = at + key.size();
  // A quoted value runs to the next quote, and any other value runs to the next ',' or '}'. In
  // {"id": 1, "key": "abc"}, id gives 1 and key gives abc.
  if (json[start] == '"') return json.substr(start + 1, json.find('"', start + 1) - start - 1);
  return json.substr(start, json.find_first_of(",}", start) - start);
}

// Waits (bounded) until the result includes revision, and returns it.
std::string ResultAt(int port, long revision) {
  const auto deadline = std::chrono::steady_clock::now() + ServerWait;
  std::string body;
  // The result can lag behind the writes, so it is polled every 20 ms. atol of the "(no revision)"
  // marker is 0, so an answer without a revision keeps the loop waiting.
  while (std::chrono::steady_clock::now() < deadline) {
    body = Get(port, "/api/result").Body;
    if (std::atol(Member(body, "revision").c_str()) >= revision) return body;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // After the deadline the test fails, but the last body is still returned, so the checks that
  // follow still run.
  ADD_FAILURE() << "the result did not reach revision " << revision << ": " << body;
  return body;
}

// The latitude is a JSON number and the longitude a string; both are accepted, and the entries
// list shows both as strings.
const std::string AnnaI =
    R"({"observer": "Anna", "latitude": 52.16, "longitude": "4.49", "contact": "I",)"
    R"( "time": "05:20:41.5"})";

TEST(ServerProgram, InitPrintsTheTitleAndATokenAndRefusesASecondCampaign) {
  Scratch scratch;
  const std::string db = scratch.Path("campaign.db");
  const RunResult init = RunServer(
      scratch, {"init", "--db", db, "--date", "2004-06-08", "--kind", "timings", "--title", "A"});
  EXPECT_EQ(init.ExitStatus, 0);
  EXPECT_EQ(init.Err, "");
  // The output is exactly the two lines, with a token of TokenLength characters between "token: "
  // and the final line end.
  ASSERT_EQ(init.Out.size(), std::string("campaign: A\ntoken: \n").size() + TokenLength)
      << init.Out;
  EXPECT_TRUE(init.Out.starts_with("campaign: A\ntoken: "));
  // 19 is the length of "campaign: A\ntoken: ". The token may use only letters, digits, '-' and
  // '_'.
  EXPECT_EQ(
      init.Out.substr(19, TokenLength)
          .find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
      std::string::npos);
  // A second init on the same database fails with status 1, and the first campaign stays in place.
  const RunResult again = RunServer(
      scratch, {"init", "--db", db, "--date", "2004-06-08", "--kind", "timings", "--title", "B"});
  EXPECT_EQ(again.ExitStatus, 1);
  EXPECT_EQ(again.Out, "");
  EXPECT_EQ(again.Err, "transit-server: " + db + ": already holds a campaign\n");
}

TEST(ServerProgram, InitChecksTheDateAsTransitCampaignDoes) {
  struct Case {
    std::vector<std::string> Date;
    std::string Err;
  };
  // Each case must fail with status 1 before any database file is made. Only the start of the
  // message is compared, since for 2004-06-32 the reason follows the option.
  const std::vector<Case> cases = {
      {{"--date", "2004-06-32"}, "--date 2004-06-32: "},
      {{"--date", "2004-06-09"},
       "2004-06-09: neither Mercury nor Venus transits on that date: give --planet\n"},
      {{"--date", "2004-06-08", "--planet", "mercury"},
       "2004-06-08: Mercury is not in transit on that date\n"},
  };
  for (const Case& c : cases) {
    Scratch scratch;
    std::vector<std::string> arguments = {
        "init", "--db", scratch.Path("c.db"), "--kind", "positions", "--title", "T"};
    arguments.insert(arguments.end(), c.Date.begin(), c.Date.end());
    const RunResult init = RunServer(scratch, arguments);
    EXPECT_EQ(init.ExitStatus, 1) << c.Err;
    EXPECT_EQ(init.Out, "");
    EXPECT_TRUE(init.Err.starts_with("transit-server: " + c.Err)) << init.Err;
    EXPECT_FALSE(FileExists(scratch.Path("c.db"))) << c.Err;
  }
}

TEST(ServerProgram, RefusesWrongCommandLinesWithStatus2) {
  struct Case {
    std::vector<std::string> Arguments;
    std::string Complaint;
  };
  // Each complaint must come alone on standard error, followed by the --help hint, with status 2.
  // The cases cover init's options given without init, and the server's options given with it.
  const std::vector<Case> cases = {
      {{}, "--db: missing"},
      {{"--db", "c.db", "--listen", "localhost:80"},
       "--listen localhost:80: not an IPv4 ADDRESS:PORT"},
      {{"--db", "c.db", "--listen", "127.0.0.1:65536"},
       "--listen 127.0.0.1:65536: not an IPv4 ADDRESS:PORT"},
      {{"--db", "c.db", "--rate-limit", "-1"},
       "--rate-limit -1: not a whole number from 0 to 1000000"},
      {{"--db", "c.db", "--trusted-proxy", "proxy"}, "--trusted-proxy proxy: not an IPv4 address"},
      {{"--db", "c.db", "--kind", "timings"}, "--kind: goes with init"},
      {{"--db", "c.db", "serve"}, "serve: unexpected argument"},
      {{"init", "--db", "c.db", "--date", "2004-06-08", "--kind", "timings"}, "--title: missing"},
      {{"init", "--db", "c.db", "--date", "2004-06-08", "--kind", "times", "--title", "T"},
       "--kind times: not timings or positions"},
      {{"init", "--db", "c.db", "--date", "2004-06-08", "--kind", "timings", "--title", "T",
        "--listen", "127.0.0.1:1"},
       "--listen: goes without init"},
      {{"init", "--db", "c.db", "--date", "2004-06-08", "--kind", "timings", "--title", "a\nb"},
       "--title: holds a line break or a control character"},
      {{"init", "--db", "c.db", "--date", "2004-06-08", "--kind", "timings", "--title", "\xFF"},
       "--title: is not UTF-8 text"},
      {{"init", "--db", "c.db", "--date", "2004-06-08", "--kind", "timings", "--title", "T",
        "--sites", "maybe"},
       "--sites maybe: not open or approved"},
      {{"init", "--db", "c.db", "--date", "2012-06-06", "--kind", "positions", "--title", "T",
        "--positions-per-minute", "0"},
       "--positions-per-minute 0: not a whole number from 1 to 60"},
      {{"init", "--db", "c.db", "--date", "2012-06-06", "--kind", "positions", "--title", "T",
        "--positions-per-minute", "61"},
       "--positions-per-minute 61: not a whole number from 1 to 60"},
      {{"init", "--db", "c.db", "--date", "2004-06-08", "--kind", "timings", "--title", "T",
        "--positions-per-minute", "2"},
       "--positions-per-minute: goes with --kind positions"},
      {{"--db", "c.db", "--sites", "approved"}, "--sites: goes with init"},
  };
  for (const Case& c : cases) {
    Scratch scratch;
    const RunResult run = RunServer(scratch, c.Arguments);
    EXPECT_EQ(run.ExitStatus, 2) << c.Complaint;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "transit-server: " + c.Complaint + "\nTry 'transit-server --help'.\n");
  }
  // --help and --version succeed. The version line carries TRANSIT_VERSION as the build defines
  // it.
  Scratch scratch;
  const RunResult help = RunServer(scratch, {"--help"});
  EXPECT_EQ(help.ExitStatus, 0);
  EXPECT_TRUE(help.Out.starts_with("Usage: transit-server init --db FILE --date YYYY-MM-DD"))
      << help.Out;
  const RunResult version = RunServer(scratch, {"--version"});
  EXPECT_EQ(version.Out, std::string("transit-server ") + TRANSIT_VERSION + "\n");
}

TEST(ServerProgram, TakesAnEntryOnceAndAnswersEachFaultExactly) {
  Campaign campaign("timings", "2004-06-08");
  ASSERT_GT(campaign.Port, 0);
  const int port = campaign.Port;
  const HttpAnswer created = Post(campaign, AnnaI);
  EXPECT_EQ(created.Status, 201) << created.Body;
  EXPECT_TRUE(created.Body.starts_with("{\"id\": 1, \"key\": \"")) << created.Body;
  // The body's length fixes the key at TokenLength characters.
  EXPECT_EQ(created.Body.size(), std::string("{\"id\": 1, \"key\": \"\"}\n").size() + TokenLength);
  // Every answer is expected to carry these content and framing headers; here they are checked on
  // one.
  EXPECT_EQ(HeaderOf(created, "content-type"), "application/json; charset=utf-8");
  EXPECT_EQ(HeaderOf(created, "x-content-type-options"), "nosniff");
  EXPECT_EQ(HeaderOf(created, "x-frame-options"), "DENY");
  EXPECT_EQ(HeaderOf(created, "referrer-policy"), "same-origin");

  struct Case {
    std::string Body;
    int Status;
    std::string Answer;
  };
  const std::vector<Case> cases = {
      {AnnaI, 200, R"({"id": 1})"},  // the same again: nothing new
      // The same contact at another time.
      {R"({"observer": "Anna", "latitude": 52.16, "longitude": 4.49, "contact": "1",)"
       R"( "time": "05:20:42"})",
       409,
       R"({"error": "observer 'Anna' has already entered this contact (entry 1): correct or)"
       R"( withdraw that one", "field": "contact"})"},
      // The name at another site.
      {R"({"observer": "Anna", "latitude": 48.85, "longitude": 2.35, "contact": "II",)"
       R"( "time": "05:40:00"})",
       409,
       R"({"error": "the name 'Anna' is registered at another site: give that site's latitude,)"
       R"( longitude and height, or add your town to the name", "field": "observer"})"},
      {R"({"observer": "Bea", "latitude": 95, "longitude": 4, "contact": "I", "time": "05:20:00"})",
       400, R"({"error": "\"95\" is not a latitude from -90 to 90 degrees", "field": "latitude"})"},
      {R"({"observer": "Bea", "latitude": 50, "longitude": 4, "contact": "I", "time": "25:61:00"})",
       400,
       R"({"error": "\"25:61:00\" is not a time of day hh:mm:ss, with up to 6 decimals of a)"
       R"( second", "field": "time"})"},
      {R"({"observer": "Bea", "latitude": 50, "longitude": 4, "contact": "I"})", 400,
       R"({"error": "is missing", "field": "time"})"},
      {R"({"observer": "Bea", "latitude": 50, "longitude": 4, "contact": "I", "time": "05:20:00",)"
       R"( "x": 0.1})",
       400, R"({"error": "is not a field of a campaign of timings", "field": "x"})"},
      {R"({"observer": "Bea", "latitude": true})", 400,
       R"({"error": "is not a string or a number", "field": "latitude"})"},
      {"[1]", 400, R"({"error": "the body is not a JSON object", "field": ""})"},
  };
  for (const Case& c : cases) {
    const HttpAnswer answer = Post(campaign, c.Body);
    EXPECT_EQ(answer.Status, c.Status) << c.Body;
    EXPECT_EQ(answer.Body, c.Answer + "\n") << c.Body;
  }
  // The same valid body, sent as text/plain, is refused with 415 instead of being stored.
  const HttpAnswer text = Ask(
      port, {.Method = "POST", .Path = "/api/entries", .Body = AnnaI, .ContentType = "text/plain"});
  EXPECT_EQ(text.Status, 415);
  EXPECT_EQ(text.Body,
            R"j({"error": "the body is not JSON (Content-Type: application/json)", "field": ""})j"
            "\n");
  // 70 KiB of leading spaces make the body too large, and the answer is 413.
  const HttpAnswer large = Post(campaign, std::string(70 * 1024, ' ') + AnnaI);
  EXPECT_EQ(large.Status, 413);
  // Nothing of these changed the campaign: one entry, one revision.
  const std::string result = ResultAt(port, 1);
  EXPECT_EQ(Member(result, "entries"), "1");
  EXPECT_EQ(Member(result, "revision"), "1");
  EXPECT_EQ(Member(result, "database_revision"), "1");
}

TEST(ServerProgram, CorrectsAndWithdrawsAnEntryWithItsKeyOnly) {
  Campaign campaign("timings", "2004-06-08");
  ASSERT_GT(campaign.Port, 0);
  const int port = campaign.Port;
  const HttpAnswer created = Post(campaign, AnnaI);
  ASSERT_EQ(created.Status, 201);
  const std::string key = Member(created.Body, "key");
  const std::string corrected =
      R"({"observer": "Anna", "latitude": 52.16, "longitude": 4.49, "contact": "I",)"
      R"( "time": "05:20:43.0"})";
  // put sends the corrected body; an empty secret sends no Authorization header at all.
  const auto put = [&](const std::string& path, const std::string& secret) {
    std::map<std::string, std::string> headers;
    if (!secret.empty()) headers["Authorization"] = "Bearer " + secret;
    return Ask(port, {.Method = "PUT",
                      .Path = path,
                      .Body = corrected,
                      .ContentType = Json,
                      .Headers = headers});
  };
  // The order of refusals: no secret gives 401, the organiser's token gives 403, and the entry's
  // key on another id gives 404.
  EXPECT_EQ(put("/api/entries/1", "").Status, 401);
  EXPECT_EQ(put("/api/entries/1", campaign.Token).Status, 403);  // the organiser's is no entry's
  EXPECT_EQ(put("/api/entries/2", key).Status, 404);
  const HttpAnswer done = put("/api/entries/1", key);
  EXPECT_EQ(done.Status, 200);
  EXPECT_EQ(done.Body, "{\"id\": 1}\n");
  const HttpAnswer withdrawn = Ask(port, {.Method = "DELETE",
                                          .Path = "/api/entries/1",
                                          .Headers = {{"Authorization", "Bearer " + key}}});
  EXPECT_EQ(withdrawn.Status, 200);
  EXPECT_EQ(withdrawn.Body, "{\"id\": 1}\n");
  // Revision 3 is the post, the correction and the withdrawal.
  ResultAt(port, 3);
  const HttpAnswer entries = Get(port, "/api/entries");
  // A withdrawn entry stays in the public list with its corrected time and the status "withdrawn".
  // Every value is a string, empty where none was given, and residual is null.
  EXPECT_EQ(
      entries.Body,
      R"({"entries": [{"id": 1, "observer": "Anna", "latitude": "52.16", "longitude": "4.49",)"
      R"( "height": "", "contact": "I", "time": "05:20:43.0", "date": "", "uncertainty": "",)"
      R"( "status": "withdrawn", "residual": null}], "revision": 3})"
      "\n");
  // The entry's key appears nowhere in the public list.
  EXPECT_EQ(entries.Body.find(key), std::string::npos);
}

TEST(ServerProgram, TheRateLimitAnswers429WithRetryAfter) {
  // The site's registration is a submission too: three in all.
  Campaign campaign("timings", "2004-06-08", {"--rate-limit", "3"});
  ASSERT_GT(campaign.Port, 0);
  EXPECT_EQ(Post(campaign, AnnaI).Status, 201);
  // The same entry again is answered 200 and still counts as a submission, so the fourth
  // submission of the test is refused.
  EXPECT_EQ(Post(campaign, AnnaI).Status, 200);
  const HttpAnswer refused = Post(campaign, AnnaI);
  EXPECT_EQ(refused.Status, 429);
  EXPECT_EQ(HeaderOf(refused, "retry-after"), "20");         // a token each 20 s at 3 a minute
  EXPECT_EQ(Get(campaign.Port, "/api/result").Status, 200);  // reading is not limited
}

TEST(ServerProgram, TheOrganiserRejectsAndRestoresAndOnlyTheOrganiser) {
  Campaign campaign("timings", "2004-06-08");
  ASSERT_GT(campaign.Port, 0);
  const int port = campaign.Port;
  ASSERT_EQ(Post(campaign, AnnaI).Status, 201);
  // The export needs the organiser's token; a wrong token of the right length is refused like no
  // token at all.
  EXPECT_EQ(Get(port, "/api/export.csv").Status, 401);
  EXPECT_EQ(
      Get(port, "/api/export.csv", {{"Authorization", "Bearer " + std::string(43, 'A')}}).Status,
      401);
  EXPECT_EQ(PostJson(port, "/api/entries/1/reject", "").Status, 401);
  const HttpAnswer rejected = PostJson(port, "/api/entries/1/reject", "", campaign.Organiser());
  EXPECT_EQ(rejected.Status, 200);
  EXPECT_EQ(rejected.Body, "{\"id\": 1, \"status\": \"rejected\"}\n");
  const HttpAnswer restored = PostJson(port, "/api/entries/1/restore", "", campaign.Organiser());
  EXPECT_EQ(restored.Body, "{\"id\": 1, \"status\": \"active\"}\n");
  // There is no entry 9, so the answer is 404 even with the token.
  EXPECT_EQ(PostJson(port, "/api/entries/9/reject", "", campaign.Organiser()).Status, 404);

  // Through the pages: the link opens a session, its forms carry a csrf field.
  const HttpAnswer link = Get(port, "/organiser?token=" + campaign.Token);
  // The link redirects to /organiser, which takes the token out of the address, and sets the
  // session cookie.
  EXPECT_EQ(link.Status, 303);
  EXPECT_EQ(HeaderOf(link, "location"), "/organiser");
  const std::string cookie = HeaderOf(link, "set-cookie");
  EXPECT_NE(cookie.find("; HttpOnly"), std::string::npos) << cookie;
  EXPECT_NE(cookie.find("; SameSite=Strict"), std::string::npos) << cookie;
  const std::string session = cookie.substr(0, cookie.find(';'));
  ResultAt(port, 3);  // the page lists the entries of the live result
  const HttpAnswer page = Get(port, "/organiser", {{"Cookie", session}});
  EXPECT_EQ(page.Status, 200);
  const std::string field = "name=\"csrf\" value=\"";
  const std::size_t at = page.Body.find(field);
  ASSERT_NE(at, std::string::npos) << page.Body;
  const std::string csrf = page.Body.substr(at + field.size(), TokenLength);
  // The page needs the session cookie, and a wrong token in the link opens no session.
  EXPECT_EQ(Get(port, "/organiser").Status, 401);
  EXPECT_EQ(Get(port, "/organiser?token=" + std::string(43, 'A')).Status, 401);

  const std::string path = "/organiser/entries/1/reject";
  struct Attempt {
    std::string Form;
    std::map<std::string, std::string> Headers;
  };
  // Each attempt lacks one thing: the csrf field, the right csrf value, the session, or a matching
  // Origin. Each must be answered 403.
  const std::vector<Attempt> attempts = {
      {"", {{"Cookie", session}}},                              // no csrf field
      {"csrf=" + std::string(43, 'A'), {{"Cookie", session}}},  // another one
      {"csrf=" + csrf, {}},                                     // no session
      {"csrf=" + csrf, {{"Cookie", session}, {"Origin", "http://evil.example"}}},
  };
  for (const Attempt& attempt : attempts) {
    EXPECT_EQ(PostForm(port, path, attempt.Form, attempt.Headers).Status, 403) << attempt.Form;
  }
  // Nothing changed: the database is at the revision of the restoration.
  EXPECT_EQ(Member(Get(port, "/api/result").Body, "database_revision"), "3");
  // With the session, the csrf value and no foreign Origin, the rejection is accepted; it is the
  // fourth revision.
  const HttpAnswer judged = PostForm(port, path, "csrf=" + csrf, {{"Cookie", session}});
  EXPECT_EQ(judged.Status, 303);
  const std::string result = ResultAt(port, 4);
  // A rejected entry no longer counts among the result's entries.
  EXPECT_EQ(Member(result, "entries"), "0");
  EXPECT_NE(Get(port, "/api/entries").Body.find("\"status\": \"rejected by the organiser\""),
            std::string::npos);
  // The export is also reached through the session cookie, and it opens with the campaign's title
  // as a comment.
  const HttpAnswer csv = Get(port, "/organiser/export.csv", {{"Cookie", session}});
  EXPECT_EQ(csv.Status, 200);
  EXPECT_TRUE(csv.Body.starts_with("# Schools\n")) << csv.Body;
}

// The example's rows as JSON bodies, each field a string as the file has it.
std::vector<std::string> ExampleEntries(const std::string& file) {
  // No count is given, so CsvRowsAsJson's default takes every row of the example.
  return CsvRowsAsJson(std::string(CAMPAIGN_EXAMPLES) + "/" + file);
}

// The first line of text that starts with prefix, or "".
std::string LineStarting(const std::string& text, const std::string& prefix) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(prefix)) return line;
  }
  return "";
}

std::string Fixed(const std::string& number, int decimals) {
  char text[64];
  // Rounds the number's text through long double to a fixed number of decimals, as printf prints
  // it, so a result member can be compared with the report's printed figures. "7.86" with 1
  // decimal gives "7.9".
  std::snprintf(text, sizeof text, "%.*Lf", decimals, std::strtold(number.c_str(), nullptr));
  return text;
}

// Posts every row of an example, then reduces the export with
// transit-campaign; returns its report and the live result.
void PostAndReduce(Campaign& campaign, const std::string& file, const std::string& date,
                   std::string& report, std::string& result) {
  // committed counts the 201 answers. Each accepted entry is one revision, so the result is
  // awaited at that revision and the export must state "# revision N".
  long committed = 0;
  for (const std::string& body : ExampleEntries(file)) {
    const HttpAnswer answer = Post(campaign, body);
    // A row whose observer has another site (a gross error of its longitude's
    // sign) is refused: one name, one site.
    EXPECT_TRUE(answer.Status == 201 || answer.Status == 409) << body << " " << answer.Body;
    committed += answer.Status == 201;
  }
  // More than 500 of the example's rows must be accepted for the comparison to mean anything.
  EXPECT_GT(committed, 500);
  result = ResultAt(campaign.Port, committed);
  const HttpAnswer csv = Get(campaign.Port, "/api/export.csv", campaign.Organiser());
  ASSERT_EQ(csv.Status, 200);
  EXPECT_EQ(HeaderOf(csv, "content-type"), "text/csv; charset=utf-8");
  EXPECT_NE(csv.Body.find("# revision " + std::to_string(committed) + "\n"), std::string::npos);
  WriteFile(campaign.Files.Path("campaign.csv"), csv.Body);
  // The export is reduced in the scratch folder, as a user would run transit-campaign on it.
  const RunResult reduced = RunProgram(
      CAMPAIGN_BINARY, {.Arguments = {"--date", date, "--planet", "venus", "campaign.csv"},
                        .WorkingDirectory = campaign.Files.Folder.Path});
  EXPECT_EQ(reduced.ExitStatus, 0) << reduced.Err;
  report = reduced.Out;
}

TEST(ServerProgram, TheExportOfTimingsReducesToTheLiveResult) {
  Campaign campaign("timings", "2004-06-08", {"--rate-limit", "0"});
  ASSERT_GT(campaign.Port, 0);
  std::string report, result;
  PostAndReduce(campaign, "campaign-2004-venus-timings.csv", "2004-06-08", report, result);
  // The live result's line must equal the report's line exactly. The km and parallax figures are
  // compared after rounding to the decimals the report prints.
  EXPECT_EQ(Member(result, "line"), LineStarting(report, "Astronomical unit:"));
  EXPECT_EQ("In km: " + Fixed(Member(result, "au_km"), 0) + " km +/- " +
                Fixed(Member(result, "au_km_error"), 0) + " km",
            LineStarting(report, "In km:"));
  EXPECT_TRUE(LineStarting(report, "Solar parallax: ")
                  .starts_with("Solar parallax: " + Fixed(Member(result, "pi_arcsec"), 4) + "\""))
      << result;
  // The table's last row: read, used, rejected, not seen.
  std::istringstream all(LineStarting(report, "all "));
  // The first word is "all", and the four numbers after it are compared with the result's counts.
  std::string word, read, used, rejected, unseen;
  all >> word >> read >> used >> rejected >> unseen;
  EXPECT_EQ(Member(result, "entries"), read);
  EXPECT_EQ(Member(result, "used"), used);
  EXPECT_EQ(Member(result, "rejected"), rejected);
  EXPECT_EQ(Member(result, "not_seen"), unseen);
  // The page shows the same line and the report.
  const HttpAnswer page = Get(campaign.Port, "/result");
  EXPECT_NE(page.Body.find("<p id=\"au\">" + Member(result, "line") + "</p>"), std::string::npos);
  EXPECT_NE(page.Body.find("<meta http-equiv=\"refresh\" content=\"10\">"), std::string::npos);
  // Each picture must be served as SVG and be linked from the result page.
  for (const std::string picture : {"/result/residuals.svg", "/result/map.svg"}) {
    const HttpAnswer svg = Get(campaign.Port, picture);
    EXPECT_EQ(svg.Status, 200) << picture;
    EXPECT_EQ(HeaderOf(svg, "content-type"), "image/svg+xml") << picture;
    EXPECT_NE(page.Body.find("<img src=\"" + picture + "\""), std::string::npos) << picture;
  }
}

TEST(ServerProgram, TheExportOfPositionsReducesToTheLiveResult) {
  Campaign campaign("positions", "2012-06-06", {"--rate-limit", "0"});
  ASSERT_GT(campaign.Port, 0);
  std::string report, result;
  PostAndReduce(campaign, "campaign-2012-venus-positions.csv", "2012-06-06", report, result);
  EXPECT_EQ(Member(result, "line"), LineStarting(report, "Astronomical unit:"));
  // For positions the line is in Earth radii, rounded to whole numbers, both the value and its
  // error.
  EXPECT_EQ(Member(result, "line"), "Astronomical unit: " + Fixed(Member(result, "au_re"), 0) +
                                        " RE +/- " + Fixed(Member(result, "au_re_error"), 0) +
                                        " RE");
  // The value and the error the report states, whichever error it names.
  EXPECT_NE(LineStarting(report, "piS by least squares:")
                .find(" " + Fixed(Member(result, "pi_arcsec"), 3) + "\" +/- " +
                      Fixed(Member(result, "pi_arcsec_error"), 3) + "\" ("),
            std::string::npos)
      << result;
  // The km figures may stand on any line of the report, so the search is over the whole text.
  EXPECT_NE(report.find(" " + Fixed(Member(result, "au_km"), 0) + " km +/- " +
                        Fixed(Member(result, "au_km_error"), 0) + " km\n"),
            std::string::npos);
  EXPECT_EQ(Get(campaign.Port, "/result/places.svg").Status, 200);
}

// A campaign of positions refuses a site out of range as one of timings
// does, with the same message: a site at latitude 1000 is not registered.
TEST(ServerProgram, APositionsSiteOutOfRangeIsRefused) {
  Campaign campaign("positions", "2012-06-06", {"--rate-limit", "0"});
  ASSERT_GT(campaign.Port, 0);
  struct Case {
    std::string Site;  // latitude, longitude and height members
    std::string Answer;
  };
  const std::vector<Case> cases = {
      {R"("latitude": 1000, "longitude": 4)",
       R"({"error": "\"1000\" is not a latitude from -90 to 90 degrees", "field": "latitude"})"},
      {R"("latitude": 52, "longitude": -400)",
       R"({"error": "\"-400\" is not a longitude from -360 to 360 degrees", "field": "longitude"})"},
      {R"("latitude": 52, "longitude": 4, "height": 30000)",
       R"({"error": "\"30000\" is not a height from -500 to 20000 metres", "field": "height"})"},
  };
  for (const Case& c : cases) {
    // The body also carries the x and y of positions, so only the site's fields can make it fail.
    const std::string body =
        R"({"observer": "Far", )" + c.Site + R"(, "time": "01:30:00", "x": 0.1, "y": 0.5})";
    const HttpAnswer answer = Post(campaign, body);
    EXPECT_EQ(answer.Status, 400) << body;
    EXPECT_EQ(answer.Body, c.Answer + "\n") << body;
  }
}

TEST(ServerProgram, NoPathOfAUrlReachesTheFileSystem) {
  Campaign campaign("timings", "2004-06-08");
  ASSERT_GT(campaign.Port, 0);
  // The paths use raw and percent-encoded dot segments, a double slash, and the database's file
  // name. Each must be 404, and the answer must contain neither a passwd line nor SQLite text.
  for (const std::string path :
       {"/../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/..%2f..%2fetc%2fpasswd",
        "/result/..%2f..%2f..%2fetc%2fpasswd", "/site/../../../etc/passwd", "//etc/passwd",
        "/campaign.db", "/result/../campaign.db"}) {
    // The request line is written by hand, so the path reaches the server exactly as given.
    const std::string answer = AskRaw(
        campaign.Port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 404 ")) << path << ": " << answer.substr(0, 40);
    EXPECT_EQ(answer.find("root:"), std::string::npos) << path;
    EXPECT_EQ(answer.find("SQLite"), std::string::npos) << path;
  }
}

// The private key of a site's page, from the registration's redirection.
std::string SiteKey(const HttpAnswer& registered) {
  const std::string location = HeaderOf(registered, "location");
  // The key is what follows "/site/" in the redirection. It is "" when the answer redirects
  // elsewhere or not at all.
  return location.starts_with("/site/") ? location.substr(6) : "";
}

// A site's page through its private link: the link answers 303 to /site,
// with the link's query, and a cookie of the key; /site with that cookie
// is the page.
HttpAnswer SitePage(int port, const std::string& link) {
  const HttpAnswer entered = Get(port, link);
  EXPECT_EQ(entered.Status, 303) << link << ": " << entered.Body;
  const std::string cookie = HeaderOf(entered, "set-cookie");
  // Only the cookie's name=value goes back; the page is then asked at the redirection's location.
  return Get(port, HeaderOf(entered, "location"), {{"Cookie", cookie.substr(0, cookie.find(';'))}});
}

TEST(ServerProgram, RegistersASiteAndTakesItsEntriesThroughForms) {
  Campaign campaign("timings", "2004-06-08");
  ASSERT_GT(campaign.Port, 0);
  const int port = campaign.Port;
  EXPECT_NE(Get(port, "/").Body.find("<a href=\"/register\">"), std::string::npos);
  const HttpAnswer form = Get(port, "/register");
  EXPECT_NE(form.Body.find("<meta name=\"viewport\""), std::string::npos);
  for (const std::string name : {"observer", "latitude", "longitude", "height"}) {
    EXPECT_NE(form.Body.find("name=\"" + name + "\""), std::string::npos) << name;
  }
  // A bad latitude: the form again, every value kept, the error after its input.
  const HttpAnswer bad =
      PostForm(port, "/register", "observer=Anna&latitude=95&longitude=4.49&height=2");
  EXPECT_EQ(bad.Status, 400);
  EXPECT_NE(bad.Body.find("<input id=\"input-latitude\" name=\"latitude\" value=\"95\">\n"
                          "<p class=\"error\" id=\"error-latitude\">&quot;95&quot; is not a "
                          "latitude from -90 to 90 degrees</p>"),
            std::string::npos)
      << bad.Body;
  EXPECT_NE(bad.Body.find("name=\"observer\" value=\"Anna\""), std::string::npos);
  EXPECT_NE(bad.Body.find("name=\"height\" value=\"2\""), std::string::npos);

  // A browser's form carries its page's origin.
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);
  // A form whose Origin is the server's own address is accepted.
  const HttpAnswer fromPage =
      PostForm(port, "/register", "observer=Cy&latitude=40&longitude=-3", {{"Origin", origin}});
  EXPECT_EQ(fromPage.Status, 303) << fromPage.Body;
  // "null", another host, and the same host with another scheme and port are all refused with 403.
  for (const std::string foreign : {"null", "http://evil.example", "https://127.0.0.1:1"}) {
    EXPECT_EQ(
        PostForm(port, "/register", "observer=Di&latitude=40&longitude=-3", {{"Origin", foreign}})
            .Status,
        403)
        << foreign;
  }
  // Cy's earlier registration had other coordinates, so this is the first site under the name
  // Anna.
  const HttpAnswer registered =
      PostForm(port, "/register", "observer=Anna&latitude=52.16&longitude=4.49&height=");
  EXPECT_EQ(registered.Status, 303);
  const std::string key = SiteKey(registered);
  ASSERT_EQ(key.size(), TokenLength) << HeaderOf(registered, "location");
  // The name is the observer's identity: a second site under it is told so.
  const HttpAnswer taken =
      PostForm(port, "/register", "observer=Anna&latitude=48.85&longitude=2.35");
  EXPECT_EQ(taken.Status, 400);
  EXPECT_NE(taken.Body.find("<p class=\"error\" id=\"error-observer\">the name &apos;Anna&apos; "
                            "is taken by another site: add your town to it (as &apos;Anna, "
                            "Leiden&apos;)</p>"),
            std::string::npos)
      << taken.Body;

  const std::string site = "/site/" + key;
  // The private link keeps its key in an HttpOnly cookie and leaves the
  // address bar for /site, which without the cookie is no one's page.
  const HttpAnswer entered = Get(port, site + "?saved=7&correct=x&other=1");
  EXPECT_EQ(entered.Status, 303);
  // Of the link's query, only saved=7 is carried to /site; correct=x and other=1 are dropped.
  EXPECT_EQ(HeaderOf(entered, "location"), "/site?saved=7");
  // The cookie is sent only on /site paths and is kept for 7776000 s, which is 90 days.
  EXPECT_EQ(HeaderOf(entered, "set-cookie"),
            "site=" + key + "; Path=/site; Max-Age=7776000; HttpOnly; SameSite=Lax");
  EXPECT_EQ(Get(port, "/site").Status, 401);
  EXPECT_EQ(Get(port, "/site", {{"Cookie", "site=" + std::string(43, 'A')}}).Status, 401);
  const HttpAnswer page = SitePage(port, site);
  EXPECT_EQ(page.Status, 200);
  EXPECT_NE(page.Body.find("<p id=\"private-link\">This site's private link is your key to your "
                           "entries: keep it. <a href=\"" +
                           site + "\">" + site + "</a></p>"),
            std::string::npos)
      << page.Body;
  EXPECT_NE(page.Body.find("<table id=\"contacts\" class=\"cards\">"), std::string::npos);
  EXPECT_NE(page.Body.find("<tr><td data-label=\"event\">II</td><td data-label=\"UT\">"),
            std::string::npos);
  EXPECT_NE(page.Body.find("<select id=\"input-contact\" name=\"contact\">"), std::string::npos);
  // The entry form is posted to the key's own path, with no cookie; the contact and the bad time
  // come back filled in.
  const HttpAnswer wrong =
      PostForm(port, site + "/entries", "contact=II&time=25%3A61%3A00&date=&uncertainty=");
  EXPECT_EQ(wrong.Status, 400);
  EXPECT_NE(wrong.Body.find("<input id=\"input-time\" name=\"time\" value=\"25:61:00\">\n"
                            "<p class=\"error\" id=\"error-time\">&quot;25:61:00&quot; is not a "
                            "time of day hh:mm:ss, with up to 6 decimals of a second</p>"),
            std::string::npos)
      << wrong.Body;
  EXPECT_NE(wrong.Body.find("<option selected>II</option>"), std::string::npos);
  const HttpAnswer saved = PostForm(port, site + "/entries", "contact=II&time=05%3A40%3A20.5");
  EXPECT_EQ(saved.Status, 303);
  // saved=1 names the id of the entry just stored.
  EXPECT_EQ(HeaderOf(saved, "location"), "/site?saved=1");
  const HttpAnswer receipt = SitePage(port, site + "?saved=1");
  EXPECT_NE(receipt.Body.find("<p id=\"receipt\">Entry 1 is saved."), std::string::npos);
  EXPECT_NE(receipt.Body.find("<tr id=\"entry-1\">"), std::string::npos);
  EXPECT_NE(receipt.Body.find("<a href=\"/site?correct=1\">Correct</a>"), std::string::npos);
  // An unknown key in the path gives 404, where /site without a valid cookie gives 401.
  EXPECT_EQ(Get(port, "/site/" + std::string(43, 'A')).Status, 404);

  // A correction: the form filled in with the entry's fields, errors beside
  // their fields, and the same entry with its new time once saved.
  const std::string correction = site + "/entries/1/correct";
  const HttpAnswer correcting = SitePage(port, site + "?correct=1");
  EXPECT_NE(correcting.Body.find("<h2>Correct entry 1</h2>"), std::string::npos);
  EXPECT_NE(correcting.Body.find("<form method=\"post\" action=\"" + correction + "\">"),
            std::string::npos)
      << correcting.Body;
  EXPECT_NE(correcting.Body.find("name=\"time\" value=\"05:40:20.5\""), std::string::npos);
  EXPECT_NE(correcting.Body.find("<option selected>II</option>"), std::string::npos);
  const HttpAnswer badCorrection = PostForm(port, correction, "contact=II&time=05%3A40%3A61");
  EXPECT_EQ(badCorrection.Status, 400);
  EXPECT_NE(badCorrection.Body.find("<h2>Correct entry 1</h2>"), std::string::npos);
  EXPECT_NE(badCorrection.Body.find("<input id=\"input-time\" name=\"time\" value=\"05:40:61\">\n"
                                    "<p class=\"error\" id=\"error-time\">"),
            std::string::npos)
      << badCorrection.Body;
  const HttpAnswer corrected = PostForm(port, correction, "contact=II&time=05%3A40%3A22");
  EXPECT_EQ(corrected.Status, 303) << corrected.Body;
  EXPECT_EQ(HeaderOf(corrected, "location"), "/site?saved=1");
  // Revision 2 is the correction, and the entry keeps id 1 with its new time.
  ResultAt(port, 2);
  EXPECT_EQ(Member(Get(port, "/api/entries").Body, "time"), "05:40:22");
  // No entry of another site, none that is not there, is corrected from here.
  const std::string other = "/site/" + SiteKey(fromPage);
  // Another site's key cannot reach entry 1; the answer is 404, the same as for an entry that does
  // not exist.
  EXPECT_EQ(PostForm(port, other + "/entries/1/correct", "contact=II&time=05%3A40%3A30").Status,
            404);
  EXPECT_EQ(SitePage(port, site + "?correct=9").Status, 404);

  const HttpAnswer withdrawn = PostForm(port, site + "/entries/1/withdraw", "");
  EXPECT_EQ(withdrawn.Status, 303);
  // The withdrawal is revision 3, and the result then counts no entries.
  EXPECT_EQ(Member(ResultAt(port, 3), "entries"), "0");
  EXPECT_EQ(SitePage(port, site + "?correct=1").Status, 404);  // withdrawn: nothing to correct
}

TEST(ServerProgram, EscapesEveryTextAUserGaveOnEveryPage) {
  Campaign campaign("timings", "2004-06-08");
  ASSERT_GT(campaign.Port, 0);
  const int port = campaign.Port;
  // The name holds a tag, both quote marks and an ampersand, and all five characters must be
  // escaped on every page.
  const std::string script = "<script>alert(1)</script>\"'&";
  const std::string shown = "&lt;script&gt;alert(1)&lt;/script&gt;&quot;&apos;&amp;";
  const HttpAnswer registered = PostForm(
      port, "/register", "observer=" + FormEncoded(script) + "&latitude=52.16&longitude=4.49");
  ASSERT_EQ(registered.Status, 303) << registered.Body;
  const std::string site = "/site/" + SiteKey(registered);
  ASSERT_EQ(PostForm(port, site + "/entries", "contact=II&time=05%3A40%3A20.5").Status, 303);
  // SQL is text like any other.
  const std::string sql = "'); DROP TABLE entries;--";
  // The text is posted through the API as the observer of another site, with coordinates of its
  // own.
  ASSERT_EQ(Post(campaign, "{\"observer\": \"" + sql +
                               "\", \"latitude\": 40, \"longitude\": -3.7, \"contact\": \"II\","
                               " \"time\": \"05:39:00\"}")
                .Status,
            201);
  // Bytes that are no UTF-8 are refused, and shown as U+FFFD in the form kept.
  const HttpAnswer invalid = PostForm(port, "/register", "observer=Bad%FF&latitude=52&longitude=4");
  EXPECT_EQ(invalid.Status, 400);
  EXPECT_NE(invalid.Body.find("name=\"observer\" value=\"Bad\xEF\xBF\xBD\">\n<p class=\"error\" "
                              "id=\"error-observer\">is not UTF-8 text</p>"),
            std::string::npos)
      << invalid.Body;
  // Revision 2: the form's entry and the API's entry.
  ResultAt(port, 2);

  const HttpAnswer link = Get(port, "/organiser?token=" + campaign.Token);
  const std::string cookie = HeaderOf(link, "set-cookie");
  const std::map<std::string, std::string> session = {
      {"Cookie", cookie.substr(0, cookie.find(';'))}};
  // The site's page is reached through its cookie, and the other two with the organiser's session.
  for (const std::string& path : std::vector<std::string>{site, "/result", "/organiser"}) {
    const HttpAnswer page = path == site ? SitePage(port, site) : Get(port, path, session);
    EXPECT_EQ(page.Status, 200) << path;
    EXPECT_EQ(page.Body.find("<script"), std::string::npos) << path;
    EXPECT_NE(page.Body.find(shown), std::string::npos) << path;
    if (path != site) {  // another site's entry
      EXPECT_NE(page.Body.find("&apos;); DROP TABLE entries;--"), std::string::npos) << path;
    }
    // Every page must carry the same Content-Security-Policy header.
    EXPECT_EQ(HeaderOf(page, "content-security-policy"),
              "default-src 'self'; style-src 'self' 'unsafe-inline'; frame-ancestors 'none'");
  }
  for (const std::string path : {"/result/residuals.svg", "/result/map.svg"}) {
    const HttpAnswer svg = Get(port, path);
    EXPECT_EQ(svg.Status, 200) << path;
    EXPECT_EQ(svg.Body.find("<script"), std::string::npos) << path;
  }
  const std::string entries = Get(port, "/api/entries").Body;
  EXPECT_EQ(entries.find("<script"), std::string::npos);
  EXPECT_NE(entries.find("\"observer\": \"\\u003cscript\\u003ealert(1)\\u003c/script\\u003e\\\"'"
                         "\\u0026\""),
            std::string::npos)
      << entries;
  // The export keeps the name exactly, for transit-campaign.
  const std::string csv = Get(port, "/api/export.csv", campaign.Organiser()).Body;
  // The CSV keeps the name byte for byte, with its double quote doubled inside the quoted field.
  EXPECT_NE(csv.find("\n\"<script>alert(1)</script>\"\"'&\",\"52.16\""), std::string::npos) << csv;
  EXPECT_NE(csv.find("\n\"'); DROP TABLE entries;--\",\"40\""), std::string::npos) << csv;
}

}  // namespace TRANSIT_TEST_FILE
