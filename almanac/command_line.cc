#include "almanac/command_line.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "almanac/transit_search.h"

const char UsageText[] =
    "Usage: transit-almanac [--planet mercury|venus] [--site LAT,LON[,DIST]]... [--answers]\n"
    "                       DATE [TIME]\n"
    "       transit-almanac --transits FROM-YEAR TO-YEAR\n"
    "       transit-almanac --help | --version\n"
    "\n"
    "The setup answers of transit for DATE (YYYY-MM-DD, UT) at TIME (hh:mm:ss UT;\n"
    "without it, the greatest transit of that date, else 0 h UT), and for each\n"
    "site (at most two: latitude and longitude in degrees, east positive, DIST in\n"
    "Earth radii, default 1.0; farther than 1.1, a site in space at declination\n"
    "LAT and right ascension LON) the planet's place on the solar disc.\n"
    "\n"
    "  --planet mercury|venus   the planet (default: the one in transit on DATE)\n"
    "  --site LAT,LON[,DIST]    a site, once or twice\n"
    "  --answers                only the answers transit reads, one a line\n"
    "                           (with two sites: all 17 of them)\n"
    "  --transits FROM TO       every transit of Mercury and Venus in the years\n"
    "                           FROM to TO (1000 to 3000)\n"
    "  --help, --version        this text; the version\n";

namespace {

constexpr double MaxLatitude = 90.0;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number in the form transit reads too: an optional sign, digits
// with an optional point (at least one digit), an optional exponent.
bool ParseNumber(const std::string& text, double& value) {
  std::size_t i = 0, digits = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  if (i != text.size()) return false;
  value = std::strtod(text.c_str(), nullptr);
  return std::isfinite(value);
}

bool Fail(CommandError& error, std::string what, std::string why) {
  error = {std::move(what), std::move(why)};
  return false;
}

bool ParsePlanet(const std::string& text, Planet& planet) {
  if (text == "mercury") {
    planet = Planet::Mercury;
  } else if (text == "venus") {
    planet = Planet::Venus;
  } else {
    return false;
  }
  return true;
}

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

bool ParseSite(const std::string& text, SiteArgument& site, CommandError& error) {
  const std::string what = "--site " + text;
  const std::vector<std::string> parts = SplitAtCommas(text);
  if (parts.size() < 2 || parts.size() > 3)
    return Fail(error, what, "not of the form LAT,LON[,DIST]");
  site.LatitudeText = parts[0];
  site.LongitudeText = parts[1];
  site.DistanceText = parts.size() == 3 ? parts[2] : DefaultDistanceText;
  if (!ParseNumber(site.LatitudeText, site.Value.LatitudeDeg) ||
      !ParseNumber(site.LongitudeText, site.Value.LongitudeDeg) ||
      !ParseNumber(site.DistanceText, site.Value.DistanceRe)) {
    return Fail(error, what, "not of the form LAT,LON[,DIST] in decimal numbers");
  }
  if (std::fabs(site.Value.LatitudeDeg) > MaxLatitude) {
    return Fail(error, what, "latitude beyond 90 degrees");
  }
  if (!(site.Value.DistanceRe > 0.0)) return Fail(error, what, "distance not above 0");
  // transit reads the distance in extended precision, where a text such as
  // 1.1000000000000000001 lies beyond 1.1 though its double does not: the
  // side of the limit follows the text.
  const bool onEarth = std::strtold(site.DistanceText.c_str(), nullptr) <= 1.1L;
  if (onEarth != (site.Value.DistanceRe <= SiteOnEarthLimit)) {
    site.Value.DistanceRe = onEarth ? SiteOnEarthLimit : std::nextafter(SiteOnEarthLimit, 2.0);
  }
  return true;
}

bool ParseYear(const std::string& text, int& year, CommandError& error) {
  if (text.empty() || text.size() > 4) return Fail(error, text, "not a year");
  for (char c : text) {
    if (!IsDigit(c)) return Fail(error, text, "not a year");
  }
  year = std::atoi(text.c_str());
  if (year < FirstSearchYear || year > LastSearchYear) {
    return Fail(error, text, "year outside 1000 to 3000");
  }
  return true;
}

bool ParseDateArgument(const std::string& text, CivilDate& date, CommandError& error) {
  bool form = text.size() == 10 && text[4] == '-' && text[7] == '-';
  for (std::size_t i = 0; form && i < text.size(); ++i) form = i == 4 || i == 7 || IsDigit(text[i]);
  if (!form) return Fail(error, text, "not a date of the form YYYY-MM-DD");
  if (!ParseDate(text, date)) return Fail(error, text, "no such day in the calendar");
  if (date.Year < FirstSearchYear || date.Year > LastSearchYear) {
    return Fail(error, text, "year outside 1000 to 3000");
  }
  return true;
}

// The value of an option: after '=' in the same argument, or the next one.
bool OptionValue(const std::vector<std::string>& arguments, std::size_t& i, std::string_view name,
                 std::string& value, CommandError& error) {
  const std::string& argument = arguments[i];
  if (argument.size() > name.size()) {
    value = argument.substr(name.size() + 1);
    return true;
  }
  if (i + 1 >= arguments.size()) return Fail(error, std::string(name), "needs a value");
  value = arguments[++i];
  return true;
}

bool IsOption(const std::string& argument, std::string_view name) {
  return argument == name ||
         (argument.size() > name.size() && argument.compare(0, name.size(), name) == 0 &&
          argument[name.size()] == '=');
}

bool CheckCombination(Request& request, const std::vector<std::string>& positional,
                      CommandError& error) {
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
  if (positional.empty()) return Fail(error, "DATE", "missing (see --help)");
  if (positional.size() > 2) return Fail(error, positional[2], "unexpected argument");
  if (!ParseDateArgument(positional[0], request.Date, error)) return false;
  if (positional.size() == 2) {
    if (!ParseClockTime(positional[1], request.Seconds)) {
      return Fail(error, positional[1], "not a time of the form hh:mm:ss, 00:00:00 to 23:59:59");
    }
    request.TimeGiven = true;
  }
  if (request.Answers && request.Sites.size() == 1) {
    return Fail(error, "--answers", "needs two sites or none, not one");
  }
  return true;
}

}  // namespace

