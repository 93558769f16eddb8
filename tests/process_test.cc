// The runner itself, on small shell programs: what a program test relies on.
#include "tests/process.h"

#include <csignal>
#include <string>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace TRANSIT_TEST_FILE {

RunResult Shell(const std::string& script, const std::string& input = "") {
  return RunProgram("/bin/sh", {.Input = input, .Arguments = {"-c", script}});
}

// A program that fills standard error's pipe before it writes anything on
// standard output ends, because both are read at once; so does one that
// reads all of a large input before it writes.
TEST(RunProgramTest, BothOutputsAreReadAtOnce) {
  const RunResult run = Shell("head -c 1000000 /dev/zero | tr '\\0' e >&2; echo out; exit 3");
  EXPECT_FALSE(run.TimedOut);
  EXPECT_EQ(run.ExitStatus, 3);
  EXPECT_EQ(run.Out, "out\n");
  EXPECT_EQ(run.Err, std::string(1000000, 'e'));

  const std::string input(1000000, 'i');
  const RunResult echo = Shell("cat; echo end >&2", input);
  EXPECT_EQ(echo.Out, input);
  EXPECT_EQ(echo.Err, "end\n");
  EXPECT_EQ(echo.ExitStatus, 0);
}

// A run that does not end is killed at the bound, and the test fails.
TEST(RunProgramTest, ARunThatDoesNotEndIsKilledAndFails) {
  RunResult run;
  EXPECT_NONFATAL_FAILURE(
      run = RunProgram("/bin/sh", {.Arguments = {"-c", "echo started; exec sleep 60"},
                                   .TimeLimit = std::chrono::milliseconds(300)}),
      "/bin/sh: killed after 300 ms");
  EXPECT_TRUE(run.TimedOut);
  EXPECT_EQ(run.Out, "started\n");
  EXPECT_EQ(run.ExitStatus, -1);
  EXPECT_EQ(run.Signal, SIGKILL);
}

// The folder the program runs in, and its arguments after its name.
TEST(RunProgramTest, FolderArgumentsAndName) {
  const ScratchFolder folder = MakeScratchFolder();
  const RunResult run =
      RunProgram("/bin/sh", {.Arguments = {"-c", "pwd; echo \"$0|$1\"", "first", "second"},
                             .WorkingDirectory = folder.Path});
  EXPECT_EQ(run.Out, folder.Path + "\nfirst|second\n");
  RemoveScratchFolder(folder);
  EXPECT_FALSE(FileExists(folder.Path));
}

}  // namespace TRANSIT_TEST_FILE
