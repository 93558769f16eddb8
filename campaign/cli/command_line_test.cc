/*
 * Tests ParseCommandLine through a helper that puts the program's name before the arguments, as
 * main would receive them. One test reads every option in both the separate and the '=' form, an
 * operand after "--", and the help and version outcomes. The other runs a table of wrong lines,
 * each with the option or argument it should name and the reason it should give.
 */
#include "campaign/cli/command_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

// The vector is taken by value, so the name goes in front of a copy; its data() stays valid for
// the call.
toolkit::CommandOutcome Parse(std::vector<const char*> arguments, CommandLine& options,
                              toolkit::CommandError& error) {
  arguments.insert(arguments.begin(), "transit-campaign");
  return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data(), options, error);
}

TEST(CommandLineTest, ReadsOptionsAndOperand) {
  CommandLine o;
  toolkit::CommandError error;
  // Options may follow the operand: "obs.csv" comes before --svg and is still the operand.
  ASSERT_EQ(Parse({"--csv", "p.csv", "--setup=s.txt", "obs.csv", "--svg", "p.svg", "--residuals",
                   "r.csv", "--json", "r.json", "--residual-svg", "r.svg"},
                  o, error),
            toolkit::CommandOutcome::Run)
      << error.What << ": " << error.Why;
  EXPECT_EQ(o.SetupFile, "s.txt");
  EXPECT_EQ(o.CsvFile, "p.csv");
  EXPECT_EQ(o.SvgFile, "p.svg");
  EXPECT_EQ(o.ResidualsFile, "r.csv");
  EXPECT_EQ(o.JsonFile, "r.json");
  EXPECT_EQ(o.ResidualSvgFile, "r.svg");
  EXPECT_EQ(o.Observations, "obs.csv");
  // No --pairs: Pairs stays unset, and the count of pairs decides later against MostPairsListed.
  EXPECT_EQ(o.Pairs, std::nullopt);  // by their count
  // The same CommandLine is reused; ParseCommandLine clears what the first parse set.
  ASSERT_EQ(Parse({"--date", "2012-06-06", "--planet", "Venus", "--pairs=summary", "-"}, o, error),
            toolkit::CommandOutcome::Run);
  EXPECT_EQ(o.Pairs, PairsShown::Summary);
  EXPECT_EQ(o.Date, "2012-06-06");
  // "Venus" with a capital still names the planet, unlike the values of --pairs.
  EXPECT_EQ(o.Body, almanac::Planet::Venus);
  EXPECT_EQ(o.Observations, "-");  // standard input
  // After "--", a word starting with dashes is taken as the operand.
  ASSERT_EQ(Parse({"--setup", "s", "--", "--odd-name.csv"}, o, error),
            toolkit::CommandOutcome::Run);
  EXPECT_EQ(o.Observations, "--odd-name.csv");
  EXPECT_EQ(Parse({"--help"}, o, error), toolkit::CommandOutcome::Help);
  EXPECT_EQ(Parse({"-h"}, o, error), toolkit::CommandOutcome::Help);
  EXPECT_EQ(Parse({"--version"}, o, error), toolkit::CommandOutcome::Version);
}

TEST(CommandLineTest, RejectsWrongLines) {
  struct Case {
    std::vector<const char*> Arguments;
    const char* What;
    const char* Why;
  };
  // In "--setup s --residuals o", --residuals takes "o" as its value, which leaves no operand:
  // OBSERVATIONS is missing.
  const Case cases[] = {
      {{"--setup", "s", "--verbose", "o"}, "--verbose", "unknown option"},
      {{"--setup", "s", "-x", "o"}, "-x", "unknown option"},
      {{"--setup"}, "--setup", "needs a value"},
      {{"--setup=", "o"}, "--setup", "needs a value"},
      {{"--setup", "a", "--setup", "b", "o"}, "--setup", "given twice"},
      {{"--setup", "s", "--residuals", "o"}, "OBSERVATIONS", "missing"},
      {{"--setup", "s", "--residuals=", "o"}, "--residuals", "needs a value"},
      {{"--date", "2012-06-06", "--planet", "venus", "--planet", "mercury", "o"},
       "--planet",
       "given twice"},
      {{"--setup", "s", "--version"}, "--version", "takes no other argument"},
      {{"o"}, "--setup, --date", "give one of them"},
      {{"--setup", "s", "--date", "2012-06-06", "o"}, "--setup, --date", "give one of them"},
      {{"--setup", "s", "--planet", "venus", "o"}, "--planet", "goes with --date, not --setup"},
      {{"--date", "2012-06-06", "--planet", "mars", "o"}, "--planet mars", "not mercury or venus"},
      {{"--setup", "s"}, "OBSERVATIONS", "missing"},
      {{"--setup", "s", "a", "b"}, "b", "unexpected argument"},
      {{"--setup", "s", "--pairs", "All", "o"}, "--pairs All", "not all, summary or none"},
      {{"--setup", "s", "--pairs", "none", "--pairs", "all", "o"}, "--pairs", "given twice"},
      {{"--setup", "s", "--pairs=", "o"}, "--pairs", "needs a value"},
  };
  for (const Case& c : cases) {
    CommandLine o;
    toolkit::CommandError error;
    // c.What is printed with a failure to show which case it was.
    EXPECT_EQ(Parse(c.Arguments, o, error), toolkit::CommandOutcome::Wrong) << c.What;
    EXPECT_EQ(error.What, c.What);
    EXPECT_EQ(error.Why, c.Why);
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
