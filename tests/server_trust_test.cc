// transit-server run as a process, against clients that would move its
// published result: an entry needs its site's key, a campaign may count a
// site only once the organiser approves it, one site gives at most so many
// positions a minute, and the attack of a registered observer flooding
// biased positions while made-up names post without keys.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "campaign/positions/instant_setups.h"
#include "campaign/positions/model.h"
#include "campaign/tables/observation_table.h"
#include "tests/process.h"
#include "tests/server_process.h"
#include "tests/site_keys.h"
#include "toolkit/csv_reader.h"

namespace TRANSIT_TEST_FILE {

constexpr std::size_t TokenLength = 43;

// A campaign made by init with its options, served until the test ends.
struct Campaign {
  ScratchFolder Files = MakeScratchFolder();
  std::string Token;
  ServerProcess Server;
  int Port = 0;
  SiteKeys Keys;

  Campaign(const std::string& kind, const std::string& date,
           const std::vector<std::string>& initOptions, const std::vector<std::string>& options) {
    std::vector<std::string> init = {"init",   "--db",    Files.Path + "/campaign.db",
                                     "--date", date,      "--kind",
                                     kind,     "--title", "Schools"};
    init.insert(init.end(), initOptions.begin(), initOptions.end());
    const RunResult made =
        RunProgram(SERVER_BINARY, {.Arguments = init, .WorkingDirectory = Files.Path});
    EXPECT_EQ(made.ExitStatus, 0) << made.Err;
    const std::string prefix = "campaign: Schools\ntoken: ";
    if (made.Out.starts_with(prefix)) Token = made.Out.substr(prefix.size(), TokenLength);
    if (StartServer(SERVER_BINARY, Files.Path + "/campaign.db", options, Files.Path, Server)) {
      Port = Server.Port;
    }
  }
  ~Campaign() {
    const ServerEnd end = StopServer(Server);
    EXPECT_EQ(end.ExitStatus, 0) << ServerErrors(Server);
    RemoveScratchFolder(Files);
  }
  std::map<std::string, std::string> Organiser() const {
    return {{"Authorization", "Bearer " + Token}};
  }
};

std::map<std::string, std::string> Bearer(const std::string& key) {
  return {{"Authorization", "Bearer " + key}};
}

// The value of a member of a flat JSON answer, as written, quotes taken off.
std::string Member(const std::string& json, const std::string& name) {
  const std::string text = JsonMemberText(json, name);
  return text.size() >= 2 && text.front() == '"' ? text.substr(1, text.size() - 2) : text;
}

// Waits (bounded) until the result includes the database's every change.
std::string CaughtUpResult(int port) {
  const auto deadline = std::chrono::steady_clock::now() + ServerWait;
  std::string body;
  while (std::chrono::steady_clock::now() < deadline) {
    body = Get(port, "/api/result").Body;
    if (Member(body, "revision") == Member(body, "database_revision")) return body;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ADD_FAILURE() << "the result did not catch up: " << body;
  return body;
}

std::string SiteKeyOf(int port, const std::string& siteJson) {
  std::string key;
  const HttpAnswer answer = RegisterSite(port, siteJson, key);
  EXPECT_EQ(answer.Status, 201) << siteJson << ": " << answer.Body;
  return key;
}

const std::string Anna = R"({"observer": "Anna", "latitude": 52.16, "longitude": 4.49})";
const std::string AnnaI =
    R"({"observer": "Anna", "latitude": 52.16, "longitude": 4.49, "contact": "I",)"
    R"( "time": "05:20:41.5"})";

TEST(ServerTrust, AnEntryNeedsTheKeyOfItsObserversSite) {
  Campaign campaign("timings", "2004-06-08", {}, {});
  ASSERT_GT(campaign.Port, 0);
  const int port = campaign.Port;
  const HttpAnswer registered = PostJson(port, "/api/sites", Anna);
  ASSERT_EQ(registered.Status, 201) << registered.Body;
  const std::string anna = Member(registered.Body, "key");
  EXPECT_EQ(registered.Body,
            "{\"id\": 1, \"key\": \"" + anna + "\", \"status\": \"active\", \"warnings\": []}\n");
  EXPECT_EQ(anna.size(), TokenLength);
  const std::string bea =
      SiteKeyOf(port, R"({"observer": "Bea", "latitude": 48.85, "longitude": 2.35, "height": 35})");

  struct Case {
    std::string Path, Body, Key;
    int Status;
    std::string Answer;
  };
  const std::vector<Case> cases = {
      {"/api/entries", AnnaI, "", 401,
       R"({"error": "give your site's key: Authorization: Bearer SITE_KEY (POST /api/sites or)"
       R"j( the form at /register gives one)", "field": ""})j"},
      {"/api/entries", AnnaI, std::string(TokenLength, 'A'), 403,
       R"({"error": "the key is no site's", "field": ""})"},
      // Another observer's registered name and place, with one's own key.
      {"/api/entries", AnnaI, bea, 403,
       R"({"error": "the key is not the site of observer 'Anna': give that site's key, or)"
       R"( register a site of your own", "field": "observer"})"},
      // A name not registered at all.
      {"/api/entries",
       R"({"observer": "Cy", "latitude": 40, "longitude": -3.7, "contact": "I",)"
       R"( "time": "05:20:41.5"})",
       bea, 403,
       R"({"error": "the key is not the site of observer 'Cy': give that site's key, or)"
       R"( register a site of your own", "field": "observer"})"},
      // The key's own name at another place.
      {"/api/entries",
       R"({"observer": "Anna", "latitude": 52.0, "longitude": 4.49, "contact": "I",)"
       R"( "time": "05:20:41.5"})",
       anna, 409,
       R"({"error": "the name 'Anna' is registered at another site: give that site's latitude,)"
       R"( longitude and height, or add your town to the name", "field": "observer"})"},
      // A sigma whose weight would be the whole campaign's.
      {"/api/entries",
       R"({"observer": "Anna", "latitude": 52.16, "longitude": 4.49, "contact": "I",)"
       R"( "time": "05:20:41.5", "uncertainty": "1e-300"})",
       anna, 400,
       R"({"error": "\"1e-300\" is not an uncertainty from 0.01 to 3600 seconds",)"
       R"( "field": "uncertainty"})"},
      {"/api/sites", Anna, "", 409,
       R"({"error": "the name 'Anna' is taken by another site: add your town to it (as)"
       R"j( 'Anna, Leiden')", "field": "observer"})j"},
      {"/api/sites", R"({"observer": "Di", "latitude": 95, "longitude": 4})", "", 400,
       R"({"error": "\"95\" is not a latitude from -90 to 90 degrees", "field": "latitude"})"},
      {"/api/sites", R"({"observer": "Di", "latitude": 50, "longitude": 4, "contact": "I"})", "",
       400, R"({"error": "is not a field of a site", "field": "contact"})"},
      {"/api/sites", R"({"observer": "Di", "latitude": 50})", "", 400,
       R"({"error": "is missing", "field": "longitude"})"},
      {"/api/sites",
       R"({"observer": ")" + std::string(101, 'D') + R"(", "latitude": 50, "longitude": 4})", "",
       400,
       R"({"error": "\")" + std::string(60, 'D') +
           R"(...\" is longer than 100 characters", "field": "observer"})"},
  };
  for (const Case& c : cases) {
    const HttpAnswer answer = PostJson(
        port, c.Path, c.Body, c.Key.empty() ? std::map<std::string, std::string>{} : Bearer(c.Key));
    EXPECT_EQ(answer.Status, c.Status) << c.Body;
    EXPECT_EQ(answer.Body, c.Answer + "\n") << c.Body;
  }
  const HttpAnswer created = PostJson(port, "/api/entries", AnnaI, Bearer(anna));
  EXPECT_EQ(created.Status, 201) << created.Body;
  const std::string result = CaughtUpResult(port);
  EXPECT_EQ(Member(result, "entries"), "1");  // none of the refused ones
  EXPECT_EQ(Member(result, "revision"), "1");
  EXPECT_EQ(Member(result, "pending_sites"), "0");
}

