// transit-campaign --json as a process: the file is JSON that Python's own
// reader takes, and its values are the report's, read back by Python and
// printed in the report's words, compared with the report's lines.

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/campaign_run.h"
#include "tests/process.h"

namespace TRANSIT_TEST_FILE {

const std::string Python = "/usr/bin/python3";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A line with its runs of blanks made one.
std::string Squeezed(const std::string& line) {
  return std::regex_replace(line, std::regex(" +"), " ");
}

bool HasLine(const std::string& report, const std::string& line) {
  const std::vector<std::string> lines = Lines(report);
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return Squeezed(l) == Squeezed(line); });
}

// Python reads the file and prints what the script asks of it, one line each.
RunResult ReadBack(const Scratch& scratch, const std::string& file, const std::string& script) {
  return RunProgram(
      Python, {.Arguments = {"-c", "import json\nr = json.load(open('" + file + "'))\n" + script},
               .WorkingDirectory = scratch.Folder.Path});
}

// What standard error says of the rows the fit does not use: each row
// warned of alone ("LINE observer"), and of the warnings that stand for
// many rows of one kind, their count and the first lines they name.
struct RowsWarnedOf {
  std::set<std::string> Alone;
  std::size_t Grouped = 0;
  std::set<std::string> GroupedLines;
};

bool NotInTheFit(const std::string& why) {
  return why.find("not in the fit") != std::string::npos ||
         why.find("rejected by the fit") != std::string::npos;
}

RowsWarnedOf RowsWarned(const std::string& err) {
  RowsWarnedOf rows;
  const std::regex alone(
      R"(^transit-campaign: [^:]+:(\d+): observer '(.*)' at (\S+ )?\d\d:\d\d:\d\d: (.*)$)");
  const std::regex grouped(
      R"(^transit-campaign: [^:]+: (\d+) rows (.*): lines ([0-9, ]+)(, \.\.\.)? \(see --residuals\)$)");
  for (const std::string& line : Lines(err)) {
    std::smatch m;
    if (std::regex_match(line, m, alone)) {
      if (NotInTheFit(m[4])) rows.Alone.insert(std::string(m[1]) + " " + std::string(m[2]));
    } else if (std::regex_match(line, m, grouped) && NotInTheFit(m[2])) {
      rows.Grouped += std::stoul(m[1]);
      std::istringstream numbers(m[3]);
      for (std::string number; std::getline(numbers, number, ',');) {
        rows.GroupedLines.insert(std::regex_replace(number, std::regex(" "), ""));
      }
    }
  }
  return rows;
}

