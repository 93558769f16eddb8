// transit-campaign run as a process on fields that a terminal would act on
// or that are far too long: its messages stay one short line, its report
// stays in columns.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/campaign_run.h"
#include "tests/process.h"

namespace TRANSIT_TEST_FILE {

const std::string SunAnswers = "74.95\n22.68\n15.77\n16:57:54\n1.01487\n0.7262\n";
const std::string Header = "observer,latitude,longitude,time,x,y\n";
const std::string Pair = "a,10,20,05:00:00,0.1,0.2\nb,30,40,05:00:00,0.1,0.2\n";

// Each message as its field's bytes are shown: control bytes as \xNN, a cut
// after 60 bytes with "...".  A bad row beside a pair is set aside, its
// message a warning, and the pair reduced (exit status 0); a fault of the
// file, or of its only row, refuses it.
TEST(FieldTextTest, MessagesShowFieldsEscapedAndCut) {
  const std::string big(10'000'000, '7');
  struct Case {
    const char* Name;
    std::string Observations;
    std::string Setup;
    std::string Message;
    int ExitStatus = 1;
  };
  const Case cases[] = {
      {"a name with a line end", Header + "\"a\r\nb\",10,20,05:00:00,0.1,0.2\n" + Pair, SunAnswers,
       "obs.csv:2: column 'observer': \"a\\x0D\\x0Ab\" holds a line break or a control "
       "character",
       0},
      {"a name with a NUL byte", Header + std::string("a\0z,10,20,05:00:00,0.1,0.2\n", 27) + Pair,
       SunAnswers,
       "obs.csv:2: column 'observer': \"a\\x00z\" holds a line break or a control character", 0},
      {"a terminal's escape in a number", Header + "a,10,\x1B[2J\x1B]0;x\x07,05:00:00,0.1,0.2\n",
       SunAnswers, "obs.csv:2: column 'longitude': \"\\x1B[2J\\x1B]0;x\\x07\" is not a number", 1},
      {"a C1 control in a header",
       "observer,latitude,longitude,time,x,\xC2\x9B"
       "31m\n" +
           Pair,
       SunAnswers,
       "obs.csv:1: column 'y' is missing; '\\xC2\\x9B31m' is not a column of this table", 1},
      {"a 100 KB number",
       Header + "a,10," + std::string(100'000, '7') + "x,05:00:00,0.1,0.2\n" + Pair, SunAnswers,
       "obs.csv:2: column 'longitude': \"" + std::string(60, '7') + "...\" is not a number", 0},
      {"a 10 MB field", Header + Pair + "a,10," + big + ",05:00:00,0.1,0.2\n", SunAnswers,
       "obs.csv:4: a field of more than 1048576 bytes", 1},
      {"a 10 MB quoted field", Header + Pair + "\"" + big + "\",10,20,05:00:00,0.1,0.2\n",
       SunAnswers, "obs.csv:4: a field of more than 1048576 bytes", 1},
      {"a long name twice at one time",
       Header + std::string(70, 'n') + ",1,2,05:00:00,0,0\n" + std::string(70, 'n') +
           ",1,2,05:00:00,0.1,0\n" + Pair,
       SunAnswers,
       "obs.csv:2: observer '" + std::string(60, 'n') +
           "...' gave a place at 05:00:00 twice with different values: lines 2, 3: neither used",
       0},
      {"a setup answer with an escape", Header + Pair,
       "74.95\n22.68\n15.77\n16:57:54\n1.01487\n0.7\x1B[1m\n",
       "setup.txt:6: distance ratio: \"0.7\\x1B[1m\" is not a number", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Scratch scratch;
    WriteFile(scratch.Path("obs.csv"), c.Observations);
    WriteFile(scratch.Path("setup.txt"), c.Setup);
    const RunResult result =
        RunProgram(CAMPAIGN_BINARY, {.Arguments = {"--setup", "setup.txt", "obs.csv"},
                                     .WorkingDirectory = scratch.Folder.Path});
    EXPECT_EQ(result.ExitStatus, c.ExitStatus);
    EXPECT_EQ(result.Err, "transit-campaign: " + c.Message + "\n");
    EXPECT_EQ(result.Out.empty(), c.ExitStatus != 0);
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// A name of 100,000 characters: its column is cut to 40, the CSV holds it whole.
TEST(FieldTextTest, LongNameCutInTheReportOnly) {
  Scratch scratch;
  const std::string name(100'000, 'n');
  WriteFile(scratch.Path("obs.csv"), Header + name + ",10,20,05:00:00,0.1,0.2\n" + Pair);
  WriteFile(scratch.Path("setup.txt"), SunAnswers);
  const RunResult result = RunProgram(
      CAMPAIGN_BINARY, {.Arguments = {"--setup", "setup.txt", "--csv", "pairs.csv", "obs.csv"},
                        .WorkingDirectory = scratch.Folder.Path});
  ASSERT_EQ(result.ExitStatus, 0) << result.Err;
  const std::vector<std::string> all = Lines(result.Out);
  // The fit's rows: the name column of 40, then the time.
  ASSERT_GE(all.size(), 5u);
  EXPECT_EQ(all[1].rfind("observer" + std::string(32, ' ') + "  time    ", 0), 0u) << all[1];
  EXPECT_EQ(all[2].rfind(std::string(37, 'n') + "...  05:00:00  ", 0), 0u) << all[2].substr(0, 120);
  const auto heading = std::find(all.begin(), all.end(),
                                 "Pairs: every two observers at one instant, each pair reduced "
                                 "as transit reduces it");
  ASSERT_NE(heading, all.end());
  const std::vector<std::string> lines(heading + 1, all.end());
  ASSERT_GE(lines.size(), 4u);
  // time, two name columns of 40 and their gaps, then the numbers.
  EXPECT_EQ(lines[0].rfind("time      observer 1" + std::string(30, ' ') + "  observer 2", 0), 0u);
  EXPECT_EQ(
      lines[1].rfind("05:00:00  " + std::string(37, 'n') + "...  a" + std::string(39, ' '), 0), 0u)
      << lines[1].substr(0, 120);
  for (const std::string& line : all) EXPECT_LT(line.size(), 160u) << line.substr(0, 160);
  const std::string csv = ReadFile(scratch.Path("pairs.csv"));
  EXPECT_NE(csv.find("\n05:00:00," + name + ",a,"), std::string::npos);
}

}  // namespace TRANSIT_TEST_FILE