// The organiser's session and its forms' token.
struct Session {
  std::map<std::string, std::string> Cookie;
  std::string Csrf;
};

Session OpenOrganiser(const Campaign& campaign, std::string& page) {
  const HttpAnswer link = Get(campaign.Port, "/organiser?token=" + campaign.Token);
  const std::string cookie = HeaderOf(link, "set-cookie");
  Session session{.Cookie = {{"Cookie", cookie.substr(0, cookie.find(';'))}}, .Csrf = ""};
  page = Get(campaign.Port, "/organiser", session.Cookie).Body;
  const std::string field = "name=\"csrf\" value=\"";
  const std::size_t at = page.find(field);
  if (at != std::string::npos) session.Csrf = page.substr(at + field.size(), TokenLength);
  return session;
}

TEST(ServerTrust, ApprovedSitesCountOnlyOnceTheOrganiserApprovesThem) {
  Campaign campaign("timings", "2004-06-08", {"--sites", "approved"}, {});
  ASSERT_GT(campaign.Port, 0);
  const int port = campaign.Port;
  const HttpAnswer registered = PostJson(port, "/api/sites", Anna);
  EXPECT_EQ(Member(registered.Body, "status"), "awaiting approval");
  const std::string anna = Member(registered.Body, "key");
  const std::string bea =
      SiteKeyOf(port, R"({"observer": "Bea", "latitude": 48.85, "longitude": 2.35})");
  // A site of the form awaits approval alike, and its page says so.
  const HttpAnswer cy = PostForm(port, "/register", "observer=Cy&latitude=40&longitude=-3.7");
  EXPECT_EQ(cy.Status, 303);
  const std::string awaiting =
      "<p id=\"pending\">This site awaits the organiser's approval: its entries are kept, and "
      "count in the result once it is approved.</p>";
  // The private link keeps the key in a cookie and leads to /site.
  const HttpAnswer link = Get(port, HeaderOf(cy, "location"));
  ASSERT_EQ(link.Status, 303) << link.Body;
  const std::string cookie = HeaderOf(link, "set-cookie");
  EXPECT_NE(Get(port, HeaderOf(link, "location"), {{"Cookie", cookie.substr(0, cookie.find(';'))}})
                .Body.find(awaiting),
            std::string::npos);
  ASSERT_EQ(PostJson(port, "/api/entries", AnnaI, Bearer(anna)).Status, 201);
  ASSERT_EQ(PostJson(port, "/api/entries",
                     R"({"observer": "Bea", "latitude": 48.85, "longitude": 2.35,)"
                     R"( "contact": "II", "time": "05:39:30"})",
                     Bearer(bea))
                .Status,
            201);

  std::string result = CaughtUpResult(port);
  EXPECT_EQ(Member(result, "entries"), "0");
  EXPECT_EQ(Member(result, "pending_sites"), "3");
  EXPECT_NE(
      Get(port, "/result")
          .Body.find("<p id=\"counts\">0 entries reduced: 0 used, 0 rejected, 0 not seen. 3 sites "
                     "await approval.</p>"),
      std::string::npos);
  EXPECT_EQ(Get(port, "/api/entries").Body, "{\"entries\": [], \"revision\": 2}\n");
  const HttpAnswer export_csv = Get(port, "/api/export.csv", campaign.Organiser());
  EXPECT_EQ(export_csv.Body.find("Anna"), std::string::npos) << export_csv.Body;

  // The organiser sees each pending site with its entries, and approves one.
  std::string page;
  const Session session = OpenOrganiser(campaign, page);
  ASSERT_EQ(session.Csrf.size(), TokenLength) << page;
  EXPECT_NE(page.find("<tr id=\"site-1\"><td data-label=\"site\">1</td><td "
                      "data-label=\"observer\">Anna</td><td data-label=\"latitude\">52.16</td>"
                      "<td data-label=\"longitude\">4.49</td><td data-label=\"height\"></td>"
                      "<td data-label=\"entries\">contact I at 05:20:41.5 UT</td><td "
                      "data-label=\"\"><form method=\"post\" "
                      "action=\"/organiser/sites/1/approve\">"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<tr id=\"site-3\"><td data-label=\"site\">3</td><td "
                      "data-label=\"observer\">Cy</td>"),
            std::string::npos);
  EXPECT_EQ(
      PostForm(port, "/organiser/sites/1/approve", "csrf=" + std::string(43, 'A'), session.Cookie)
          .Status,
      403);
  EXPECT_EQ(
      PostForm(port, "/organiser/sites/1/approve", "csrf=" + session.Csrf, session.Cookie).Status,
      303);
  result = CaughtUpResult(port);
  EXPECT_EQ(Member(result, "entries"), "1");
  EXPECT_EQ(Member(result, "pending_sites"), "2");
  EXPECT_EQ(Get(port, "/site/" + anna).Body.find(awaiting), std::string::npos);
  EXPECT_EQ(Member(result, "revision"), "3");  // the approval is a change of its own

  // And through the API, with the token only.
  EXPECT_EQ(PostJson(port, "/api/sites/2/approve", "").Status, 401);
  EXPECT_EQ(PostJson(port, "/api/sites/2/approve", "", Bearer(bea)).Status, 401);
  EXPECT_EQ(PostJson(port, "/api/sites/9/approve", "", campaign.Organiser()).Status, 404);
  const HttpAnswer approved = PostJson(port, "/api/sites/2/approve", "", campaign.Organiser());
  EXPECT_EQ(approved.Body, "{\"id\": 2, \"status\": \"approved\"}\n");
  // Again: nothing more to do, no revision.
  EXPECT_EQ(PostJson(port, "/api/sites/2/approve", "", campaign.Organiser()).Status, 200);
  result = CaughtUpResult(port);
  EXPECT_EQ(Member(result, "entries"), "2");
  EXPECT_EQ(Member(result, "pending_sites"), "1");
  EXPECT_EQ(Member(result, "revision"), "4");
  EXPECT_NE(Get(port, "/result").Body.find("0 not seen. 1 site awaits approval.</p>"),
            std::string::npos);
}

