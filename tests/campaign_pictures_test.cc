// transit-campaign's pictures as a process: each is well-formed XML that
// xmllint takes and rsvg-convert renders, and what it counts agrees with
// the rows of the CSV outputs, written by other code.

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

// How many rows of a CSV end in one of the statuses given (its last field).
std::size_t RowsEndingIn(const std::string& csv, const std::regex& status) {
  std::size_t n = 0;
  for (const std::string& line : Lines(csv)) n += std::regex_search(line, status) ? 1 : 0;
  return n;
}

void ExpectWellFormedAndRendered(const Scratch& scratch, const std::string& file) {
  for (const auto& [tool, command] :
       {std::pair<std::string, std::string>{"/usr/bin/xmllint", "xmllint --noout " + file},
        {"/usr/bin/rsvg-convert", "rsvg-convert " + file + " -o " + file + ".png"}}) {
    if (!FileExists(tool)) continue;
    const RunResult checked = RunProgram(
        "/bin/sh", {.Arguments = {"-c", command}, .WorkingDirectory = scratch.Folder.Path});
    EXPECT_EQ(checked.ExitStatus, 0) << command << ": " << checked.Err;
    EXPECT_EQ(checked.Err, "") << command;
  }
}

// The picture of the fit's residuals of the shipped 2012 positions: one
// arrow per row the residuals' CSV calls used, the others counted.
TEST(CampaignPicturesTest, TheResidualsOnTheDisc) {
  Scratch scratch;
  const std::string example = std::string(CAMPAIGN_EXAMPLES) + "/campaign-2012-venus-positions.csv";
  const RunResult run =
      RunCampaign(scratch, {"--date", "2012-06-06", "--pairs", "none", "--residual-svg", "r.svg",
                            "--residuals", "r.csv", example});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  ExpectWellFormedAndRendered(scratch, "r.svg");
  const std::string svg = ReadFile(scratch.Path("r.svg"));
  const std::string csv = ReadFile(scratch.Path("r.csv"));
  const std::size_t used = RowsEndingIn(csv, std::regex(",used$"));
  const std::size_t rejected = RowsEndingIn(csv, std::regex(",(x|y|x and y) rejected \\("));
  EXPECT_GT(used, 500u);
  EXPECT_NE(svg.find(">" + std::to_string(used) + " rows used: arrow from fitted to observed<"),
            std::string::npos);
  EXPECT_NE(svg.find(">" + std::to_string(rejected) + " with x or y rejected<"), std::string::npos);
  EXPECT_NE(svg.find(" off the disc, not drawn<"), std::string::npos);  // Mauna Kea's 754457
}

// The timings' picture: the key of the contacts counts the timings drawn,
// those the CSV calls used or rejected; the map has its coastlines.  A
// table of timings has its residuals in that picture: --residual-svg is
// refused before anything is written.
TEST(CampaignPicturesTest, TheContactsAndTheCoasts) {
  Scratch scratch;
  const std::string example = std::string(CAMPAIGN_EXAMPLES) + "/campaign-2004-venus-timings.csv";
  const RunResult run =
      RunCampaign(scratch, {"--date", "2004-06-08", "--svg", "t.svg", "--csv", "t.csv", example});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  ExpectWellFormedAndRendered(scratch, "t.svg");
  const std::string svg = ReadFile(scratch.Path("t.svg"));
  const std::string csv = ReadFile(scratch.Path("t.csv"));
  std::size_t keyed = 0;
  for (const std::string contact : {"I", "II", "III", "IV"}) {
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex(">contact " + contact + " \\((\\d+)\\)<")))
        << contact;
    const std::size_t drawn = std::stoul(m[1]);
    EXPECT_EQ(drawn,
              RowsEndingIn(csv, std::regex("^[^,]*," + contact + ",.*,(used|rejected: .*)$")))
        << contact;
    keyed += drawn;
  }
  EXPECT_EQ(keyed, RowsEndingIn(csv, std::regex(",(used|rejected: .*)$")));
  EXPECT_GT(svg.find("<polyline "), svg.find(">The observers"));
  const RunResult refused =
      RunCampaign(scratch, {"--date", "2004-06-08", "--residual-svg", "r.svg", example});
  EXPECT_EQ(refused.ExitStatus, 1);
  EXPECT_EQ(refused.Out, "");
  EXPECT_EQ(refused.Err, "transit-campaign: " + example +
                             ": a file of contact timings has its residuals in --svg, not "
                             "--residual-svg\n");
  EXPECT_FALSE(FileExists(scratch.Path("r.svg")));
}

}  // namespace TRANSIT_TEST_FILE
