// The command line: the usage text, the version and refused arguments, the
// program run as a process.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/process.h"

namespace TRANSIT_TEST_FILE {

struct Case {
  std::vector<std::string> Arguments;
  int ExitStatus;
  std::string Err;
};

// Each run gets one empty line on standard input, yet standard output must stay empty: a refused
// command line prints no prompt and reads no answer, only the message and the hint on standard
// error, with exit status 2.
TEST(CommandLineTest, WrongArgumentsAreRefusedWithoutADialogue) {
  const Case cases[] = {
      {{"--frobnicate"}, 2, "transit: --frobnicate: unknown option\nTry 'transit --help'.\n"},
      {{"--x=v"}, 2, "transit: --x: unknown option\nTry 'transit --help'.\n"},
      {{"-"}, 2, "transit: -: unexpected argument\nTry 'transit --help'.\n"},
      {{""}, 2, "transit: '': unexpected argument\nTry 'transit --help'.\n"},
      {{"--", "answers.txt"},
       2,
       "transit: answers.txt: unexpected argument\nTry 'transit --help'.\n"},
      // -h, --help and --version stand alone.
      {{"--help", "extra"}, 2, "transit: --help: takes no other argument\nTry 'transit --help'.\n"},
      {{"--version", "extra"},
       2,
       "transit: --version: takes no other argument\nTry 'transit --help'.\n"},
      {{"answers.txt", "-h"}, 2, "transit: -h: takes no other argument\nTry 'transit --help'.\n"},
  };
  for (const Case& c : cases) {
    // The trace shows only the first argument, so the cases starting with "--help", "--version" or
    // "answers.txt" are told apart by it; the case of "" shows an empty trace.
    SCOPED_TRACE(c.Arguments[0]);
    const RunResult result = RunProgram(TRANSIT_BINARY, {.Input = "\n", .Arguments = c.Arguments});
    EXPECT_EQ(result.ExitStatus, c.ExitStatus);
    EXPECT_EQ(result.Err, c.Err);
    EXPECT_EQ(result.Out, "");
  }
}

TEST(CommandLineTest, Version) {
  // No input is given; the expected line joins "transit " and TRANSIT_VERSION into one string
  // literal at compile time.
  const RunResult result = RunProgram(TRANSIT_BINARY, {.Arguments = {"--version"}});
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Out, "transit " TRANSIT_VERSION "\n");
}

// The usage text names every question with its unit and default, in the
// order of a file of answers, and says where the manual is.
TEST(CommandLineTest, UsageListsTheQuestionsInOrder) {
  // These are fragments, not whole lines. Each is searched for from where the previous one was
  // found, so they must appear in this order, with any text between them; "Exit status: 0" has no
  // newline, so it may begin a longer line.
  const char* const expectedLines[] = {
      "Usage: transit [-h | --help | --version]\n",
      "  1  the Sun's right ascension, degrees (46.59)\n",
      "  4  Greenwich sidereal time at 0 h UT, hh:mm:ss (15:08:57)\n",
      "  6  rVenus/rEarth: the planet's distance from the Sun, AU (0.45269)\n",
      "  7  site 1: distance from the geocentre, Earth radii (1.0)\n",
      " 12  site 2: longitude east (right ascension in space), degrees (338.08)\n",
      " 13  the time of the observation, UT, hh:mm:ss (14:00:00)\n",
      " 17  y2: the planet's place from site 2, north, solar radii (-0.1837)\n",
      "Exit status: 0",
      "See man transit.\n",
  };
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const RunResult result = RunProgram(TRANSIT_BINARY, {.Input = "\n", .Arguments = {option}});
    EXPECT_EQ(result.ExitStatus, 0);
    EXPECT_EQ(result.Err, "");
    std::size_t at = 0;
    for (const char* line : expectedLines) {
      const std::size_t found = result.Out.find(line, at);
      EXPECT_NE(found, std::string::npos) << line;
      // A fragment that is not found leaves at unchanged, so the fragments after it are still
      // checked in order; at moves to the match's start, not past it.
      if (found != std::string::npos) at = found;
    }
    // The usage text ends its lines with a bare newline, never with a carriage return.
    EXPECT_EQ(result.Out.find('\r'), std::string::npos);
  }
}

TEST(CommandLineTest, UsageOnAFullDeviceFails) {
  // Standard output is /dev/full, so writing the usage text fails; the program must report it on
  // standard error and exit 1, not 0.
  const RunResult result =
      RunProgram(TRANSIT_BINARY, {.Arguments = {"--help"}, .Out = OutputKind::DevFull});
  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_EQ(result.Err, "transit: write error: No space left on device\n");
}

}  // namespace TRANSIT_TEST_FILE