// A position of the site of "Suva 1" (of the example of 2012) at a time.
std::string SuvaAt(const std::string& time) {
  return R"({"observer": "Suva 1", "latitude": -18.039, "longitude": 178.048, "height": 52,)"
         R"( "date": "2012-06-06", "time": ")" +
         time + R"(", "x": 0.5, "y": 0.49})";
}

TEST(ServerTrust, ASiteGivesAtMostSoManyPositionsAMinuteOfUt) {
  Campaign campaign("positions", "2012-06-06", {}, {"--rate-limit", "0"});
  ASSERT_GT(campaign.Port, 0);
  const int port = campaign.Port;
  const std::string suva = SiteKeyOf(
      port, R"({"observer": "Suva 1", "latitude": -18.039, "longitude": 178.048, "height": 52})");
  const HttpAnswer first = PostJson(port, "/api/entries", SuvaAt("01:30:00"), Bearer(suva));
  ASSERT_EQ(first.Status, 201);
  const std::string full =
      R"({"error": "this site has 1 position in force in the minute 01:30 UT already, the most)"
      R"j( one site may give (1 a minute): correct or withdraw one, or give another minute",)j"
      R"( "field": "time"})"
      "\n";
  for (const std::string time : {"01:30:30", "01:30:59"}) {
    const HttpAnswer answer = PostJson(port, "/api/entries", SuvaAt(time), Bearer(suva));
    EXPECT_EQ(answer.Status, 409) << time;
    EXPECT_EQ(answer.Body, full) << time;
  }
  const HttpAnswer next = PostJson(port, "/api/entries", SuvaAt("01:31:00"), Bearer(suva));
  ASSERT_EQ(next.Status, 201);
  // A correction into the full minute is refused alike; within its own, taken.
  const auto put = [&](const HttpAnswer& entry, const std::string& time) {
    return Ask(port, {.Method = "PUT",
                      .Path = "/api/entries/" + Member(entry.Body, "id"),
                      .Body = SuvaAt(time),
                      .ContentType = "application/json",
                      .Headers = Bearer(Member(entry.Body, "key"))});
  };
  EXPECT_EQ(put(next, "01:30:10").Body, full);
  EXPECT_EQ(put(next, "01:31:40").Status, 200);
  // Withdrawn, an entry frees its minute.
  EXPECT_EQ(Ask(port, {.Method = "DELETE",
                       .Path = "/api/entries/" + Member(first.Body, "id"),
                       .Headers = Bearer(Member(first.Body, "key"))})
                .Status,
            200);
  const HttpAnswer again = PostJson(port, "/api/entries", SuvaAt("01:30:30"), Bearer(suva));
  EXPECT_EQ(again.Status, 201);
  // The organiser's restoration of a rejected one into a full minute alike.
  const std::string judge = "/api/entries/" + Member(again.Body, "id");
  EXPECT_EQ(PostJson(port, judge + "/reject", "", campaign.Organiser()).Status, 200);
  EXPECT_EQ(PostJson(port, "/api/entries", SuvaAt("01:30:45"), Bearer(suva)).Status, 201);
  const HttpAnswer restored = PostJson(port, judge + "/restore", "", campaign.Organiser());
  EXPECT_EQ(restored.Status, 409);
  EXPECT_EQ(restored.Body, full);
}

