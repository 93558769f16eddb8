// The command line of transit-campaign.
#ifndef CAMPAIGN_COMMAND_LINE_H_
#define CAMPAIGN_COMMAND_LINE_H_

#include <string>
#include <string_view>

constexpr std::string_view ProgramName = "transit-campaign";
constexpr std::string_view StandardInputName = "-";  // the observations from standard input

constexpr std::string_view Usage =
    "usage: transit-campaign (--setup FILE | --date YYYY-MM-DD [--planet mercury|venus])\n"
    "                        [--csv FILE] [--svg FILE] OBSERVATIONS\n"
    "       transit-campaign --help | --version\n";

enum class CommandOutcome {
  Run,      // the options are complete
  Help,     // --help: print the usage and stop
  Version,  // --version: print the version and stop
  Wrong,    // an unknown option, a missing value, a missing or extra operand
};

struct CommandLine {
  std::string SetupFile;  // --setup, or empty
  std::string Date;       // --date, or empty
  std::string Planet;     // --planet as given ("mercury" or "venus"), or empty
  std::string CsvFile;
  std::string SvgFile;
  std::string Observations;  // a path, or "-"
};

// ParseCommandLine: the options and the operand.
// Given:    argc, argv as main receives them.
// Returned: options; the outcome; error, why the line is wrong.
// Notes:    An option's value follows it as the next argument or after '='
//           (--csv=out.csv).  "--" ends the options.  Exactly one of --setup
//           and --date is needed; --planet goes only with --date.
CommandOutcome ParseCommandLine(int argc, const char* const* argv, CommandLine& options,
                                std::string& error);

#endif  // CAMPAIGN_COMMAND_LINE_H_
