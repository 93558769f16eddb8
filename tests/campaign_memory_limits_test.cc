// transit-campaign run as a process against the memory it may have (ulimit
// -v): what is too large is said, the run exits 1 and leaves no file.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/campaign_run.h"
#include "tests/process.h"

namespace TRANSIT_TEST_FILE {

const std::string SunAnswers = "74.95\n22.68\n15.77\n16:57:54\n1.01487\n0.7262\n";

// n observers at one time: n (n - 1) / 2 pairs.
std::string ObserversAtOneTime(int n) {
  std::string csv = "observer,latitude,longitude,time,x,y\n";
  for (int i = 0; i < n; ++i) {
    csv += "o" + std::to_string(i) + "," + std::to_string(i % 80 - 40) + "," +
           std::to_string(i % 360) + ",05:00:00,0.1,0.2\n";
  }
  return csv;
}

std::vector<std::string> Entries(const Scratch& scratch) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.Folder.Path)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(MemoryLimitsTest, TooLargeIsSaid) {
  if (AddressSanitized) GTEST_SKIP() << "under the address sanitizer";
  // 7,000 observers: 24,496,500 pairs of 16 bytes, 391,944,000 bytes; a
  // limit 512 KiB above that passes the check, but not with the program's
  // own memory besides.
  const int sevenThousand = 7000;
  const long fitsJust = 391'944'000 / 1024 + 512;
  struct Case {
    const char* Name;
    int Observers;  // 0: /dev/zero as the observations
    long LimitKiB;
    std::string Message;
  };
  const Case cases[] = {
      {"/dev/zero as the observations", 0, 200'000,
       "/dev/zero: too large for the memory available"},
      // 1,000,000 KiB is 976.6 MiB.
      {"100,000 observers at one time", 100'000, 1'000'000,
       "obs.csv: 4999950000 pairs would take 76293 MiB for their parallaxes, more than the 976 "
       "MiB of memory available"},
      {"7,000 observers, past the check", sevenThousand, fitsJust,
       "the pairs: too large for the memory available"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Scratch scratch;
    WriteFile(scratch.Path("setup.txt"), SunAnswers);
    WriteFile(scratch.Path("pairs.csv"), "old");
    const std::string observations = c.Observers == 0 ? "/dev/zero" : "obs.csv";
    if (c.Observers > 0) WriteFile(scratch.Path("obs.csv"), ObserversAtOneTime(c.Observers));
    const std::vector<std::string> before = Entries(scratch);
    const RunResult result = RunProgram(
        "/bin/sh", {.Arguments = {"-c", "ulimit -v " + std::to_string(c.LimitKiB) +
                                            "; timeout 60 " + std::string(CAMPAIGN_BINARY) +
                                            " --setup setup.txt --csv pairs.csv " + observations +
                                            "; echo status $?"},
                    .WorkingDirectory = scratch.Folder.Path});
    EXPECT_EQ(result.Out, "status 1\n");
    EXPECT_EQ(result.Err, "transit-campaign: " + c.Message + "\n");
    EXPECT_EQ(ReadFile(scratch.Path("pairs.csv")), "old");
    EXPECT_EQ(Entries(scratch), before);  // no temporary file left
  }
}

// transit keeps no more than a megabyte of a line: a 100 MB answer under a
// limit of 50 MB is a rejected answer, not a crash.
TEST(MemoryLimitsTest, TransitAnswerOfAHundredMegabytes) {
  if (AddressSanitized) GTEST_SKIP() << "under the address sanitizer";
  Scratch scratch;
  const RunResult result = RunProgram(
      "/bin/sh",
      {.Arguments = {"-c", "ulimit -v 50000; head -c 100000000 /dev/zero | tr '\\0' x | " +
                               std::string(TRANSIT_BINARY) + " > /dev/null; echo status $?"},
       .WorkingDirectory = scratch.Folder.Path});
  EXPECT_EQ(result.Out, "status 1\n");
  EXPECT_EQ(result.Err, "transit: line 1: \"" + std::string(60, 'x') +
                            "...\" is not a valid answer to \"Right ascension in deg\"; the lines "
                            "after it answer one question later\n");
}

}  // namespace TRANSIT_TEST_FILE
