/*
 * Collects the warnings printed beside the answers of two sites. For each site it checks, at the
 * instant, whether the Sun is below the horizon and whether the planet's centre is off the disc.
 * It then checks whether transit's reduction would move site 2 to the geocentre. That last test
 * parses back the texts AnswerText writes (the sidereal answer, the time and the site's texts), so
 * it sees the rounded angles transit sees.
 */
#include "almanac/answer_warnings.h"

#include <array>
#include <cstddef>

#include "almanac/decimal_text.h"
#include "almanac/setup_answers.h"
#include "almanac/site_place.h"
#include "geometry/angle_units.h"
#include "reduction/reduction.h"
#include "toolkit/clock_time.h"
#include "toolkit/real_parser.h"

namespace almanac {

namespace {

// Index of the Greenwich sidereal time at 0 h among the six setup lines.
constexpr int SiderealAnswer = 3;  // of the six setup answers, from 0
constexpr int AltitudeDecimals = 1;

std::string SiteName(const SiteArgument& site, std::size_t index) {
  return "site " + std::to_string(index + 1) + " (" + site.LatitudeText + "," + site.LongitudeText +
         ")";
}

// Whether transit, handed these answers with site as its site 2, takes it
// to the geocentre: the angles as transit reads their texts.
bool TakenToGeocentre(const SiteArgument& site, const std::string& siderealText,
                      const std::string& timeText) {
  reduction::ReductionInput input;
  // Both times are parsed from their clock texts, so the test includes their rounding to seconds.
  input.Sidereal0 = geometry::HoursToRadians(toolkit::ParseClockTime(siderealText).Hours);
  input.UtAngle = geometry::HoursToRadians(toolkit::ParseClockTime(timeText).Hours);
  const long double distance = toolkit::ParseReal(site.DistanceText).Value;
  const long double lat = geometry::DegreesToRadians(toolkit::ParseReal(site.LatitudeText).Value);
  const long double lon = geometry::DegreesToRadians(toolkit::ParseReal(site.LongitudeText).Value);
  return reduction::Site2AtGeocentre(lat, reduction::SiteTheta(input, distance, lon));
}

}  // namespace

std::vector<std::string> AnswerWarnings(const Request& request, const ResolvedRequest& resolved) {
  std::vector<std::string> warnings;
  // Only a request with MaxSites sites has these answers; fewer gives no warnings.
  if (request.Sites.size() < static_cast<std::size_t>(MaxSites)) return warnings;
  const std::string time = toolkit::TimeOfDayText(resolved.Seconds);
  for (std::size_t i = 0; i < request.Sites.size(); ++i) {
    const SiteArgument& site = request.Sites[i];
    const SitePlace place =
        ComputeSitePlace(resolved.Body, request.Date, resolved.Seconds, site.Value);
    if (place.OnEarth && place.SunAltitudeDeg < 0.0) {
      bool finite = true;
      const std::string altitude = FixedText(place.SunAltitudeDeg, AltitudeDecimals, finite);
      // A non-finite altitude drops only the parenthesis, not the warning.
      warnings.push_back(SiteName(site, i) + ": the Sun is down there at " + time +
                         (finite ? " (altitude " + altitude + " deg)" : "") +
                         ": the site cannot observe");
    }
    if (!place.OnDisc) {
      warnings.push_back(SiteName(site, i) + ": the planet's centre is off the Sun's disc at " +
                         time);
    }
  }
  bool finite = true;
  const std::string sidereal =
      SetupAnswerLines(resolved.Body, request.Date, resolved.Seconds, finite)[SiderealAnswer];
  // The rule applies to site 2 alone, and only when the sidereal text is finite. Site 1 is then
  // tested as if it were site 2, to say whether swapping the sites helps.
  if (finite && TakenToGeocentre(request.Sites[1], sidereal, time)) {
    const bool otherWay = TakenToGeocentre(request.Sites[0], sidereal, time);
    warnings.push_back(SiteName(request.Sites[1], 1) + ": transit takes it to the geocentre at " +
                       time + " (|latitude x theta| <= 1 deg); " +
                       (otherWay ? "given the other way round, transit takes " +
                                       SiteName(request.Sites[0], 0) + " there too"
                                 : "giving the sites the other way round avoids it"));
  }
  return warnings;
}

}  // namespace almanac
