// Failures of the console itself: each run must end with exit status 1 and
// "transit: WHAT: REASON" on standard error, never by a signal or a hang.
// The introduction file's name taken by something that is not a regular file
// is passed over silently.

#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/process.h"

namespace TRANSIT_TEST_FILE {

class ConsoleFailureTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeScratchFolder(); }
  void TearDown() override { RemoveScratchFolder(folder_); }
  ScratchFolder folder_;
};

// Enter at the 12 setup questions and at 5 questions of each observation:
// some 830 bytes of results per observation, so 1,000 of them write far more
// than a pipe holds.
const std::string ManyObservations = std::string(12 + 5 * 1000, '\n');

TEST_F(ConsoleFailureTest, FailedReadOrWriteEndsTheRun) {
  struct Case {
    std::string_view Name;
    InputKind In;
    OutputKind Out;
    std::string_view Err;
    std::string Input = {};
  };
  const Case cases[] = {
      {"standard output on a full disc", InputKind::Bytes, OutputKind::DevFull,
       "transit: write error: No space left on device\n"},
      {"standard output a pipe whose reader is gone", InputKind::Bytes, OutputKind::BrokenPipe,
       "transit: write error: Broken pipe\n"},
      {"standard output a pipe closed by its reader after 100 bytes, like | head -c 100",
       InputKind::Bytes, OutputKind::HeadThenClose, "transit: write error: Broken pipe\n",
       ManyObservations},
      {"standard output closed", InputKind::Bytes, OutputKind::Closed,
       "transit: write error: Bad file descriptor\n"},
      {"standard input a folder", InputKind::Folder, OutputKind::Captured,
       "transit: read error: Is a directory\n"},
      {"standard input closed", InputKind::Closed, OutputKind::Captured,
       "transit: read error: Bad file descriptor\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RunResult result =
        RunProgram(TRANSIT_BINARY,
                   {.Input = c.Input, .WorkingDirectory = folder_.Path, .In = c.In, .Out = c.Out});
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.Signal, 0);
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_EQ(result.Err, c.Err);
  }
}

TEST_F(ConsoleFailureTest, WhatWasWrittenBeforeAFailedReadIsNotLost) {
  // The first read finds standard input unreadable: the start-up and the first
  // prompt are written out before the message.
  RunResult result =
      RunProgram(TRANSIT_BINARY, {.WorkingDirectory = folder_.Path, .In = InputKind::Folder});
  const std::string firstPrompt = std::string(25, ' ') + "Right ascension in deg:  (46.59) ";
  ASSERT_GE(result.Out.size(), firstPrompt.size());
  EXPECT_EQ(result.Out.substr(result.Out.size() - firstPrompt.size()), firstPrompt);
}

TEST_F(ConsoleFailureTest, ReaderThatClosesEarlyGotTheFirstBytes) {
  // Three empty lines (two of the start-up, one of the setup), the underlined
  // header (29 characters), then the first prompt: 6 + 31 + 31 + 32 bytes.
  const std::string first100 = std::string("\r\n\r\n\r\n") + "Position and size of the Sun:\r\n" +
                               std::string(29, '=') + "\r\n" + std::string(25, ' ') + "Right a";
  ASSERT_EQ(first100.size(), HeadBytes);
  RunResult result = RunProgram(TRANSIT_BINARY, {.Input = ManyObservations,
                                                 .WorkingDirectory = folder_.Path,
                                                 .Out = OutputKind::HeadThenClose});
  EXPECT_EQ(result.Out, first100);
  EXPECT_EQ(result.ExitStatus, 1);
}

TEST_F(ConsoleFailureTest, IntroductionFileIsNotTakenForAClosedStandardInput) {
  // With standard input closed, the introduction file would be opened as
  // descriptor 0; it is still shown once, and the first question's read fails.
  WriteFile(folder_.Path + "/orvessa.txt", "Welcome\n");
  RunResult result =
      RunProgram(TRANSIT_BINARY, {.WorkingDirectory = folder_.Path, .In = InputKind::Closed});
  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_EQ(result.Err, "transit: read error: Bad file descriptor\n");
  const std::string start = "\r\nWelcome\r\n\r\n\r\n\r\nPosition and size of the Sun:\r\n";
  const std::string end = std::string(25, ' ') + "Right ascension in deg:  (46.59) ";
  ASSERT_GE(result.Out.size(), start.size() + end.size());
  EXPECT_EQ(result.Out.substr(0, start.size()), start);
  EXPECT_EQ(result.Out.substr(result.Out.size() - end.size()), end);
}

TEST_F(ConsoleFailureTest, IntroductionNameThatIsNoRegularFileIsPassedOver) {
  const std::string name = folder_.Path + "/orvessa.txt";
  const RunResult absent = RunProgram(TRANSIT_BINARY, {.WorkingDirectory = folder_.Path});
  ASSERT_EQ(absent.ExitStatus, 0);

  ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
  const RunResult folder = RunProgram(TRANSIT_BINARY, {.WorkingDirectory = folder_.Path});
  EXPECT_EQ(folder.ExitStatus, 0);
  EXPECT_EQ(folder.Out, absent.Out);
  EXPECT_EQ(folder.Err, "");
  ASSERT_EQ(rmdir(name.c_str()), 0);

  // Opening a FIFO for reading would wait for a writer that never comes.
  ASSERT_EQ(mkfifo(name.c_str(), 0644), 0);
  const RunResult fifo = RunProgram(TRANSIT_BINARY, {.WorkingDirectory = folder_.Path});
  EXPECT_FALSE(fifo.TimedOut);
  EXPECT_EQ(fifo.ExitStatus, 0);
  EXPECT_EQ(fifo.Out, absent.Out);
}

}  // namespace TRANSIT_TEST_FILE