TEST(CampaignJsonTest, PositionsAsTheReportGivesThem) {
  if (!FileExists(Python)) GTEST_SKIP() << Python << " is not installed";
  Scratch scratch;
  const std::string example = std::string(CAMPAIGN_EXAMPLES) + "/campaign-2012-venus-positions.csv";
  const RunResult run = RunCampaign(scratch, {"--date", "2012-06-06", "--json", "r.json", example});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const RunResult tool = RunProgram(Python, {.Arguments = {"-m", "json.tool", "r.json"},
                                             .WorkingDirectory = scratch.Folder.Path});
  EXPECT_EQ(tool.ExitStatus, 0) << tool.Err;
  EXPECT_EQ(tool.Err, "");
  const RunResult back = ReadBack(scratch, "r.json", R"py(
f, p = r['fit'], r['pairs']
print(r['kind'], r['planet'], r['date'], r['rows'], r['observers'])
print(f"Astronomical unit: {f['au_re']:.0f} RE +/- {f['au_error_re']:.0f} RE")
kind = f['error_kind']
formal = '' if kind == 'formal error' else f"; formal error {f['formal_error_arcsec']:.3f}\""
print(f"piS by least squares: {f['parallax_arcsec']:.3f}\" +/- {f['parallax_error_arcsec']:.3f}\" "
      f"({kind}){formal}")
print(f"Coordinates used, x and y of each row: {f['used']} of {2 * r['rows']} "
      f"({f['rejected']} rejected, {f['left_out']} left out)")
print(sum(c['count'] for c in f['counts'] if c['status'] == 'used'),
      sum(c['count'] for c in f['counts']))
w = p['weighted_mean']
print(f"Pairs used: {p['used']} of {p['pairs']} ({p['pairs'] - p['used']} left out), at 179 times")
print(f"Weighted mean of piS, weights (Delta sin w)^2: {w['parallax_arcsec']:.3f}\" +/- "
      f"{w['parallax_error_arcsec']:.3f}\" (jackknife over observers)")
print(f"Median of piS: {p['median_arcsec']:.3f}\"")
print(f"Astronomical unit: {w['au_re']:.0f} RE +/- {w['au_error_re']:.0f} RE")
for row in r['not_used']:
    print(row['line'], row['observer'])
)py");
  ASSERT_EQ(back.ExitStatus, 0) << back.Err;
  const std::vector<std::string> lines = Lines(back.Out);
  ASSERT_GE(lines.size(), 9u) << back.Out;
  EXPECT_EQ(lines[0], "positions Venus 2012-06-06 600 75");
  for (std::size_t i : {1u, 2u, 3u, 5u, 6u, 7u, 8u}) {
    EXPECT_TRUE(HasLine(run.Out, lines[i])) << lines[i];
  }
  EXPECT_EQ(lines[4], "1149 1200");  // the coordinates used, of 2 x 600
  // Each row the fit does not use, by its line and observer, as standard
  // error names them.
  const std::set<std::string> listed(lines.begin() + 9, lines.end());
  EXPECT_EQ(listed.size(), lines.size() - 9);
  const RowsWarnedOf warned = RowsWarned(run.Err);
  EXPECT_EQ(listed.size(), warned.Alone.size() + warned.Grouped) << run.Err;
  std::set<std::string> listedLines;
  for (const std::string& row : listed) listedLines.insert(row.substr(0, row.find(' ')));
  for (const std::string& row : warned.Alone) EXPECT_TRUE(listed.contains(row)) << row;
  for (const std::string& line : warned.GroupedLines) {
    EXPECT_TRUE(listedLines.contains(line)) << line;
  }
}

TEST(CampaignJsonTest, TimingsWithTheClassicalMethods) {
  if (!FileExists(Python)) GTEST_SKIP() << Python << " is not installed";
  Scratch scratch;
  const std::string example = std::string(CAMPAIGN_EXAMPLES) + "/campaign-2004-venus-timings.csv";
  const RunResult run = RunCampaign(scratch, {"--date", "2004-06-08", "--json", "t.json", example});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const RunResult back = ReadBack(scratch, "t.json", R"py(
f = r['fit']
print(r['kind'], r['planet'], r['date'], 'pairs' in r)
print(f"Astronomical unit: {f['au_re']:.0f} RE +/- {f['au_error_re']:.0f} RE")
h = r['classical'][0]
print(f"Halley's method, durations II to III of {h['observers']} observers: piS "
      f"{h['parallax_arcsec']:.3f}\" +/- {h['parallax_error_arcsec']:.3f}\", AU {h['au_re']:.0f} RE "
      f"+/- {h['au_error_re']:.0f} RE")
print(' '.join(c['method'] + c.get('contact', '') for c in r['classical']))
print(sum(c['count'] for c in f['counts']), f['used'] + f['rejected'] + f['left_out'], r['rows'])
print(len(r['not_used']) == f['rejected'] + f['left_out'],
      sorted({n['status'] for n in r['not_used']}))
)py");
  ASSERT_EQ(back.ExitStatus, 0) << back.Err;
  const std::vector<std::string> lines = Lines(back.Out);
  ASSERT_EQ(lines.size(), 6u) << back.Out;
  EXPECT_EQ(lines[0], "timings Venus 2004-06-08 False");
  EXPECT_TRUE(HasLine(run.Out, lines[1])) << lines[1];
  EXPECT_TRUE(HasLine(run.Out, lines[2])) << lines[2];
  EXPECT_EQ(lines[3], "Halley DelisleI DelisleII DelisleIII DelisleIV");
  EXPECT_EQ(lines[4], "531 531 531");  // every timing counted once
  // Each timing not used listed once: the example's 27 mistakes, all
  // rejected, its three timings from misread sites among them.
  EXPECT_EQ(lines[5], "True ['rejected']") << back.Out;
}

}  // namespace TRANSIT_TEST_FILE
