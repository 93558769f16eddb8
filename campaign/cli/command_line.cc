/*
 * Parses the command line of transit-campaign in three steps. The toolkit's scanner checks each
 * option against OptionRules and separates options from operands. ReadOptions turns the given
 * values into CommandLine fields, and CheckCombination checks which options go together and takes
 * the one operand. Any step can end the parse with its outcome; for a wrong line, error holds the
 * option or argument at fault and the reason. Usage is the help text, and RequestOf passes the
 * library the part of the command line it reduces.
 */
#include "campaign/cli/command_line.h"

#include <array>

#include "toolkit/command_line.h"

namespace campaign {

// The options listed here are the nine of OptionRules plus -h, --help and --version; a change to
// one list needs the same change in the others.
const std::string_view Usage =
    "Usage: transit-campaign (--setup FILE | --date YYYY-MM-DD [--planet mercury|venus])\n"
    "                        [--csv FILE] [--svg FILE] [--residuals FILE]\n"
    "                        [--residual-svg FILE] [--pairs all|summary|none]\n"
    "                        [--json FILE]\n"
    "                        OBSERVATIONS\n"
    "       transit-campaign -h | --help | --version\n"
    "\n"
    "Reduces a campaign of observers of a transit of Mercury or Venus to the\n"
    "parallax of the Sun and the astronomical unit: first by least squares, the\n"
    "parallax fitted to every row's x and y at once with an offset of the planet's\n"
    "place, gross errors rejected; then pair by pair, every two observers at one\n"
    "instant, with transit's reduction.  The report goes to standard output; each\n"
    "row in no pair or not in the fit, and each column passed over, is a warning on\n"
    "standard error.\n"
    "\n"
    "  --setup FILE            the six setup answers of transit (the first six\n"
    "                          lines of FILE) for every instant; the fit then\n"
    "                          takes the planet's place at each time as unknown\n"
    "  --date YYYY-MM-DD       the almanac's setup answers for each instant of\n"
    "                          that UT date (1000 to 3000), and its places for the\n"
    "                          fit: each row at its own time, an offset in each\n"
    "                          hour of UT\n"
    "  --planet mercury|venus  with --date, the planet, in any case (default: the\n"
    "                          one in transit that day)\n"
    "  --csv FILE              one row per pair (or timing), with the columns below\n"
    "  --svg FILE              a picture of the pairs and of the places on the disc\n"
    "                          (of the timings and of the sites on a map)\n"
    "  --residuals FILE        one row per observation, the fit's, with the columns\n"
    "                          below\n"
    "  --residual-svg FILE     of positions, a picture of the fit's residuals on\n"
    "                          the disc\n"
    "  --json FILE             the whole result as JSON, for a script (see man\n"
    "                          transit-campaign)\n"
    "  --pairs all|summary|none\n"
    "                          the pairs of positions in the report: each one\n"
    "                          and their statistics, the statistics alone, or\n"
    "                          none reduced (default: all up to 100000 pairs,\n"
    "                          else summary)\n"
    "  -h, --help              this text\n"
    "  --version               the version\n"
    "\n"
    "OBSERVATIONS, a path or - for standard input, is CSV in UTF-8, separated by ','\n"
    "(with decimal points) or ';' (decimal points or commas); its header names these\n"
    "columns, in any order and any case (another column is passed over):\n"
    "  observer                the observer's name\n"
    "  latitude, longitude     degrees, north and east positive (in space: the\n"
    "                          declination and the right ascension)\n"
    "  distance                optional: from the geocentre, Earth radii (1.0;\n"
    "                          beyond 1.1, a site in space)\n"
    "  height                  optional: metres above the WGS84 ellipsoid (0),\n"
    "                          for the fit\n"
    "  date                    optional: UT, YYYY-MM-DD, in every row (default:\n"
    "                          --date)\n"
    "  time                    UT, hh:mm:ss\n"
    "  x, y                    the planet on the solar disc, solar radii, west\n"
    "                          and north\n"
    "  uncertainty             optional: of x and of y, solar radii, in every row;\n"
    "                          the fit weighs each row by 1 / uncertainty^2\n"
    "\n"
    "The columns of the CSV output, one row per pair:\n"
    "  time                    UT, hh:mm:ss\n"
    "  observer1, observer2    the observers as sites 1 and 2\n"
    "  delta_re                the baseline Delta, Earth radii\n"
    "  projected_re            Delta sin w, across the line to the Sun, Earth radii\n"
    "  w_deg                   the angle w of the baseline to the Sun, degrees\n"
    "  beta_arcsec             the planet's displacement between the sites, arcsec\n"
    "  pi_arcsec               the parallax of the Sun, arcseconds\n"
    "  au_re                   the astronomical unit, Earth radii\n"
    "  reason                  why the pair is left out, else empty\n"
    "\n"
    "The columns of the residuals, one row per observation:\n"
    "  observer, date, time    the row's (date: UT, empty with --setup)\n"
    "  x, y                    the place observed, solar radii\n"
    "  predicted_x, predicted_y  the place at the fitted parallax and offsets\n"
    "  residual_x, residual_y  observed less predicted, solar radii\n"
    "  status                  used, or why not (rejected, off the disc, ...)\n"
    "\n"
    "A file whose header names a contact column holds contact timings instead,\n"
    "reduced by least squares against each site's contacts (it needs --date):\n"
    "  observer                the observer's name\n"
    "  latitude, longitude     degrees, north and east positive\n"
    "  height                  optional: metres above the WGS84 ellipsoid (0)\n"
    "  contact                 I, II, III, IV or 1 to 4\n"
    "  time                    UT, hh:mm:ss, with any decimals of a second\n"
    "  date                    optional: YYYY-MM-DD, UT (else the day that puts\n"
    "                          the time nearest the transit)\n"
    "  uncertainty             optional: seconds; weights 1/uncertainty^2\n"
    "Its CSV output has one row per timing:\n"
    "  observer, contact, date, time  the timing (date: the UT day it is taken on)\n"
    "  predicted_iau           the site's contact at the IAU parallax, UT\n"
    "  predicted_fit           the fitted prediction, UT\n"
    "  residual_s              time less predicted_fit, seconds\n"
    "  sensitivity_s_per_arcsec  seconds later per arcsecond more of parallax\n"
    "  status                  used, or why not\n"
    "\n"
    "An option's value follows it or an '=' (--csv=pairs.csv); '--' ends the\n"
    "options.  Each option is given once, and -h, --help and --version stand alone.\n"
    "\n"
    "Exit status: 0 when every output is written; 1 for bad input or a failed read\n"
    "or write (nothing is written then); 2 for a wrong command line.\n"
    "\n"
    "See man transit-campaign.\n";

namespace {

// Both names appear in OptionRules and in the comparisons of ReadOptions, so one spelling serves
// both.
constexpr std::string_view PlanetOption = "--planet";
constexpr std::string_view PairsOption = "--pairs";

// The values of --pairs.
struct PairsValue {
  // Compared exactly, so "All" matches nothing and is rejected.
  std::string_view Name;
  PairsShown Shown;
};
// The three values --pairs accepts, in the order of PairsShown.
constexpr std::array<PairsValue, 3> PairsValues = {{
    {"all", PairsShown::All},
    {"summary", PairsShown::Summary},
    {"none", PairsShown::None},
}};

// The options besides -h, --help and --version; each takes a value.
constexpr std::array<toolkit::OptionRule, 9> OptionRules = {{
    {"--setup", true, false},
    {"--date", true, false},
    {PlanetOption, true, false},
    {"--csv", true, false},
    {"--svg", true, false},
    {"--residuals", true, false},
    {PairsOption, true, false},
    {"--json", true, false},
    {"--residual-svg", true, false},
}};

// Where the value of each option but --planet and --pairs is kept, by name.
struct TextOption {
  std::string_view Name;
  // A pointer to the CommandLine field that receives the option's text, applied as options.*Value.
  std::string CommandLine::*Value;
};
// --planet and --pairs are absent: their values are parsed into a Planet and a PairsShown instead
// of kept as text.
constexpr std::array<TextOption, 7> TextOptions = {{
    {"--setup", &CommandLine::SetupFile},
    {"--date", &CommandLine::Date},
    {"--csv", &CommandLine::CsvFile},
    {"--svg", &CommandLine::SvgFile},
    {"--residuals", &CommandLine::ResidualsFile},
    {"--json", &CommandLine::JsonFile},
    {"--residual-svg", &CommandLine::ResidualSvgFile},
}};

// Fills error and returns Wrong, so each failing check is a single return statement.
toolkit::CommandOutcome Wrong(toolkit::CommandError& error, std::string what, std::string why) {
  error = {std::move(what), std::move(why)};
  return toolkit::CommandOutcome::Wrong;
}

// Each given option is matched against three cases in turn; at most one of them applies to a given
// name.
toolkit::CommandOutcome ReadOptions(const toolkit::ScannedCommand& scan, CommandLine& options,
                                    toolkit::CommandError& error) {
  for (const toolkit::GivenOption& given : scan.Options) {
    if (given.Name == PlanetOption) {
      almanac::Planet planet{};
      // A value that is not a planet stops the parse, naming the option with its value, e.g.
      // "--planet mars".
      if (!almanac::ParsePlanet(given.Value, planet)) {
        return Wrong(error, std::string(PlanetOption) + " " + given.Value,
                     std::string(almanac::NotAPlanet));
      }
      // Setting Body is what marks --planet as given, for the check in CheckCombination.
      options.Body = planet;
    }
    if (given.Name == PairsOption) {
      // Sets Pairs when the value equals one of the three names.
      for (const PairsValue& value : PairsValues) {
        if (given.Value == value.Name) options.Pairs = value.Shown;
      }
      // options started empty, so Pairs is still unset only when no name matched, e.g. "All".
      if (!options.Pairs) {
        return Wrong(error, std::string(PairsOption) + " " + given.Value,
                     "not all, summary or none");
      }
    }
    // --planet and --pairs have no entry here and match nothing.
    for (const TextOption& option : TextOptions) {
      if (given.Name == option.Name) options.*option.Value = given.Value;
    }
  }
  return toolkit::CommandOutcome::Run;
}

toolkit::CommandOutcome CheckCombination(const toolkit::ScannedCommand& scan, CommandLine& options,
                                         toolkit::CommandError& error) {
  // Equal emptiness means both or neither were given; either way the line is wrong.
  if (options.SetupFile.empty() == options.Date.empty()) {
    return Wrong(error, "--setup, --date", "give one of them");
  }
  // Body is set only by --planet, so this rejects --planet with --setup.
  if (options.Body && options.Date.empty()) {
    return Wrong(error, "--planet", "goes with --date, not --setup");
  }
  if (scan.Operands.empty()) return Wrong(error, "OBSERVATIONS", "missing");
  if (scan.Operands.size() > 1) {
    // The second operand is the one named; e.g. with operands "a" and "b" the error names "b".
    return Wrong(error, scan.Operands[1], std::string(toolkit::UnexpectedArgument));
  }
  // Exactly one operand remains: a path, or "-" for standard input.
  options.Observations = scan.Operands.front();
  return toolkit::CommandOutcome::Run;
}

}  // namespace

toolkit::CommandOutcome ParseCommandLine(int argc, const char* const* argv, CommandLine& options,
                                         toolkit::CommandError& error) {
  // Reset first, so nothing from an earlier call stays, as when one CommandLine is parsed into
  // twice.
  options = {};
  const toolkit::ScannedCommand scan = toolkit::ScanCommandLine(argc, argv, OptionRules);
  // Help, Version and a wrong scan are returned as they are, before any value is read.
  if (const toolkit::CommandOutcome scanned = toolkit::OutcomeOfScan(scan, error);
      scanned != toolkit::CommandOutcome::Run) {
    return scanned;
  }
  // ReadOptions returns only Run or Wrong; on Run the combination is checked next.
  if (ReadOptions(scan, options, error) == toolkit::CommandOutcome::Wrong)
    return toolkit::CommandOutcome::Wrong;
  return CheckCombination(scan, options, error);
}

// Only the observations, --setup, --date and --planet go to the library; the output paths and
// --pairs stay with the command line.
CampaignRequest RequestOf(const CommandLine& options) {
  return CampaignRequest{.Observations = options.Observations,
                         .SetupFile = options.SetupFile,
                         .Date = options.Date,
                         .Body = options.Body};
}

}  // namespace campaign