TEST(ServerTrust, TheOrganiserSetsThePositionsOfAMinute) {
  Campaign campaign("positions", "2012-06-06", {"--positions-per-minute", "3"},
                    {"--rate-limit", "0"});
  ASSERT_GT(campaign.Port, 0);
  const std::string suva = SiteKeyOf(
      campaign.Port,
      R"({"observer": "Suva 1", "latitude": -18.039, "longitude": 178.048, "height": 52})");
  for (const std::string time : {"02:10:00", "02:10:20", "02:10:40"}) {
    EXPECT_EQ(PostJson(campaign.Port, "/api/entries", SuvaAt(time), Bearer(suva)).Status, 201);
  }
  const HttpAnswer fourth =
      PostJson(campaign.Port, "/api/entries", SuvaAt("02:10:59"), Bearer(suva));
  EXPECT_EQ(fourth.Status, 409);
  EXPECT_EQ(Member(fourth.Body, "error"),
            "this site has 3 positions in force in the minute 02:10 UT already, the most one site "
            "may give (3 a minute): correct or withdraw one, or give another minute");
}

// ---- The attack ----

// The rows of the example campaign of 2012 (noise-free, from DE405: see the
// file's head), each as its fields.
struct PositionRow {
  std::string Observer, Latitude, Longitude, Height, Date, Time;
  double X = 0, Y = 0;
};

