// transit-campaign's pairs as a process: only the rows the fit used go into
// pairs, the pairs' statistics stand beside the fit's, and --pairs chooses
// what the report shows of them.

#include <algorithm>
#include <cmath>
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
