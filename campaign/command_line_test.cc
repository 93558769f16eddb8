/*
 * Tests ParseCommandLine through Parse, which puts the program name in front as argv[0]. One test
 * checks the values and outcomes of accepted lines; the other checks that each wrong line gives
 * Wrong with its exact message.
 */
#include "campaign/command_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// arguments is taken by value, so inserting the program name leaves the caller's list unchanged,
// and data() stays valid for the whole call.
CommandOutcome Parse(std::vector<const char*> arguments, CommandLine& options, std::string& error) {
  arguments.insert(arguments.begin(), "transit-campaign");
  return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data(), options, error);
}

TEST(CommandLineTest, ReadsOptionsAndOperand) {
  CommandLine o;
  std::string error;
  // Options come both before and after the operand here, in both the separate-value and '=' forms.
  ASSERT_EQ(Parse({"--csv", "p.csv", "--setup=s.txt", "obs.csv", "--svg", "p.svg"}, o, error),
            CommandOutcome::Run)
      << error;
  EXPECT_EQ(o.SetupFile, "s.txt");
  EXPECT_EQ(o.CsvFile, "p.csv");
  EXPECT_EQ(o.SvgFile, "p.svg");
  EXPECT_EQ(o.Observations, "obs.csv");
  // o is reused from the case above. Only the reset inside ParseCommandLine keeps the earlier
  // SetupFile from making this line fail with "give either --setup or --date".
  ASSERT_EQ(Parse({"--date", "2012-06-06", "--planet", "venus", "-"}, o, error),
            CommandOutcome::Run);
  EXPECT_EQ(o.Date, "2012-06-06");
  EXPECT_EQ(o.Planet, "venus");
  EXPECT_EQ(o.Observations, "-");  // standard input
  // After "--", an argument that starts with '-' is taken as the operand.
  ASSERT_EQ(Parse({"--setup", "s", "--", "--odd-name.csv"}, o, error), CommandOutcome::Run);
  EXPECT_EQ(o.Observations, "--odd-name.csv");
  EXPECT_EQ(Parse({"--help"}, o, error), CommandOutcome::Help);
  EXPECT_EQ(Parse({"--version"}, o, error), CommandOutcome::Version);
}

TEST(CommandLineTest, RejectsWrongLines) {
  // Messages are compared whole, so any change of wording in command_line.cc must be made in this
  // table too.
  const std::pair<std::vector<const char*>, const char*> cases[] = {
      {{"--setup", "s", "--verbose", "o"}, "unknown option '--verbose'"},
      {{"--setup", "s", "-x", "o"}, "unknown option '-x'"},
      {{"--setup"}, "option '--setup' needs a value"},
      {{"--setup=", "o"}, "option '--setup' needs a value"},
      {{"--setup", "a", "--setup", "b", "o"}, "option '--setup' given twice"},
      {{"o"}, "give either --setup or --date"},
      {{"--setup", "s", "--date", "2012-06-06", "o"}, "give either --setup or --date"},
      {{"--setup", "s", "--planet", "venus", "o"}, "--planet goes with --date"},
      {{"--date", "2012-06-06", "--planet", "mars", "o"},
       "--planet is mercury or venus, not 'mars'"},
      {{"--setup", "s"}, "no file of observations"},
      {{"--setup", "s", "a", "b"}, "more than one file of observations"},
  };
  for (const auto& [arguments, message] : cases) {
    CommandLine o;
    std::string error;
    EXPECT_EQ(Parse(arguments, o, error), CommandOutcome::Wrong) << message;
    EXPECT_EQ(error, message);
  }
}

}  // namespace
