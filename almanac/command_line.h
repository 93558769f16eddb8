// The command line of transit-almanac.
#ifndef ALMANAC_COMMAND_LINE_H_
#define ALMANAC_COMMAND_LINE_H_

#include <optional>
#include <string>
#include <vector>

#include "almanac/calendar.h"
#include "almanac/planet.h"
#include "almanac/site_place.h"
#include "toolkit/command_line.h"

namespace almanac {

enum class Mode { Almanac, Sites, Transits, Help, Version };

// A --site argument: the texts as given (the answers transit is handed) and
// their values; the height's text when --height gave one.
struct SiteArgument {
  std::string LatitudeText, LongitudeText, DistanceText;
  std::optional<std::string> HeightText;
  Site Value;
};

constexpr int MaxSites = 2;
constexpr char DefaultDistanceText[] = "1.0";

struct Request {
  Mode Kind = Mode::Almanac;
  std::optional<Planet> Body;  // --planet
  std::vector<SiteArgument> Sites;
  bool Answers = false;
  std::string SitesFile;  // --sites
  CivilDate Date = {0, 0, 0};
  std::optional<int> Seconds;  // TIME, in UT seconds since 0 h
  int FromYear = 0, ToYear = 0;
  std::string EphemerisFile;  // --ephemeris, empty for TRANSIT_EPHEMERIS or the built-in
  std::string Zone;           // --zone, empty for none
  std::string SvgFile;        // --svg, empty for none
};

// ParseCommandLine: the request of the arguments (without the program's name).
// Returned: true and request, or false and error.
bool ParseCommandLine(const std::vector<std::string>& arguments, Request& request,
                      toolkit::CommandError& error);

// The help text, line ends included.
extern const char UsageText[];

}  // namespace almanac

#endif  // ALMANAC_COMMAND_LINE_H_
