/*
 * Scans the command line into operands, given options and a request: run, help, version or wrong.
 * ScanCommandLine walks the arguments left to right and hands each option to ReadOption, which
 * checks it against the caller's OptionRule list; the first fault ends the scan with the command
 * marked Wrong. OutcomeOfScan then turns the scan into an outcome, filling a CommandError only for
 * a wrong one. VersionText and RefuseCommandLine write the replies, the latter to standard error,
 * returning CommandLineStatus.
 */
#include "toolkit/command_line.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

#include "toolkit/version.h"

namespace toolkit {

namespace {

constexpr std::string_view EndOfOptions = "--";
constexpr std::string_view ShortHelp = "-h";
constexpr std::string_view LongHelp = "--help";
constexpr std::string_view VersionOption = "--version";
constexpr std::string_view EmptyArgument = "''";

// Marks the command and returns a copy of it, so a caller can mark and return in one expression.
ScannedCommand Wrong(ScannedCommand& command, std::string_view what, std::string_view why) {
  command.Request = CommandRequest::Wrong;
  command.What = what;
  command.Why = why;
  return command;
}

// A lone "-" has size 1 and so counts as an operand.
bool IsOption(std::string_view argument) { return argument.size() > 1 && argument[0] == '-'; }

const OptionRule* FindRule(std::span<const OptionRule> rules, std::string_view name) {
  const auto found =
      std::find_if(rules.begin(), rules.end(), [&](const OptionRule& r) { return r.Name == name; });
  return found == rules.end() ? nullptr : &*found;
}

// Reads the option at argv[i] and its value, advancing i past them.
// Returns false, with the command Wrong, at a fault.
bool ReadOption(int argc, const char* const* argv, int& i, std::span<const OptionRule> rules,
                ScannedCommand& command) {
  const std::string_view argument = argv[i];
  // The name runs up to the first '=': "--out=a=b" gives name "--out" and value "a=b"; without
  // '=', substr takes the whole argument.
  const std::size_t equals = argument.find('=');
  const std::string_view name = argument.substr(0, equals);
  const OptionRule* rule = FindRule(rules, name);
  if (rule == nullptr) return Wrong(command, name, "unknown option"), false;
  // The repeat check looks among the options already read, by the rule's name.
  if (!rule->Repeats && FindOption(command, rule->Name) != nullptr) {
    return Wrong(command, name, "given twice"), false;
  }
  GivenOption given{.Name = rule->Name, .Value = {}};
  if (!rule->TakesValue) {
    if (equals != std::string_view::npos) return Wrong(command, name, "takes no value"), false;
  } else if (equals != std::string_view::npos) {
    given.Value = argument.substr(equals + 1);
  } else if (i + 1 < argc) {
    given.Value = argv[++i];
  }
  if (rule->TakesValue && given.Value.empty()) return Wrong(command, name, "needs a value"), false;
  command.Options.push_back(std::move(given));
  return true;
}

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    // An interrupted write is retried, and a short write loops on the remaining text.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return;  // standard error failed: nowhere left to report it
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

ScannedCommand ScanCommandLine(int argc, const char* const* argv,
                               std::span<const OptionRule> rules) {
  ScannedCommand command;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // After "--", every argument, even one starting with '-', is an operand.
    if (optionsEnded || !IsOption(argument)) {
      command.Operands.emplace_back(argument);
    } else if (argument == EndOfOptions) {
      optionsEnded = true;
    } else if (argument == ShortHelp || argument == LongHelp || argument == VersionOption) {
      // Help and version are accepted only as the sole argument: "-h x" is Wrong.
      if (argc != 2) return Wrong(command, argument, "takes no other argument");
      command.Request = argument == VersionOption ? CommandRequest::Version : CommandRequest::Help;
    } else if (!ReadOption(argc, argv, i, rules, command)) {
      // The first fault ends the scan; later arguments are not read.
      return command;
    }
  }
  return command;
}

const GivenOption* FindOption(const ScannedCommand& command, std::string_view name) {
  for (const GivenOption& option : command.Options) {
    if (option.Name == name) return &option;
  }
  return nullptr;
}

CommandOutcome OutcomeOfScan(const ScannedCommand& scan, CommandError& error) {
  switch (scan.Request) {
    case CommandRequest::Help:
      return CommandOutcome::Help;
    case CommandRequest::Version:
      return CommandOutcome::Version;
    case CommandRequest::Wrong:
      error = {.What = scan.What, .Why = scan.Why};
      return CommandOutcome::Wrong;
    case CommandRequest::Run:
      break;
  }
  // Only the Run request reaches here, and it leaves error untouched.
  return CommandOutcome::Run;
}

std::string VersionText(std::string_view program) {
  return std::string(program).append(" ").append(ProjectVersion).append("\n");
}

int RefuseCommandLine(std::string_view program, std::string_view what, std::string_view why) {
  std::string text(program);
  // An empty argument is shown as '' so the message does not hold a blank name: ("transit", "--x",
  // "unknown option") writes "transit: --x: unknown option" and then "Try 'transit --help'.".
  text.append(": ").append(what.empty() ? EmptyArgument : what).append(": ").append(why);
  text.append("\nTry '").append(program).append(" --help'.\n");
  WriteAll(STDERR_FILENO, text);
  return CommandLineStatus;
}

}  // namespace toolkit
