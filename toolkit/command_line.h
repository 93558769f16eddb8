// The command line of every program of the project, and its one way to
// complain.
//
// Options are long ("--site"), and each is given at most once unless its
// rule lets it repeat.  An option
// with a value takes it after '=' in the same argument ("--site=52,13") or as
// the next argument, whatever it holds ("--site -33.9,18.4").  "--" ends the
// options: every argument after it is an operand, as is "-" (standard input).
// -h, --help and --version stand alone, with no other argument.
#ifndef TOOLKIT_COMMAND_LINE_H_
#define TOOLKIT_COMMAND_LINE_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// The exit status of a command line that is refused.
constexpr int CommandLineStatus = 2;

// The reason given for an operand a program does not take.
constexpr std::string_view UnexpectedArgument = "unexpected argument";

// One option a program takes.
struct OptionRule {
  std::string_view Name;  // with its dashes: "--site"
  bool TakesValue;
  bool Repeats;  // may be given more than once (the program sets its limit)
};

// One option as given.
struct GivenOption {
  std::string_view Name;  // the rule's name
  std::string Value;      // empty for an option without a value
};

enum class CommandRequest {
  Run,      // the options and operands are read
  Help,     // -h or --help
  Version,  // --version
  Wrong,    // an unknown option, a missing value, an option twice, ...
};

struct ScannedCommand {
  CommandRequest Request = CommandRequest::Run;
  std::vector<GivenOption> Options;  // in the order given, each once
  std::vector<std::string> Operands;
  std::string What, Why;  // when Wrong: the argument at fault and the fault
};

// ScanCommandLine: the options and operands of a command line.
// Given:    argc, argv, as main receives them (argv[0] the program's name);
//           rules, the options the program takes besides -h, --help and
//           --version.
// Returned: the scan; Wrong, with What and Why, at the first fault from the
//           left: an unknown option, a value missing or empty, a value given
//           to an option without one, an option given twice, or -h, --help
//           or --version beside another argument.
ScannedCommand ScanCommandLine(int argc, const char* const* argv,
                               std::span<const OptionRule> rules);

// FindOption: the option of that name as given (the first, for one that
// repeats), or nullptr when it was not.
const GivenOption* FindOption(const ScannedCommand& command, std::string_view name);

// What a program's command line asks of it, as its parser reads it.
enum class CommandOutcome {
  Run,      // the options are complete
  Help,     // -h or --help: print the usage and stop
  Version,  // --version: print the version and stop
  Wrong,    // an unknown option, a missing value, a missing or extra operand
};

// Why a command line is Wrong: the option or operand, and what is wrong
// with it, for RefuseCommandLine.
struct CommandError {
  std::string What, Why;
};

// OutcomeOfScan: what a scan asks of the program before its options are
// read: Run to read them; Help, Version, or Wrong with error filled from
// the scan's What and Why.
CommandOutcome OutcomeOfScan(const ScannedCommand& scan, CommandError& error);

// VersionText: "PROGRAM VERSION" and LF, the version the project's build
// gives all of its programs.
std::string VersionText(std::string_view program);

// RefuseCommandLine: "PROGRAM: WHAT: WHY" and "Try 'PROGRAM --help'." on
// standard error, lines ending in LF; an empty WHAT shows as ''.
// Returned: CommandLineStatus.
int RefuseCommandLine(std::string_view program, std::string_view what, std::string_view why);

}  // namespace toolkit

#endif  // TOOLKIT_COMMAND_LINE_H_
