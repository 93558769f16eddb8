/*
 * Turns the program's argument list into a Request. ParseCommandLine resets the request and lets
 * the toolkit scanner sort the arguments against the Options table. Help, version and scan errors
 * end the parse at once. Otherwise each given option is applied in command-line order by
 * ReadOption, so a --height lands on the --site before it. The mode options --transits and --sites
 * are then checked against everything else given, and CheckCombination reads the operands, whose
 * meaning depends on the mode. Every rejection goes through Fail, which fills the one CommandError
 * and returns false, so checks chain with || or return directly.
 */
#include "almanac/command_line.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "almanac/local_time.h"
#include "almanac/request_resolution.h"
#include "almanac/site_height.h"
#include "reduction/space_site.h"
#include "toolkit/clock_time.h"
#include "toolkit/command_line.h"
#include "toolkit/real_parser.h"

namespace almanac {

// The limits this text names, such as at most two sites and a distance of at least 1 Earth radius,
// are checked in ParseSite, ReadOption and the readers of dates and years; a change to a limit
// must be made in both places.
const char UsageText[] =
    "Usage: transit-almanac [--planet mercury|venus]\n"
    "                       [--site LAT,LON[,DIST] [--height METRES]]... [--answers]\n"
    "                       [--zone ZONE] [--svg FILE] [--ephemeris FILE] DATE [TIME]\n"
    "       transit-almanac [--planet mercury|venus] [--zone ZONE] [--ephemeris FILE]\n"
    "                       --sites FILE DATE\n"
    "       transit-almanac [--ephemeris FILE] --transits FROM-YEAR TO-YEAR\n"
    "       transit-almanac -h | --help | --version\n"
    "\n"
    "The setup answers of transit for DATE (YYYY-MM-DD, UT, 1000 to 3000) at TIME\n"
    "(hh:mm:ss UT; without it, the greatest transit of that date, else 0 h UT), and\n"
    "for each site (at most two: latitude and longitude in degrees, east positive,\n"
    "DIST in Earth radii up to 5000, at least 1, default 1.0; farther than 1.1, a\n"
    "site in space at declination LAT and right ascension LON) the planet's place\n"
    "on the solar disc, and the site's own contacts of the transit: UT to 0.1 s,\n"
    "the Sun's altitude, the position angle on the disc from north through east,\n"
    "the angle from the zenith, and whether the Sun is up; sunrise and sunset on\n"
    "the site's day.\n"
    "The numbers of a site are written as transit reads them, with a decimal\n"
    "point (a comma parts them).\n"
    "\n"
    "  --planet mercury|venus   the planet, in any case (default: the one in\n"
    "                           transit on DATE)\n"
    "  --site LAT,LON[,DIST]    a site, once or twice\n"
    "  --height METRES          the height above the WGS84 ellipsoid of the site\n"
    "                           given just before it, on the Earth (default 0)\n"
    "  --answers                only the answers transit reads, one a line\n"
    "                           (with two sites: all 17 of them); a warning on\n"
    "                           standard error for a site that cannot observe,\n"
    "                           and for a site 2 that transit takes to the\n"
    "                           geocentre\n"
    "  --sites FILE             the contacts of every site of FILE (CSV: observer,\n"
    "                           latitude, longitude, an optional height and an\n"
    "                           optional zone) as CSV, one row per site and event;\n"
    "                           '-' is standard input\n"
    "  --transits FROM TO       every transit of Mercury and Venus in the years\n"
    "                           FROM to TO (1000 to 3000), one line each: date,\n"
    "                           planet, contacts I, II, greatest, III, IV (UT) and\n"
    "                           the least separation of the centres (arcseconds)\n"
    "  --zone ZONE              each site's times also in local time, in the time\n"
    "                           zone ZONE of the tz database (Europe/Vienna)\n"
    "  --svg FILE               with one --site: the Sun's disc as the site sees\n"
    "                           it, with the planet's path, as an SVG picture\n"
    "  --ephemeris FILE         the positions from a JPL binary ephemeris (DE405,\n"
    "                           DE430, DE440, DE441...; default TRANSIT_EPHEMERIS,\n"
    "                           else the built-in DE405 of 1960 to 2060 with ERFA's\n"
    "                           Plan94 and Epv00 outside it)\n"
    "  -h, --help               this text\n"
    "  --version                the version\n"
    "\n"
    "An option's value follows it or an '=' (--planet=venus); '--' ends the\n"
    "options.  Each option is given once (--site up to twice, each with its own\n"
    "--height), and -h, --help and --version stand alone.\n"
    "\n"
    "Exit status: 0 on success; 1 when writing the output fails, when a value\n"
    "comes out nan or infinite (then nothing is written), when a FILE cannot be\n"
    "read or holds an error, when the ephemeris does not hold the DATE, or when\n"
    "neither planet is in transit on a DATE given without --planet; 2 for a wrong\n"
    "command line, or with --sites and --planet no transit of the planet.\n"
    "\n"
    "See man transit-almanac.\n";

namespace {

// Only a magnitude above this is refused: exactly 90 or -90 passes.
constexpr double MaxLatitude = 90.0;

// A number as transit reads an answer (toolkit ParseReal), since the texts
// of a site are handed to transit as they are.  ERFA takes the text's own
// nearest double: the extended value rounded again could lie one unit in the
// last place away from it.  That double must be finite too.
bool ParseNumber(const std::string& text, long double& extended, double& value) {
  const toolkit::ParsedReal parsed = toolkit::ParseReal(text);
  extended = parsed.Value;
  value = std::strtod(text.c_str(), nullptr);  // 0 for a mantissa without digits, as above
  // Both results are needed: ParseReal must accept the whole text, and the strtod double must be
  // finite, which refuses 1e4000, a value extended precision holds but a double does not.
  return parsed.ErrorPosition == 0 && std::isfinite(value);
}

// Returning false lets callers write return Fail(...) or read(...) || Fail(...), with the error
// filled only on the failing path.
bool Fail(toolkit::CommandError& error, std::string what, std::string why) {
  error = {std::move(what), std::move(why)};
  return false;
}

// Starts from one empty part, so text without commas gives one part, and each comma opens a new
// one: "52,13," gives "52", "13" and "", and the empty third part later fails as a number.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == ',') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// Checks run in order: shape, numbers, latitude, then the two distance bounds in extended
// precision, and last the side of the on-Earth limit; the first failure names the whole --site
// text.
bool ParseSite(const std::string& text, SiteArgument& site, toolkit::CommandError& error) {
  const std::string what = "--site " + text;
  const std::vector<std::string> parts = SplitAtCommas(text);
  if (parts.size() < 2 || parts.size() > 3)
    return Fail(error, what, "not of the form LAT,LON[,DIST]");
  site.LatitudeText = parts[0];
  site.LongitudeText = parts[1];
  // The default is stored as text too, so DistanceText is always set and can be handed on like a
  // given distance.
  site.DistanceText = parts.size() == 3 ? parts[2] : DefaultDistanceText;
  // The extended values decide the range checks; only the doubles are kept in site.Value.
  long double latitude = 0.0L, longitude = 0.0L, distance = 0.0L;
  if (!ParseNumber(site.LatitudeText, latitude, site.Value.LatitudeDeg) ||
      !ParseNumber(site.LongitudeText, longitude, site.Value.LongitudeDeg) ||
      !ParseNumber(site.DistanceText, distance, site.Value.DistanceRe)) {
    return Fail(error, what, "not of the form LAT,LON[,DIST] in decimal numbers");
  }
  // Longitude has no range check, so a value such as 338.08 is kept as given.
  if (std::fabs(site.Value.LatitudeDeg) > MaxLatitude) {
    return Fail(error, what, "latitude beyond 90 degrees");
  }
  // transit places a site on the Earth at its distance: below 1 it would
  // stand inside the Earth.
  if (!(distance >= 1.0L)) {
    // The negated comparison also sends a NaN here; 0.9999999999999999999 lands here because it is
    // below 1 in extended precision, though its double is 1.
    return Fail(error, what,
                "distance below 1 Earth radius: a site on the Earth is at 1, its height "
                "given by --height");
  }
  // Compared in extended precision; the message casts the limit to long, so any fraction of it is
  // not shown.
  if (distance > FarthestSiteRe) {
    return Fail(error, what,
                "distance beyond " + std::to_string(static_cast<long>(FarthestSiteRe)) +
                    " Earth radii: a site must be nearer the Earth than the planet");
  }
  // transit reads the distance in extended precision, where a text such as
  // 1.1000000000000000001 lies beyond 1.1 though its double does not: the
  // side of the limit follows the text.
  const bool onEarth = distance <= reduction::SpaceSiteLimit;
  // When the extended text and its rounded double fall on different sides of the limits, the
  // double is moved onto the text's side: a text just above the limit whose double rounds onto it
  // gets the next double above SiteOnEarthLimit, so every later DistanceRe <= SiteOnEarthLimit
  // test agrees with the text.
  if (onEarth != (site.Value.DistanceRe <= SiteOnEarthLimit)) {
    site.Value.DistanceRe = onEarth ? SiteOnEarthLimit : std::nextafter(SiteOnEarthLimit, 2.0);
  }
  return true;
}

// The reader's own reason becomes the error, with the year's text as what failed; Fail runs only
// when reading fails.
bool ParseYear(const std::string& text, int& year, toolkit::CommandError& error) {
  std::string why;
  return ReadTransitYear(text, year, why) || Fail(error, text, why);
}

// Same pattern for DATE: the reason comes from ReadTransitDate.
bool ParseDateArgument(const std::string& text, CivilDate& date, toolkit::CommandError& error) {
  std::string why;
  return ReadTransitDate(text, date, why) || Fail(error, text, why);
}

// The height of the site given last: a number of metres within the
// heights a site on the Earth may have.
bool ParseHeight(const std::string& text, Request& request, toolkit::CommandError& error) {
  const std::string what = "--height " + text;
  // The height belongs to the last site given so far, so a --height before any --site has nothing
  // to attach to.
  if (request.Sites.empty()) return Fail(error, what, "no --site before it");
  SiteArgument& site = request.Sites.back();
  // HeightText is set only after a height is accepted, so it also marks a site that already has
  // one.
  if (site.HeightText) return Fail(error, what, "a second height for one site");
  // DistanceRe has already been moved to the text's side of the limit by ParseSite, so this agrees
  // with the distance as written.
  if (site.Value.DistanceRe > SiteOnEarthLimit) {
    return Fail(error, what, "the site before it is in space, not on the Earth");
  }
  std::string why;
  if (!ReadHeightMetres(text, false, site.Value.HeightMetres, why)) return Fail(error, what, why);
  // Set last, so a refused height leaves the site without a height text.
  site.HeightText = text;
  return true;
}

// The options besides -h, --help and --version.
constexpr std::array<toolkit::OptionRule, 9> Options = {{
    {"--planet", true, false},
    {"--ephemeris", true, false},
    {"--zone", true, false},
    {"--svg", true, false},
    {"--site", true, true},    // at most MaxSites, checked here
    {"--height", true, true},  // one for each site, checked here
    {"--answers", false, false},
    {"--sites", true, false},
    {"--transits", false, false},
}};

// The scanner's view of the arguments, after a program name.
std::vector<const char*> ArgumentVector(const std::vector<std::string>& arguments) {
  // The pointers borrow the strings of arguments, so the vector is valid only while arguments
  // lives unchanged; ParseCommandLine uses it within its own call.
  std::vector<const char*> argv = {"transit-almanac"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return argv;
}

// Called once per given option, in command-line order. --transits sets nothing here and falls
// through to true; its presence is read later through FindOption.
bool ReadOption(const toolkit::GivenOption& option, Request& request,
                toolkit::CommandError& error) {
  if (option.Name == "--planet") {
    Planet planet{};
    if (!ParsePlanet(option.Value, planet)) {
      return Fail(error, "--planet " + option.Value, std::string(NotAPlanet));
    }
    request.Body = planet;
  } else if (option.Name == "--site") {
    // A third --site is refused before its text is parsed, so the error names the count, not the
    // numbers.
    if (static_cast<int>(request.Sites.size()) == MaxSites) {
      return Fail(error, "--site " + option.Value, "a third site: transit takes two");
    }
    SiteArgument site;
    // ParseSite has already filled error.
    if (!ParseSite(option.Value, site, error)) return false;
    request.Sites.push_back(site);
  } else if (option.Name == "--height") {
    // Changes the last site in place rather than adding anything to the request.
    return ParseHeight(option.Value, request, error);
  } else if (option.Name == "--answers") {
    request.Answers = true;
  } else if (option.Name == "--sites") {
    request.SitesFile = option.Value;
  } else if (option.Name == "--ephemeris") {
    request.EphemerisFile = option.Value;
  } else if (option.Name == "--zone") {
    std::string why;
    // The zone is checked when read, so a bad zone is a command-line error (exit 2) rather than a
    // later failure.
    if (!CheckTimeZone(option.Value, why)) return Fail(error, "--zone " + option.Value, why);
    request.Zone = option.Value;
  } else if (option.Name == "--svg") {
    request.SvgFile = option.Value;
  }
  return true;
}

// Runs after all options, with the operands. --transits takes exactly two years with FROM not
// after TO; equal years ask for a single year. Every other mode needs DATE, and TIME only outside
// --sites.
bool CheckCombination(Request& request, const std::vector<std::string>& positional,
                      toolkit::CommandError& error) {
  if (request.Kind == Mode::Transits) {
    if (positional.size() != 2) {
      return Fail(error, "--transits", "needs two years, FROM-YEAR and TO-YEAR");
    }
    if (!ParseYear(positional[0], request.FromYear, error) ||
        !ParseYear(positional[1], request.ToYear, error)) {
      return false;
    }
    if (request.FromYear > request.ToYear) {
      return Fail(error, positional[0] + " " + positional[1], "FROM-YEAR after TO-YEAR");
    }
    return true;
  }
  if (positional.empty()) return Fail(error, "DATE", "missing");
  // With --sites only DATE is allowed; otherwise DATE and TIME. The first surplus operand is the
  // one named in the error.
  const std::size_t most = request.Kind == Mode::Sites ? 1 : 2;
  if (positional.size() > most) {
    return Fail(error, positional[most], std::string(toolkit::UnexpectedArgument));
  }
  if (!ParseDateArgument(positional[0], request.Date, error)) return false;
  if (positional.size() == 2) {
    // An empty result means the text is not a valid time of day.
    request.Seconds = toolkit::ReadTimeOfDay(positional[1]);
    if (!request.Seconds) {
      return Fail(error, positional[1], "not a time of the form hh:mm:ss, 00:00:00 to 23:59:59");
    }
  }
  // Zero or two sites are accepted with --answers; one is refused.
  if (request.Answers && request.Sites.size() == 1) {
    return Fail(error, "--answers", "needs two sites or none, not one");
  }
  if (request.Answers && (!request.Zone.empty() || !request.SvgFile.empty())) {
    return Fail(error, "--answers", "takes neither --zone nor --svg");
  }
  if (!request.SvgFile.empty() && request.Sites.size() != 1) {
    return Fail(error, "--svg " + request.SvgFile, "needs one --site, on the Earth");
  }
  // Indexing Sites[0] is reached only after the check above has returned for any count other than
  // one.
  if (!request.SvgFile.empty() && request.Sites[0].Value.DistanceRe > SiteOnEarthLimit) {
    return Fail(error, "--svg " + request.SvgFile, "needs one --site, on the Earth");
  }
  return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& arguments, Request& request,
                      toolkit::CommandError& error) {
  // Resetting first keeps fields from an earlier call from surviving into this request.
  request = Request();
  const std::vector<const char*> argv = ArgumentVector(arguments);
  const toolkit::ScannedCommand scan =
      toolkit::ScanCommandLine(static_cast<int>(argv.size()), argv.data(), Options);
  // Help and version return before any option or operand is read.
  switch (scan.Request) {
    case toolkit::CommandRequest::Help:
      request.Kind = Mode::Help;
      return true;
    case toolkit::CommandRequest::Version:
      request.Kind = Mode::Version;
      return true;
    case toolkit::CommandRequest::Wrong:
      return Fail(error, scan.What, scan.Why);
    case toolkit::CommandRequest::Run:
      break;
  }
  for (const toolkit::GivenOption& option : scan.Options) {
    if (!ReadOption(option, request, error)) return false;
  }
  // Checked after every option has been read, so a conflicting option is caught whichever side of
  // --transits it stands on; only --ephemeris may accompany it.
  if (toolkit::FindOption(scan, "--transits") != nullptr) {
    if (request.Body || !request.Sites.empty() || request.Answers || !request.SitesFile.empty() ||
        !request.Zone.empty() || !request.SvgFile.empty()) {
      return Fail(error, "--transits", "takes no other option but --ephemeris");
    }
    request.Kind = Mode::Transits;
  }
  // With both --transits and --sites, the check above has already failed on SitesFile, so Kind is
  // never changed here from Transits.
  if (toolkit::FindOption(scan, "--sites") != nullptr) {
    if (!request.Sites.empty() || request.Answers || !request.SvgFile.empty()) {
      return Fail(error, "--sites", "takes no option but --planet, --zone and --ephemeris");
    }
    request.Kind = Mode::Sites;
  }
  // Operands come last because their number and meaning depend on the mode set above.
  return CheckCombination(request, scan.Operands, error);
}

}  // namespace almanac