bool ParseClockTime(const std::string& text, int& seconds) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
  for (std::size_t i : {0, 1, 3, 4, 6, 7}) {
    if (!IsDigit(text[i])) return false;
  }
  const int h = (text[0] - '0') * 10 + (text[1] - '0');
  const int m = (text[3] - '0') * 10 + (text[4] - '0');
  const int s = (text[6] - '0') * 10 + (text[7] - '0');
  if (h > 23 || m > 59 || s > 59) return false;
  seconds = (h * 60 + m) * 60 + s;
  return true;
}

bool ParseCommandLine(const std::vector<std::string>& arguments, Request& request,
                      CommandError& error) {
  request = Request();
  std::vector<std::string> positional;
  bool transits = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::string value;
    if (argument == "--help") {
      request.Kind = Mode::Help;
      return true;
    } else if (argument == "--version") {
      request.Kind = Mode::Version;
      return true;
    } else if (IsOption(argument, "--planet")) {
      if (!OptionValue(arguments, i, "--planet", value, error)) return false;
      if (!ParsePlanet(value, request.Body)) {
        return Fail(error, "--planet " + value, "not mercury or venus");
      }
      request.PlanetGiven = true;
    } else if (IsOption(argument, "--site")) {
      if (!OptionValue(arguments, i, "--site", value, error)) return false;
      if (static_cast<int>(request.Sites.size()) == MaxSites) {
        return Fail(error, "--site " + value, "a third site: transit takes two");
      }
      SiteArgument site;
      if (!ParseSite(value, site, error)) return false;
      request.Sites.push_back(site);
    } else if (argument == "--answers") {
      request.Answers = true;
    } else if (argument == "--transits") {
      transits = true;
    } else if (argument.size() > 1 && argument[0] == '-' && !IsDigit(argument[1])) {
      return Fail(error, argument, "unknown option");
    } else {
      positional.push_back(argument);
    }
  }
  if (transits) {
    if (request.PlanetGiven || !request.Sites.empty() || request.Answers) {
      return Fail(error, "--transits", "takes no other option");
    }
    request.Kind = Mode::Transits;
  }
  return CheckCombination(request, positional, error);
}