std::vector<PositionRow> ExampleRows() {
  std::istringstream text(ReadFile(TRANSIT_TEST_DATA "/campaign-2012-venus-positions.csv"));
  std::vector<PositionRow> rows;
  bool header = true;
  for (std::string line; std::getline(text, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::vector<std::string> f;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) f.push_back(cell);
    if (f.size() < 8) continue;
    rows.push_back({f[0], f[1], f[2], f[3], f[4], f[5], std::stod(f[6]), std::stod(f[7])});
  }
  return rows;
}

std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

std::string PositionJson(const PositionRow& r) {
  return R"({"observer": ")" + r.Observer + R"(", "latitude": )" + r.Latitude +
         R"(, "longitude": )" + r.Longitude + R"(, "height": )" + r.Height + R"(, "date": ")" +
         r.Date + R"(", "time": ")" + r.Time + R"(", "x": )" + Fixed(r.X) + R"(, "y": )" +
         Fixed(r.Y) + "}";
}

// The genuine rows with a measurer's noise: 0.0005 solar radii in x and y,
// Gaussian (Box-Muller on mt19937, whose sequence the standard fixes).
std::vector<PositionRow> NoisyRows() {
  std::vector<PositionRow> rows = ExampleRows();
  std::mt19937 random(2012);
  const auto uniform = [&random] { return (random() + 0.5) / 4294967296.0; };
  constexpr double Sigma = 0.0005;
  for (PositionRow& row : rows) {
    const double r = std::sqrt(-2 * std::log(uniform())), a = 2 * std::numbers::pi * uniform();
    row.X += Sigma * r * std::cos(a);
    row.Y += Sigma * r * std::sin(a);
  }
  return rows;
}

