/*
 * Checks the command-line scanner against a fixed set of three option rules. The Scan helper
 * builds argv the way main receives it and hands it to ScanCommandLine. The tests then check what
 * comes back: the request kind, the options in the order given, the operands, and What and Why for
 * the first fault from the left. They also check that OutcomeOfScan maps a scan to Run, Help,
 * Version or Wrong.
 */
#include "toolkit/command_line.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace toolkit {

namespace TRANSIT_TEST_FILE {

// The three rules cover each kind: --site takes a value and repeats, --planet takes a value once,
// and --answers takes none.
constexpr std::array<OptionRule, 3> Rules = {{
    {"--site", true, true},
    {"--planet", true, false},
    {"--answers", false, false},
}};

ScannedCommand Scan(std::vector<const char*> arguments) {
  // ScanCommandLine treats argv[0] as the program's name, so each case lists only the arguments
  // that follow it.
  arguments.insert(arguments.begin(), "program");
  return ScanCommandLine(static_cast<int>(arguments.size()), arguments.data(), Rules);
}

TEST(CommandLineScanTest, ValuesAfterEqualsOrAsTheNextArgument) {
  const ScannedCommand c =
      Scan({"--site=52,13", "2016-05-09", "--planet", "-x", "--answers", "14:00:00"});
  ASSERT_EQ(c.Request, CommandRequest::Run) << c.What << ": " << c.Why;
  ASSERT_EQ(c.Options.size(), 3u);
  EXPECT_EQ(c.Options[0].Name, "--site");
  EXPECT_EQ(c.Options[0].Value, "52,13");
  EXPECT_EQ(c.Options[1].Value, "-x");  // a value is the next argument, whatever it holds
  EXPECT_EQ(FindOption(c, "--answers")->Value, "");
  EXPECT_EQ(FindOption(c, "--bogus"), nullptr);
  EXPECT_EQ(c.Operands, (std::vector<std::string>{"2016-05-09", "14:00:00"}));
  // "=" splits at the first one only.
  EXPECT_EQ(Scan({"--site=a=b"}).Options.at(0).Value, "a=b");
}

TEST(CommandLineScanTest, AnOptionThatRepeatsKeepsEveryValueInOrder) {
  const ScannedCommand c = Scan({"--site", "1,2", "--site=3,4", "--site", "5,6"});
  ASSERT_EQ(c.Request, CommandRequest::Run);
  ASSERT_EQ(c.Options.size(), 3u);
  EXPECT_EQ(c.Options[0].Value, "1,2");
  EXPECT_EQ(c.Options[2].Value, "5,6");
  EXPECT_EQ(FindOption(c, "--site")->Value, "1,2");
}

TEST(CommandLineScanTest, DoubleDashEndsTheOptions) {
  // Only the first "--" ends the options, so the later "--" is kept as an operand. The "-" before
  // it is an operand anyway.
  const ScannedCommand c = Scan({"-", "--", "--help", "--site", "--"});
  ASSERT_EQ(c.Request, CommandRequest::Run);
  EXPECT_TRUE(c.Options.empty());
  EXPECT_EQ(c.Operands, (std::vector<std::string>{"-", "--help", "--site", "--"}));
}

TEST(CommandLineScanTest, HelpAndVersionStandAlone) {
  EXPECT_EQ(Scan({"-h"}).Request, CommandRequest::Help);
  EXPECT_EQ(Scan({"--help"}).Request, CommandRequest::Help);
  EXPECT_EQ(Scan({"--version"}).Request, CommandRequest::Version);
  // An empty command line is a plain Run, not a fault.
  EXPECT_EQ(Scan({}).Request, CommandRequest::Run);
}

TEST(CommandLineScanTest, TheOutcomeOfAScanBeforeTheOptionsAreRead) {
  CommandError error;
  EXPECT_EQ(OutcomeOfScan(Scan({"--help"}), error), CommandOutcome::Help);
  EXPECT_EQ(OutcomeOfScan(Scan({"--version"}), error), CommandOutcome::Version);
  EXPECT_EQ(OutcomeOfScan(Scan({"--site", "1,2"}), error), CommandOutcome::Run);
  // The error was freshly constructed, and a Run outcome leaves What empty.
  EXPECT_EQ(error.What, "");
  EXPECT_EQ(OutcomeOfScan(Scan({"--bogus"}), error), CommandOutcome::Wrong);
  EXPECT_EQ(error.What, "--bogus");
  EXPECT_EQ(error.Why, "unknown option");
}

TEST(CommandLineScanTest, TheFirstFaultIsReported) {
  struct Case {
    std::vector<const char*> Arguments;
    const char* What;
    const char* Why;
  };
  // What names the option without any "=value" part. The last two rows show that the leftmost
  // fault wins: --help after an operand is refused, but an unknown option before it is reported
  // first.
  const Case cases[] = {
      {{"--bogus"}, "--bogus", "unknown option"},
      {{"--bogus=1"}, "--bogus", "unknown option"},
      {{"-x"}, "-x", "unknown option"},
      {{"--sit", "1,2"}, "--sit", "unknown option"},  // no abbreviations
      {{"--SITE", "1,2"}, "--SITE", "unknown option"},
      {{"--site"}, "--site", "needs a value"},
      {{"--site="}, "--site", "needs a value"},
      {{"--site", ""}, "--site", "needs a value"},
      {{"--answers=yes"}, "--answers", "takes no value"},
      {{"--planet", "venus", "--planet=mercury"}, "--planet", "given twice"},
      {{"--answers", "--answers"}, "--answers", "given twice"},
      {{"--version", "extra"}, "--version", "takes no other argument"},
      {{"-h", "extra"}, "-h", "takes no other argument"},
      {{"extra", "--help"}, "--help", "takes no other argument"},
      {{"--bogus", "--help"}, "--bogus", "unknown option"},
  };
  for (const Case& c : cases) {
    // Each failing case is labelled by its first argument.
    SCOPED_TRACE(c.Arguments.front());
    const ScannedCommand scan = Scan(c.Arguments);
    EXPECT_EQ(scan.Request, CommandRequest::Wrong);
    EXPECT_EQ(scan.What, c.What);
    EXPECT_EQ(scan.Why, c.Why);
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace toolkit
