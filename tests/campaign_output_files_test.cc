// transit-campaign's output files run as a process: whatever the path names
// (a device, a FIFO, standard output, a link, an input), whatever fails and
// whatever signal comes, no file is lost and none is left half made.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/campaign_run.h"
#include "tests/process.h"

namespace TRANSIT_TEST_FILE {

namespace fs = std::filesystem;

const std::string SunAnswers = "74.95\n22.68\n15.77\n16:57:54\n1.01487\n0.7262\n";
const std::string Observations =
    "observer,latitude,longitude,time,x,y\n"
    "a,10,20,05:00:00,0.1,0.2\n"
    "b,30,40,05:00:00,0.1,0.2\n"
    "c,-30,140,05:00:00,0.11,0.21\n";

// A scratch folder with obs.csv and setup.txt.
struct Campaign : Scratch {
  Campaign() {
    WriteFile(Path("obs.csv"), Observations);
    WriteFile(Path("setup.txt"), SunAnswers);
  }
};

RunResult RunOnSetup(const Scratch& scratch, std::vector<std::string> arguments,
                     const std::string& input = "") {
  arguments.insert(arguments.begin(), {"--setup", "setup.txt"});
  if (arguments.back() != "-") arguments.push_back("obs.csv");
  return RunProgram(
      CAMPAIGN_BINARY,
      {.Input = input, .Arguments = arguments, .WorkingDirectory = scratch.Folder.Path});
}

// A shell command in the folder, the program as $CAMPAIGN.
RunResult Shell(const Scratch& scratch, const std::string& command) {
  return RunProgram(
      "/bin/sh", {.Arguments = {"-c", "CAMPAIGN=" + std::string(CAMPAIGN_BINARY) + "; " + command},
                  .WorkingDirectory = scratch.Folder.Path});
}

// Arguments without blanks or quotes, as a shell's words.
std::string Joined(const std::vector<std::string>& arguments) {
  std::string words;
  for (const std::string& argument : arguments) words += (words.empty() ? "" : " ") + argument;
  return words;
}

std::vector<std::string> Entries(const Scratch& scratch) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(scratch.Folder.Path)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The report and the CSV of the campaign written to plain files, for the
// runs that write them elsewhere.
struct PlainRun {
  std::string Report, Csv, Svg;
};

PlainRun RunPlain() {
  Campaign scratch;
  const RunResult run = RunOnSetup(scratch, {"--csv", "plain.csv", "--svg", "plain.svg"});
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  return {run.Out, ReadFile(scratch.Path("plain.csv")), ReadFile(scratch.Path("plain.svg"))};
}

// Paths that are not a regular file of their own are written through, not
// renamed over: the device, the FIFO, the link and the hard link stay.
TEST(OutputFilesTest, WrittenThroughWhatIsNotAPlainFile) {
  const PlainRun plain = RunPlain();
  struct Case {
    const char* Name;
    std::string Prepare;  // shell commands before the run
    std::string Csv;      // --csv
    std::string After;    // shell commands after it, their output compared
    std::string Expected;
    bool CsvOnStandardOutput = false;
  };
  const Case cases[] = {
      // A device and standard output of the folder's own, so that a fault
      // could not replace the system's /dev/null or /dev/stdout.
      {"the null device", "mknod null c 1 3 2>/dev/null || ln -s /dev/null null", "null",
       "test -c null && echo device", "device\n"},
      {"standard output, a regular file", "ln -s /proc/self/fd/1 stdout", "stdout",
       "test -L stdout && echo link", "link\n", true},
      {"a FIFO", "mkfifo fifo; cat fifo > got &", "fifo",
       "wait; test -p fifo && echo fifo; cat got", "fifo\n" + plain.Csv},
      {"a link", "echo old > target.csv; ln -s target.csv out.csv", "out.csv",
       "test -L out.csv && echo link; cat target.csv", "link\n" + plain.Csv},
      {"a link to no file yet", "ln -s target.csv out.csv", "out.csv",
       "test -L out.csv && echo link; cat target.csv", "link\n" + plain.Csv},
      {"a hard link", "echo old > out.csv; ln out.csv other.csv", "out.csv",
       "stat -c %h out.csv; cat other.csv", "2\n" + plain.Csv},
      {"a file of mode 0600 and another owner",
       "echo old > out.csv; chmod 600 out.csv; chown 1234:1234 out.csv 2>/dev/null", "out.csv",
       "stat -c '%a %u %g' out.csv; cat out.csv", "600 1234 1234\n" + plain.Csv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Campaign scratch;
    const std::string run = "$CAMPAIGN --setup setup.txt --csv " + c.Csv + " obs.csv";
    const RunResult result =
        Shell(scratch, c.Prepare + "\n" + run + "\necho status $?\n" + c.After);
    EXPECT_EQ(result.Err, "");
    const std::string report = c.CsvOnStandardOutput ? plain.Report + plain.Csv : plain.Report;
    EXPECT_EQ(result.Out, report + "status 0\n" + c.Expected);
  }
}

// An output that is an input, or the other output, is refused before any
// work: every file stays as it was.
TEST(OutputFilesTest, NeverWritesOverAnInputOrTheOtherOutput) {
  struct Case {
    const char* Name;
    std::string Prepare;
    std::vector<std::string> Arguments;  // the observations last, obs.csv when not "-"
    std::string Message;
  };
  const Case cases[] = {
      {"the observations",
       "",
       {"--csv", "obs.csv"},
       "obs.csv: --csv would write over the observations"},
      {"the observations by another path",
       "",
       {"--svg", "./obs.csv"},
       "./obs.csv: --svg would write over the observations"},
      {"the observations by a link",
       "ln -s obs.csv link.csv",
       {"--csv", "link.csv"},
       "link.csv: --csv would write over the observations"},
      {"the observations by a hard link",
       "ln obs.csv hard.csv",
       {"--csv", "hard.csv"},
       "hard.csv: --csv would write over the observations"},
      // Standard input is the file obs.csv (see below).
      {"the observations read from standard input",
       "",
       {"--csv", "obs.csv", "-"},
       "obs.csv: --csv would write over the observations"},
      {"the setup file",
       "",
       {"--csv", "setup.txt"},
       "setup.txt: --csv would write over the setup file"},
      {"the observations, by the residuals",
       "",
       {"--residuals", "obs.csv"},
       "obs.csv: --residuals would write over the observations"},
      {"the setup file, by the residuals",
       "ln -s setup.txt link",
       {"--residuals", "link"},
       "link: --residuals would write over the setup file"},
      {"the pairs, by the residuals",
       "",
       {"--csv", "same", "--residuals", "same"},
       "same: --residuals would write over the output of --csv"},
      {"the picture, by the residuals",
       "mkdir sub",
       {"--svg", "same", "--residuals", "sub/../same"},
       "sub/../same: --residuals would write over the output of --svg"},
      {"the other output, not there yet",
       "",
       {"--csv", "same", "--svg", "same"},
       "same: --svg would write over the output of --csv"},
      {"the other output by another path",
       "mkdir sub",
       {"--csv", "same", "--svg", "sub/../same"},
       "sub/../same: --svg would write over the output of --csv"},
      {"the other output by a link",
       "echo old > same; ln -s same link",
       {"--csv", "same", "--svg", "link"},
       "link: --svg would write over the output of --csv"},
      {"the observations, by the JSON",
       "",
       {"--json", "obs.csv"},
       "obs.csv: --json would write over the observations"},
      {"the picture, by the residuals' picture",
       "",
       {"--svg", "same", "--residual-svg", "same"},
       "same: --residual-svg would write over the output of --svg"},
      {"the residuals' picture, by the JSON",
       "",
       {"--residual-svg", "same", "--json", "same"},
       "same: --residual-svg would write over the output of --json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Campaign scratch;
    if (!c.Prepare.empty()) {
      ASSERT_EQ(Shell(scratch, c.Prepare).ExitStatus, 0);
    }
    const std::vector<std::string> before = Entries(scratch);
    const RunResult result = c.Arguments.back() == "-"
                                 ? Shell(scratch, "exec \"$CAMPAIGN\" --setup setup.txt " +
                                                      Joined(c.Arguments) + " < obs.csv")
                                 : RunOnSetup(scratch, c.Arguments);
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_EQ(result.Err, "transit-campaign: " + c.Message + "\n");
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(ReadFile(scratch.Path("obs.csv")), Observations);
    EXPECT_EQ(ReadFile(scratch.Path("setup.txt")), SunAnswers);
    EXPECT_EQ(Entries(scratch), before);
  }
}

// A run that cannot write one output replaces none: the paths are checked
// before the work, and the files renamed only when all are complete.
TEST(OutputFilesTest, AllOutputsOrNone) {
  struct Case {
    const char* Name;
    std::string Prepare;
    std::string Limit;   // a ulimit before the run
    std::string Option;  // --svg or --residuals
    std::string Path;
    std::string Message;
  };
  const Case cases[] = {
      {"a folder", "mkdir pic.svg", "", "--svg", "pic.svg", "pic.svg: Is a directory"},
      {"a missing folder", "", "", "--svg", "none/pic.svg",
       "none/pic.svg: No such file or directory"},
      {"a file for a folder", "touch file", "", "--svg", "file/pic.svg",
       "file/pic.svg: Not a directory"},
      {"the residuals in a missing folder", "", "", "--residuals", "none/r.csv",
       "none/r.csv: No such file or directory"},
      {"the residuals as a folder", "mkdir r.csv", "", "--residuals", "r.csv",
       "r.csv: Is a directory"},
      // 4 blocks of 512 bytes hold the CSV (544 bytes), not the picture
      // (5,927); the report goes to the null device, which has no limit.
      {"past the limit of a file's size", "", "ulimit -f 4;", "--svg", "pic.svg",
       "pic.svg: File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Campaign scratch;
    WriteFile(scratch.Path("pairs.csv"), "old");
    if (!c.Prepare.empty()) {
      ASSERT_EQ(Shell(scratch, c.Prepare).ExitStatus, 0);
    }
    const std::vector<std::string> before = Entries(scratch);
    const RunResult result =
        Shell(scratch, c.Limit + "$CAMPAIGN --setup setup.txt --csv pairs.csv " + c.Option + " " +
                           c.Path + " obs.csv > /dev/null; echo status $?");
    EXPECT_EQ(result.Out, "status 1\n");
    EXPECT_EQ(result.Err, "transit-campaign: " + c.Message + "\n");
    EXPECT_EQ(ReadFile(scratch.Path("pairs.csv")), "old");
    EXPECT_EQ(Entries(scratch), before);  // no temporary file left
  }
}

// The residuals are written with the other outputs, and like them through
// what is not a plain file: here standard output, after the report.
TEST(OutputFilesTest, ResidualsBesideTheOtherOutputs) {
  Campaign scratch;
  const RunResult plain =
      RunOnSetup(scratch, {"--csv", "pairs.csv", "--svg", "p.svg", "--residuals", "r.csv"});
  ASSERT_EQ(plain.ExitStatus, 0) << plain.Err;
  const std::string residuals = ReadFile(scratch.Path("r.csv"));
  // The header and one row for each of the three observations.
  EXPECT_EQ(residuals.rfind(
                "observer,date,time,x,y,predicted_x,predicted_y,residual_x,residual_y,status\n"
                "a,,05:00:00,0.1,0.2,",
                0),
            0u)
      << residuals;
  EXPECT_EQ(std::count(residuals.begin(), residuals.end(), '\n'), 4);
  ASSERT_EQ(Shell(scratch, "ln -s /proc/self/fd/1 stdout").ExitStatus, 0);
  const RunResult through = RunOnSetup(scratch, {"--residuals", "stdout"});
  ASSERT_EQ(through.ExitStatus, 0) << through.Err;
  EXPECT_EQ(through.Out, plain.Out + residuals);
}

// A campaign of 100 observers at one time: 4,950 pairs, a report far larger
// than a pipe holds, so the run waits on its standard output with its
// temporary file open.
std::string LargeCampaign() {
  std::string csv = "observer,latitude,longitude,time,x,y\n";
  for (int i = 0; i < 100; ++i) {
    csv += "o" + std::to_string(i) + "," + std::to_string(i % 80 - 40) + "," +
           std::to_string(i * 3) + ",05:00:00,0.1,0.2\n";
  }
  return csv;
}

// Runs the large campaign with its report into a FIFO that nobody reads
// yet, sends it a signal, then reads the FIFO to its end.  Says the pid and
// how the run ended.
std::string SignalledRun(const std::string& trap, const std::string& signal) {
  return trap +
         "mkfifo report\n"
         "$CAMPAIGN --setup setup.txt --csv pairs.csv obs.csv > report & pid=$!\n"
         "exec 3< report\n"
         "sleep 1; kill -" +
         signal +
         " $pid\n"
         "cat <&3 > /dev/null; wait $pid; echo status $?; echo pid $pid\n";
}

TEST(OutputFilesTest, SignalsLeaveNoFileHalfMade) {
  struct Case {
    const char* Name;
    std::string Trap;
    std::string Signal;
    int Status;       // as the shell says it
    bool Replaced;    // pairs.csv new
    bool LeftBehind;  // a temporary file stays
  };
  const Case cases[] = {
      {"a hang-up under nohup", "trap '' HUP\n", "HUP", 0, true, false},
      {"an ignored interrupt", "trap '' INT\n", "INT", 0, true, false},
      {"a hang-up", "", "HUP", 128 + 1, false, false},
      {"a termination", "", "TERM", 128 + 15, false, false},
      {"a kill", "", "KILL", 128 + 9, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Campaign scratch;
    WriteFile(scratch.Path("obs.csv"), LargeCampaign());
    WriteFile(scratch.Path("pairs.csv"), "old");
    const RunResult result = Shell(scratch, SignalledRun(c.Trap, c.Signal));
    const std::string status = "status " + std::to_string(c.Status) + "\npid ";
    ASSERT_EQ(result.Out.rfind(status, 0), 0u) << result.Out;
    const std::string pid = result.Out.substr(status.size(), result.Out.size() - status.size() - 1);
    EXPECT_EQ(ReadFile(scratch.Path("pairs.csv")) != "old", c.Replaced);
    std::vector<std::string> left = Entries(scratch);
    std::erase_if(left, [](const std::string& name) {
      return name == "obs.csv" || name == "setup.txt" || name == "pairs.csv" || name == "report" ||
             name.starts_with(".std");
    });
    if (!c.LeftBehind) {
      EXPECT_TRUE(left.empty()) << left.front();
    } else {
      // Whose it is, from its name: the program and its process.
      ASSERT_EQ(left.size(), 1u);
      EXPECT_EQ(left[0].rfind("pairs.csv.transit-campaign-" + pid + ".", 0), 0u) << left[0];
    }
  }
}

}  // namespace TRANSIT_TEST_FILE

namespace TRANSIT_TEST_FILE {

// Names that are well-formed UTF-8 but hold characters XML does not allow
// (U+FFFE, U+FFFF), beside ones it does (a C1 control, the last code
// point): the picture must still be a document xmllint and rsvg-convert
// read.
TEST(OutputFilesTest, PictureHoldsOnlyXmlCharacters) {
  Campaign scratch;
  WriteFile(scratch.Path("obs.csv"),
            "observer,latitude,longitude,time,x,y\n"
            "a\xEF\xBF\xBE,10,20,05:00:00,0.1,0.2\n"
            "b\xEF\xBF\xBF,30,40,05:00:00,0.1,0.2\n"
            "c\xC2\x85\xF4\x8F\xBF\xBF,-30,140,05:00:00,0.11,0.21\n");
  const RunResult run = RunOnSetup(scratch, {"--svg", "p.svg"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const std::string svg = ReadFile(scratch.Path("p.svg"));
  EXPECT_NE(svg.find("a\xEF\xBF\xBD"), std::string::npos);
  EXPECT_EQ(svg.find("\xEF\xBF\xBE"), std::string::npos);
  EXPECT_EQ(svg.find("\xEF\xBF\xBF"), std::string::npos);
  for (const char* tool : {"/usr/bin/xmllint", "/usr/bin/rsvg-convert"}) {
    if (!FileExists(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  const RunResult checked = Shell(scratch, "xmllint --noout p.svg && rsvg-convert p.svg -o p.png");
  EXPECT_EQ(checked.ExitStatus, 0) << checked.Err;
  EXPECT_EQ(checked.Err, "");
}

}  // namespace TRANSIT_TEST_FILE
