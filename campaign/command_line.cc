/*
 * Parses the transit-campaign command line into a CommandLine. ParseCommandLine walks argv and
 * hands each option to ReadOption, which matches it against the ValueOptions table and stores its
 * value through a member pointer. The first argument that is not an option becomes the
 * observations file. Once the whole line is read, CheckCombination enforces the rules between
 * options; every failure returns Wrong with its message in error.
 */
#include "campaign/command_line.h"

#include <array>

namespace {

// Maps an option's name to the CommandLine string it fills, so one loop in ReadOption serves all
// five value options.
struct ValueOption {
  std::string_view Name;
  std::string CommandLine::*Value;
};
constexpr std::array<ValueOption, 5> ValueOptions = {{
    {"--setup", &CommandLine::SetupFile},
    {"--date", &CommandLine::Date},
    {"--planet", &CommandLine::Planet},
    {"--csv", &CommandLine::CsvFile},
    {"--svg", &CommandLine::SvgFile},
}};

CommandOutcome Wrong(std::string& error, std::string what) {
  error = std::move(what);
  return CommandOutcome::Wrong;
}

// Reads the option at argv[i] (and its value), advancing i past them.
CommandOutcome ReadOption(int argc, const char* const* argv, int& i, CommandLine& options,
                          std::string& error) {
  const std::string_view argument = argv[i];
  // --help and --version are matched whole, so --help=x falls through and is reported as an
  // unknown option.
  if (argument == "--help") return CommandOutcome::Help;
  if (argument == "--version") return CommandOutcome::Version;
  // The name stops at the first '='; with no '=' the whole argument is the name, since substr
  // takes npos as "to the end".
  const std::size_t equals = argument.find('=');
  const std::string_view name = argument.substr(0, equals);
  for (const ValueOption& option : ValueOptions) {
    if (name != option.Name) continue;
    // A non-empty field means the option was already given. Because an empty value is refused
    // below, a stored value is never empty, which makes this test exact.
    if (!(options.*option.Value).empty()) {
      return Wrong(error, "option '" + std::string(name) + "' given twice");
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < argc) {
      value = argv[++i];
    }
    // Both --setup= and a --setup at the end of the line reach here with an empty value.
    if (value.empty()) return Wrong(error, "option '" + std::string(name) + "' needs a value");
    options.*option.Value = value;
    return CommandOutcome::Run;
  }
  return Wrong(error, "unknown option '" + std::string(argument) + "'");
}

CommandOutcome CheckCombination(const CommandLine& options, std::string& error) {
  // Equal emptiness means both options or neither were given, and each of those is refused.
  if (options.SetupFile.empty() == options.Date.empty()) {
    return Wrong(error, "give either --setup or --date");
  }
  if (!options.Planet.empty() && options.Date.empty()) {
    return Wrong(error, "--planet goes with --date");
  }
  if (!options.Planet.empty() && options.Planet != "mercury" && options.Planet != "venus") {
    return Wrong(error, "--planet is mercury or venus, not '" + options.Planet + "'");
  }
  if (options.Observations.empty()) return Wrong(error, "no file of observations");
  return CommandOutcome::Run;
}

}  // namespace

CommandOutcome ParseCommandLine(int argc, const char* const* argv, CommandLine& options,
                                std::string& error) {
  // Resetting options first means a reused CommandLine keeps nothing from an earlier parse.
  options = {};
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
      const CommandOutcome outcome = ReadOption(argc, argv, i, options, error);
      if (outcome != CommandOutcome::Run) return outcome;
    } else if (options.Observations.empty()) {
      options.Observations = argument;
    } else {
      return Wrong(error, "more than one file of observations");
    }
  }
  return CheckCombination(options, error);
}
