// The command line of transit-campaign.
#ifndef CAMPAIGN_CLI_COMMAND_LINE_H_
#define CAMPAIGN_CLI_COMMAND_LINE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "almanac/planet.h"
#include "campaign/common/campaign_request.h"
#include "toolkit/command_line.h"
#include "toolkit/input_file.h"

namespace campaign {

constexpr std::string_view ProgramName = "transit-campaign";

// The help text: the options, the columns of the observations and of the
// CSV output with their units, and the exit statuses.
extern const std::string_view Usage;

// What the report shows of the pairs: each one and their statistics, the
// statistics alone (every pair still reduced), or nothing (none reduced).
enum class PairsShown { All, Summary, None };

// Without --pairs, the report lists each pair up to this many, and beyond
// it the statistics alone, with a note on standard error.
constexpr std::size_t MostPairsListed = 100000;

struct CommandLine {
  std::string SetupFile;                // --setup, or empty
  std::string Date;                     // --date, or empty
  std::optional<almanac::Planet> Body;  // --planet
  std::string CsvFile;
  std::string SvgFile;
  std::string ResidualsFile;        // --residuals, or empty
  std::string JsonFile;             // --json, or empty
  std::string ResidualSvgFile;      // --residual-svg, or empty
  std::optional<PairsShown> Pairs;  // --pairs, else by MostPairsListed
  std::string Observations;         // a path, or "-"
};

// ParseCommandLine: the options and the operand, read by the toolkit's
// scanner (toolkit/command_line.h).
// Given:    argc, argv as main receives them.
// Returned: options; the outcome; error, why the line is wrong.
// Notes:    Exactly one of --setup and --date is needed; --planet goes only
//           with --date and names the planet in any case.
toolkit::CommandOutcome ParseCommandLine(int argc, const char* const* argv, CommandLine& options,
                                         toolkit::CommandError& error);

// RequestOf: what the command line asks the library to reduce: the
// observations, --setup, --date and --planet.
CampaignRequest RequestOf(const CommandLine& options);

}  // namespace campaign

#endif  // CAMPAIGN_CLI_COMMAND_LINE_H_
