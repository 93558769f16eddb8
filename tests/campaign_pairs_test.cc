// transit-campaign's pairs as a process: only the rows the fit used go into
// pairs, the pairs' statistics stand beside the fit's, and --pairs chooses
// what the report shows of them.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/campaign_run.h"
#include "tests/process.h"

namespace TRANSIT_TEST_FILE {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::string PairsHeading =
    "Pairs: every two observers at one instant, each pair reduced as transit reduces it";
const std::string Example = std::string(CAMPAIGN_EXAMPLES) + "/campaign-2012-venus-positions.csv";

// The number after a summary's label: "Astronomical unit: 23466 RE +/- 22 RE" gives 23466.
double NumberAfter(const std::string& line, const std::string& label) {
  return std::stod(line.substr(line.find(label) + label.size()));
}

// The report's parts: the fit's lines, and the pairs' after their heading.
struct Report {
  std::vector<std::string> Fit, Pairs;
};

Report Parts(const std::string& out) {
  const std::vector<std::string> lines = Lines(out);
  const auto heading = std::find(lines.begin(), lines.end(), PairsHeading);
  return {{lines.begin(), heading},
          heading == lines.end() ? std::vector<std::string>{}
                                 : std::vector<std::string>(heading + 1, lines.end())};
}

const std::string* LineStarting(const std::vector<std::string>& lines, const std::string& start) {
  const auto at = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& line) { return line.starts_with(start); });
  return at == lines.end() ? nullptr : &*at;
}

// The shipped example of 2012 holds gross errors the fit rejects (a place
// typed 10^6 too large, a site's places swapped): in pairs they carried
// the weighted mean to 2404830" and the AU to 0 RE.  Only the rows the fit
// used go into pairs now, and the pairs' AU lies within 1% of the fit's.
TEST(CampaignPairsTest, OnlyTheRowsTheFitUsedMakePairs) {
  Scratch scratch;
  const RunResult run = RunCampaign(scratch, {"--date", "2012-06-06", "--svg", "p.svg", Example});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const Report report = Parts(run.Out);
  ASSERT_FALSE(report.Pairs.empty());
  const std::string* fitUnit = LineStarting(report.Fit, "Astronomical unit: ");
  const std::string* pairUnit = LineStarting(report.Pairs, "Astronomical unit:");
  ASSERT_NE(fitUnit, nullptr);
  ASSERT_NE(pairUnit, nullptr);
  const double fit = NumberAfter(*fitUnit, "unit:"), pairs = NumberAfter(*pairUnit, "unit:");
  EXPECT_LT(std::fabs(pairs - fit), 0.01 * fit) << *fitUnit << "\n" << *pairUnit;
  // Each row the fit did not use: its observer at its time (the example's
  // times are all different from one day to the next) is in no pair, and
  // one line says so.
  std::size_t notUsed = 0;
  const std::regex row(R"(^(.*\S)\s+\d{4}-\d\d-\d\d  (\d\d:\d\d:\d\d)  .*  (\S.*)$)");
  for (const std::string& line : report.Fit) {
    std::smatch m;
    if (!std::regex_match(line, m, row) || m[3] == "used") continue;
    ++notUsed;
    const std::string name = m[1], time = m[2];
    SCOPED_TRACE(line);
    std::vector<std::string> naming;
    for (const std::string& pair : report.Pairs) {
      if (pair.starts_with(time) && (pair + "  ").find("  " + name + "  ") != std::string::npos) {
        naming.push_back(pair);
      }
    }
    ASSERT_EQ(naming.size(), 1u);
    EXPECT_TRUE(naming[0].ends_with("  not used by the fit: in no pair")) << naming[0];
  }
  EXPECT_GT(notUsed, 10u);  // the fit's summary counts 35 coordinates rejected, 16 left out
  // The picture's pairs panel is scaled to the pairs used: no axis reaches
  // 100", where the wild pairs took it to 1.5e8".
  const std::string svg = ReadFile(scratch.Path("p.svg"));
  const std::regex tick(R"(>(-?[0-9]+(\.[0-9]+)?)</text>)");
  std::size_t ticks = 0;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tick); it != std::sregex_iterator();
       ++it, ++ticks) {
    EXPECT_LT(std::fabs(std::stod((*it)[1])), 100.0) << (*it)[0];
  }
  EXPECT_GT(ticks, 10u);
}

}  // namespace TRANSIT_TEST_FILE

namespace TRANSIT_TEST_FILE {

// The Sun's setup answers near the transit of Venus of 6 June 2012.
const std::string SunAnswers = "74.95\n22.68\n15.77\n16:57:54\n1.01487\n0.7262\n";

// n observers at one instant, spread over the Earth, each with the same
// place give or take 0.001 solar radii (uniform, so that the fit rejects
// none): n (n - 1) / 2 pairs.
std::string Crowd(int n) {
  std::string csv = "observer,latitude,longitude,time,x,y\n";
  unsigned state = 20120606;
  const auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return static_cast<double>((state >> 8) & 0xFFFF) / 65535.0 - 0.5;
  };
  for (int i = 0; i < n; ++i) {
    char row[160];
    std::snprintf(row, sizeof row, "o%d,%.3f,%.3f,01:30:00,%.6f,%.6f\n", i, 80.0 * next(),
                  360.0 * next(), -0.41 + 0.002 * next(), 0.73 + 0.002 * next());
    csv += row;
  }
  return csv;
}

