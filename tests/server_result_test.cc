// transit-server's result as a process gives it: the astronomical unit in
// km beside Earth radii on the page and in the API, and the result's
// history, kept in the database across a restart, as JSON and as a picture.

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

// The Earth's equatorial radius the campaign's code takes (IERS 2010's
// 6378136.6 m rounded as GRS80's 6378137 m): km of one Earth radius.
constexpr long double EarthRadiusKm = 6378.137L;

struct Scratch {
  ScratchFolder Folder = MakeScratchFolder();
  ~Scratch() { RemoveScratchFolder(Folder); }
  std::string Path(const std::string& name) const { return Folder.Path + "/" + name; }
};

// A campaign of timings of 2004 made by init and served (again by Restart)
// until the test ends.
struct Served {
  Scratch Files;
  ServerProcess Server;
  int Port = 0;
  SiteKeys Keys;

  Served() {
    const RunResult init = RunProgram(
        SERVER_BINARY, {.Arguments = {"init", "--db", Files.Path("campaign.db"), "--date",
                                      "2004-06-08", "--kind", "timings", "--title", "Schools"},
                        .WorkingDirectory = Files.Folder.Path});
    EXPECT_EQ(init.ExitStatus, 0) << init.Err;
    Start();
  }
  void Start() {
    Port = StartServer(SERVER_BINARY, Files.Path("campaign.db"), {"--rate-limit", "0"},
                       Files.Folder.Path, Server)
               ? Server.Port
               : 0;
  }
  void Stop() {
    const ServerEnd end = StopServer(Server);
    EXPECT_EQ(end.ExitStatus, 0) << ServerErrors(Server);
    EXPECT_FALSE(end.TimedOut);
  }
  ~Served() {
    Stop();
    EXPECT_EQ(ServerErrors(Server), "");
  }
};

// The value of a member of a flat JSON object, as written.
std::string Member(const std::string& json, const std::string& name) {
  const std::string key = "\"" + name + "\": ";
  const std::size_t at = json.find(key);
  if (at == std::string::npos) return "(no " + name + ")";
  const std::size_t start = at + key.size();
  if (json[start] == '"') return json.substr(start + 1, json.find('"', start + 1) - start - 1);
  return json.substr(start, json.find_first_of(",}", start) - start);
}

long double Number(const std::string& json, const std::string& name) {
  return std::strtold(Member(json, name).c_str(), nullptr);
}

std::string Whole(long double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0Lf", value);
  return text;
}

// Waits (bounded) until the result includes revision, and returns it.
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

// The first count rows of a campaign's CSV of timings as JSON bodies.
std::vector<std::string> Rows(const std::string& path, std::size_t count) {
  return CsvRowsAsJson(path, count);
}

// Posts the rows of the example from first to before end, and waits for
// the result of every one taken; posted counts them.
std::string PostRows(Served& served, std::size_t first, std::size_t end, std::size_t& posted) {
  const std::vector<std::string> rows =
      Rows(std::string(CAMPAIGN_EXAMPLES) + "/campaign-2004-venus-timings.csv", end);
  for (std::size_t i = first; i < rows.size(); ++i) {
    const std::string& body = rows[i];
    const HttpAnswer answer = PostWithSite(served.Port, served.Keys, body);
    // A row whose observer has another site (the example's gross error of a
    // longitude's sign) is refused: one name, one site.
    EXPECT_TRUE(answer.Status == 201 || answer.Status == 409) << body << " " << answer.Body;
    posted += answer.Status == 201;
  }
  return ResultAt(served.Port, static_cast<long>(posted));
}

TEST(ServerResult, TheAstronomicalUnitInKmIsBesideEarthRadii) {
  Served served;
  ASSERT_GT(served.Port, 0);
  // No result: no km either.
  EXPECT_EQ(Get(served.Port, "/result").Body.find("id=\"au-km\""), std::string::npos);
  std::size_t posted = 0;
  const std::string result = PostRows(served, 0, 40, posted);
  ASSERT_NE(Member(result, "au_re"), "null") << result;
  // The km are the Earth radii times the Earth's radius, to the last digit
  // or two of an extended real.
  const long double re = Number(result, "au_re"), km = Number(result, "au_km");
  EXPECT_NEAR(static_cast<double>(km / (re * EarthRadiusKm)), 1.0, 1e-15) << result;
  EXPECT_NEAR(static_cast<double>(Number(result, "au_km_error") /
                                  (Number(result, "au_re_error") * EarthRadiusKm)),
              1.0, 1e-15);
  const std::string page = Get(served.Port, "/result").Body;
  EXPECT_NE(page.find("<p id=\"au\">" + Member(result, "line") + "</p>\n<p id=\"au-km\">In km: " +
                      Whole(km) + " km +/- " + Whole(Number(result, "au_km_error")) + " km</p>\n"),
            std::string::npos)
      << page;
}