std::string TimeText(int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

// The attacker's rows, each where its site would see the planet for a
// parallax 1/0.95 of the almanac's (an astronomical unit 5% low): the
// campaign's own model of each place (the almanac's, k = 1), its parallax
// displacement scaled, and the offset the genuine rows of its hour show
// against that model, so that the biased rows sit among the genuine ones.
std::vector<PositionRow> AttackRows(const std::vector<PositionRow>& genuine,
                                    const PositionRow& site, int firstSecond, int count) {
  std::vector<PositionRow> attack;
  for (int s = 0; s < count; ++s) {
    PositionRow row = site;
    row.Time = TimeText(firstSecond + s);
    attack.push_back(row);
  }
  std::string csv = "observer,latitude,longitude,height,date,time,x,y\n";
  for (const std::vector<PositionRow>* rows :
       std::vector<const std::vector<PositionRow>*>{&genuine, &attack}) {
    for (const PositionRow& r : *rows) {
      csv += r.Observer + "," + r.Latitude + "," + r.Longitude + "," + r.Height + "," + r.Date +
             "," + r.Time + "," + Fixed(r.X) + "," + Fixed(r.Y) + "\n";
    }
  }
  toolkit::CsvTable table;
  campaign::ObservationTable observations;
  std::string error;
  EXPECT_TRUE(toolkit::ParseCsv(csv, table, error)) << error;
  EXPECT_TRUE(campaign::BuildObservationTable(table, observations, error)) << error;
  const campaign::PositionModel model = campaign::ModelFromEphemeris(
      observations, {.Body = almanac::Planet::Venus, .Date = {2012, 6, 6}});
  // The offset of each window: the genuine rows' mean departure from k = 1.
  std::map<std::size_t, std::pair<double, double>> sums;
  std::map<std::size_t, int> counts;
  for (std::size_t i = 0; i < genuine.size(); ++i) {
    const campaign::RowModel& m = model.Rows[i];
    if (!m.Modelled) continue;
    sums[m.Window].first += genuine[i].X - m.GeocentricX - m.SensitivityX;
    sums[m.Window].second += genuine[i].Y - m.GeocentricY - m.SensitivityY;
    ++counts[m.Window];
  }
  constexpr double Scale = 1 / 0.95;
  for (std::size_t a = 0; a < attack.size(); ++a) {
    const campaign::RowModel& m = model.Rows[genuine.size() + a];
    EXPECT_TRUE(m.Modelled && counts[m.Window] > 0) << attack[a].Time;
    const double n = std::max(counts[m.Window], 1);
    attack[a].X = m.GeocentricX + sums[m.Window].first / n + Scale * m.SensitivityX;
    attack[a].Y = m.GeocentricY + sums[m.Window].second / n + Scale * m.SensitivityY;
  }
  return attack;
}

double Number(const std::string& json, const std::string& name) {
  return std::strtod(Member(json, name).c_str(), nullptr);
}

// One registered observer posts 2,283 positions one second apart, built for
// an astronomical unit 5% low, and 50 made-up names post through the API
// without keys: the published unit moves by less than 3 of its clean errors.
// The per-minute limit leaves the observer 39 positions (each minute from
// 22:30 to 23:08 UT).  (Measured once with --positions-per-minute 60, which
// lets all 2,283 through: 23437 +/- 26 RE became 22282 +/- 0 RE, every
// genuine row rejected.)
TEST(ServerTrust, TheAttackMovesTheAuByLessThanThreeCleanErrors) {
  Campaign campaign("positions", "2012-06-06", {}, {"--rate-limit", "0"});
  ASSERT_GT(campaign.Port, 0);
  const int port = campaign.Port;
  const std::vector<PositionRow> genuine = NoisyRows();
  int posted = 0;
  for (const PositionRow& row : genuine) {
    const HttpAnswer answer = PostWithSite(port, campaign.Keys, PositionJson(row));
    posted += answer.Status == 201;
  }
  EXPECT_GT(posted, 500);
  const std::string clean = CaughtUpResult(port);
  const double au = Number(clean, "au_re"), error = Number(clean, "au_re_error");
  ASSERT_GT(error, 0) << clean;

  // Honolulu saw the transit's first hours with the Sun high.
  const PositionRow site{"Mallory", "21.307", "-157.858", "10", "2012-06-05", "", 0, 0};
  constexpr int FirstSecond = 22 * 3600 + 30 * 60, Count = 2283;
  const std::vector<PositionRow> attack = AttackRows(genuine, site, FirstSecond, Count);
  std::map<int, int> statuses;
  for (const PositionRow& row : attack) {
    ++statuses[PostWithSite(port, campaign.Keys, PositionJson(row)).Status];
  }
  EXPECT_EQ(statuses[201], 39);  // 22:30 to 23:08 UT
  EXPECT_EQ(statuses[409], Count - 39);
  for (int n = 0; n < 50; ++n) {
    PositionRow madeUp = attack[static_cast<std::size_t>(n) * 40];
    madeUp.Observer = "Made up " + std::to_string(n);
    EXPECT_EQ(PostJson(port, "/api/entries", PositionJson(madeUp)).Status, 401);
  }
  const std::string attacked = CaughtUpResult(port);
  const double moved = Number(attacked, "au_re") - au;
  std::printf("  clean: %.0f +/- %.0f RE; attacked: %.0f +/- %.0f RE, %s; moved %.2f errors\n", au,
              error, Number(attacked, "au_re"), Number(attacked, "au_re_error"),
              Member(attacked, "used").c_str(), moved / error);
  EXPECT_LT(std::fabs(moved), 3 * error) << clean << "\n" << attacked;
}

}  // namespace TRANSIT_TEST_FILE