// The lines of the report's pairs part that are pairs: each begins with
// the instant's time.
std::size_t PairLineCount(const std::string& out) {
  const std::vector<std::string> pairs = Parts(out).Pairs;
  return static_cast<std::size_t>(std::count_if(
      pairs.begin(), pairs.end(), [](const auto& line) { return line.starts_with("01:30:00  "); }));
}

const std::string SummarizedNote =
    "(every pair reduced; only their statistics are written: --pairs all lists each one)";

// Up to 100,000 pairs the report lists each one; beyond, without --pairs,
// their statistics alone, with a note on standard error.  447 observers
// make 99,681 pairs and 448 make 100,128.  --pairs summary gives the same
// statistics as all; the CSV still has every pair.
TEST(CampaignPairsTest, ThePairsShownByTheirCountOrAsAsked) {
  Scratch scratch;
  WriteFile(scratch.Path("setup.txt"), SunAnswers);
  WriteFile(scratch.Path("447.csv"), Crowd(447));
  WriteFile(scratch.Path("448.csv"), Crowd(448));
  const RunResult below = RunCampaign(scratch, {"--setup", "setup.txt", "447.csv"});
  ASSERT_EQ(below.ExitStatus, 0) << below.Err;
  EXPECT_EQ(below.Err, "");
  EXPECT_EQ(PairLineCount(below.Out), 99681u);
  EXPECT_EQ(below.Out.find(SummarizedNote), std::string::npos);

  const RunResult above =
      RunCampaign(scratch, {"--setup", "setup.txt", "--csv", "448-pairs.csv", "448.csv"});
  ASSERT_EQ(above.ExitStatus, 0) << above.Err;
  EXPECT_EQ(above.Err,
            "transit-campaign: 448.csv: 100128 pairs, more than 100000: the report gives their "
            "statistics alone (--pairs all lists each one)\n");
  EXPECT_EQ(PairLineCount(above.Out), 0u);
  const std::vector<std::string> pairs = Parts(above.Out).Pairs;
  ASSERT_GE(pairs.size(), 3u);
  EXPECT_EQ(pairs[0], SummarizedNote);
  EXPECT_EQ(pairs[1], "");
  EXPECT_TRUE(pairs[2].starts_with("Pairs used:")) << pairs[2];
  EXPECT_NE(pairs[2].find(" of 100128 ("), std::string::npos) << pairs[2];
  EXPECT_EQ(Lines(ReadFile(scratch.Path("448-pairs.csv"))).size(), 1 + 100128u);

  const RunResult all = RunCampaign(scratch, {"--setup", "setup.txt", "--pairs", "all", "448.csv"});
  ASSERT_EQ(all.ExitStatus, 0) << all.Err;
  EXPECT_EQ(all.Err, "");
  EXPECT_EQ(PairLineCount(all.Out), 100128u);
  // The summary is the same either way: the last eleven lines.
  const std::vector<std::string> listed = Lines(all.Out), summarized = Lines(above.Out);
  ASSERT_GE(listed.size(), 11u);
  EXPECT_EQ(std::vector<std::string>(listed.end() - 11, listed.end()),
            std::vector<std::string>(summarized.end() - 11, summarized.end()));

  const RunResult summary =
      RunCampaign(scratch, {"--setup", "setup.txt", "--pairs=summary", "447.csv"});
  ASSERT_EQ(summary.ExitStatus, 0) << summary.Err;
  EXPECT_EQ(summary.Err, "");
  EXPECT_EQ(PairLineCount(summary.Out), 0u);
  EXPECT_NE(summary.Out.find(SummarizedNote), std::string::npos);
}

// --pairs none reduces no pair: the report is the fit's alone, as with
// the pairs it ends before their blank line and heading; a --csv, one row
// per pair, is refused before anything is written.
TEST(CampaignPairsTest, NoPairs) {
  Scratch scratch;
  const RunResult none = RunCampaign(scratch, {"--date", "2012-06-06", "--pairs", "none", Example});
  const RunResult all = RunCampaign(scratch, {"--date", "2012-06-06", Example});
  ASSERT_EQ(none.ExitStatus, 0) << none.Err;
  EXPECT_EQ(none.Err, all.Err);
  const std::size_t heading = all.Out.find("\n" + PairsHeading + "\n");
  ASSERT_NE(heading, std::string::npos);
  EXPECT_EQ(none.Out, all.Out.substr(0, heading));
  const RunResult csv =
      RunCampaign(scratch, {"--date", "2012-06-06", "--pairs", "none", "--csv", "p.csv", Example});
  EXPECT_EQ(csv.ExitStatus, 1);
  EXPECT_EQ(csv.Out, "");
  EXPECT_EQ(csv.Err, "transit-campaign: " + Example +
                         ": --csv is one row per pair, and --pairs none reduces no pair\n");
  EXPECT_FALSE(FileExists(scratch.Path("p.csv")));
  const RunResult wrong =
      RunCampaign(scratch, {"--date", "2012-06-06", "--pairs", "some", Example});
  EXPECT_EQ(wrong.ExitStatus, 2);
  EXPECT_EQ(wrong.Err,
            "transit-campaign: --pairs some: not all, summary or none\n"
            "Try 'transit-campaign --help'.\n");
}

}  // namespace TRANSIT_TEST_FILE