// The points of GET /api/result/history, each its object's text.
std::vector<std::string> Points(const std::string& json) {
  std::vector<std::string> points;
  const std::string start = "{\"revision\": ";
  for (std::size_t at = json.find(start); at != std::string::npos;) {
    const std::size_t next = json.find(start, at + 1);
    points.push_back(json.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  return points;
}

// The line a point (or the result) shows: whole Earth radii.
std::string LineOf(const std::string& json) {
  if (Member(json, "au_re") == "null") return "undefined";
  return Whole(Number(json, "au_re")) + " +/- " + Whole(Number(json, "au_re_error"));
}

TEST(ServerResult, TheHistoryGrowsWithTheResultAndSurvivesARestart) {
  Served served;
  ASSERT_GT(served.Port, 0);
  // Nothing reduced: no point, no picture.
  const HttpAnswer empty = Get(served.Port, "/api/result/history");
  EXPECT_EQ(empty.Status, 200);
  EXPECT_EQ(HeaderOf(empty, "content-type"), "application/json; charset=utf-8");
  EXPECT_EQ(empty.Body, "{\"points\": [], \"max_points\": 1000}\n");
  EXPECT_EQ(Get(served.Port, "/result/history.svg").Status, 404);
  EXPECT_EQ(Get(served.Port, "/result").Body.find("/result/history.svg"), std::string::npos);

  std::size_t posted = 0, points = 0;
  std::string result, history;
  for (int step = 0; step < 4; ++step) {
    result = PostRows(served, 10 * step, 10 * (step + 1), posted);
    history = Get(served.Port, "/api/result/history").Body;
    const std::vector<std::string> now = Points(history);
    ASSERT_FALSE(now.empty()) << history;
    EXPECT_GE(now.size(), points);
    points = now.size();
    // Each point moved the line from the one before it, and the latest
    // shows the result's line: a result that moves nothing is no point.
    for (std::size_t i = 1; i < now.size(); ++i) {
      EXPECT_LT(std::atol(Member(now[i - 1], "revision").c_str()),
                std::atol(Member(now[i], "revision").c_str()));
      EXPECT_NE(LineOf(now[i - 1]), LineOf(now[i])) << now[i];
    }
    EXPECT_EQ(LineOf(now.back()), LineOf(result)) << history;
    EXPECT_LE(std::atol(Member(now.back(), "revision").c_str()), static_cast<long>(posted));
  }
  // The example's timings carry their noise: each step of ten moved the
  // line at least once.
  EXPECT_GT(points, 4u);
  // The picture: one result for each defined point, on the page too.
  std::size_t defined = 0;
  for (const std::string& p : Points(history)) defined += Member(p, "au_re") != "null";
  const HttpAnswer svg = Get(served.Port, "/result/history.svg");
  EXPECT_EQ(svg.Status, 200);
  EXPECT_EQ(HeaderOf(svg, "content-type"), "image/svg+xml");
  EXPECT_NE(svg.Body.find("came in, " + std::to_string(defined) + " results</text>"),
            std::string::npos)
      << svg.Body;
  EXPECT_NE(
      Get(served.Port, "/result").Body.find("<img id=\"history\" src=\"/result/history.svg\""),
      std::string::npos);
  const HttpAnswer gzip = Get(served.Port, "/result/history.svg", {{"Accept-Encoding", "gzip"}});
  EXPECT_EQ(HeaderOf(gzip, "content-encoding"), "gzip");
  // The picture's texts are in the language of the page asking for it.
  EXPECT_EQ(HeaderOf(gzip, "vary"), "Accept-Encoding, Accept-Language, Cookie");

  // Started again on the database: the same history, and the same result
  // reduced again is no new point.
  served.Stop();
  served.Start();
  ASSERT_GT(served.Port, 0);
  ResultAt(served.Port, static_cast<long>(posted));
  EXPECT_EQ(Get(served.Port, "/api/result/history").Body, history);
}

}  // namespace TRANSIT_TEST_FILE
