/*
 * Lists the other sites that a pair of typed coordinates could stand for, and gives a phrase for
 * each kind of mistake. SiteReadings builds the site as given at one Earth radius. It then tries
 * the longitude's sign, the latitude's sign, the two coordinates swapped, and degrees-and-minutes
 * readings, keeping only the trials that move a coordinate. SiteReadingFix and SiteReadingFault
 * map a reading to its text.
 */
#include "campaign/common/site_readings.h"

#include <cmath>

namespace campaign {

namespace {

constexpr double OnTheEarth = 1.0;  // Earth radii: any distance up to SiteOnEarthLimit
// A coordinate's first two decimals are minutes of arc when below 60.
constexpr long double DecimalsAsMinutes = 100.0L;
constexpr long double MinutesPerDegree = 60.0L;
constexpr long double MinutesEpsilon = 1e-9L;
constexpr double HalfTurn = 180.0;
constexpr double RightAngle = 90.0;

// A coordinate whose decimals are minutes, read as degrees and minutes;
// false when its decimals cannot be minutes or are none.
bool DegreesAndMinutes(long double typed, double& degrees) {
  // Worked example: 52.30 gives whole 52 and minutes 30, so 52 + 30/60 = 52.5. For -13.75 the
  // minutes are 75, which is refused.
  const long double whole = std::floor(std::fabs(typed));
  const long double minutes = (std::fabs(typed) - whole) * DecimalsAsMinutes;
  // Whole degrees (no minutes) are refused, and so are minutes of 60 or more, or within
  // MinutesEpsilon of 60.
  if (minutes <= 0.0L || minutes >= MinutesPerDegree - MinutesEpsilon) return false;
  const long double value = whole + minutes / MinutesPerDegree;
  // The sign comes from the typed value, so -33.51 reads as -33.85.
  degrees = static_cast<double>(typed < 0.0L ? -value : value);
  return true;
}

bool Differs(const almanac::Site& a, const almanac::Site& b) {
  // Exact comparison: a flip of a zero latitude, or a swap of equal coordinates, yields the given
  // site and is dropped.
  return a.LatitudeDeg != b.LatitudeDeg || a.LongitudeDeg != b.LongitudeDeg;
}

}  // namespace

std::vector<SiteReadingTrial> SiteReadings(long double latitudeDeg, long double longitudeDeg,
                                           double heightMetres) {
  // Only the site is narrowed to double; DegreesAndMinutes below reads the long double values as
  // passed.
  const almanac::Site given = {.LatitudeDeg = static_cast<double>(latitudeDeg),
                               .LongitudeDeg = static_cast<double>(longitudeDeg),
                               .DistanceRe = OnTheEarth,
                               .HeightMetres = heightMetres};
  std::vector<SiteReadingTrial> trials;
  const auto add = [&](SiteReading reading, const almanac::Site& site) {
    if (Differs(site, given)) trials.push_back({reading, site});
  };
  almanac::Site site = given;
  // -180 and 180 are one meridian, so flipping that sign moves nothing.
  if (std::fabs(given.LongitudeDeg) != HalfTurn) {
    site.LongitudeDeg = -given.LongitudeDeg;
    add(SiteReading::LongitudeSign, site);
  }
  site = given;
  site.LatitudeDeg = -given.LatitudeDeg;
  add(SiteReading::LatitudeSign, site);
  // A longitude beyond ±90 cannot be a latitude.
  if (std::fabs(given.LongitudeDeg) <= RightAngle) {
    site = given;
    site.LatitudeDeg = given.LongitudeDeg;
    site.LongitudeDeg = given.LatitudeDeg;
    add(SiteReading::Swapped, site);
  }
  double latitude = 0.0, longitude = 0.0;
  const bool latitudeDm = DegreesAndMinutes(latitudeDeg, latitude);
  const bool longitudeDm = DegreesAndMinutes(longitudeDeg, longitude);
  // Three trials in this order: both coordinates, then latitude alone, then longitude alone, all
  // tagged DegreesMinutes.
  if (latitudeDm && longitudeDm) {
    add(SiteReading::DegreesMinutes, {latitude, longitude, given.DistanceRe, given.HeightMetres});
  }
  if (latitudeDm) {
    add(SiteReading::DegreesMinutes,
        {latitude, given.LongitudeDeg, given.DistanceRe, given.HeightMetres});
  }
  if (longitudeDm) {
    add(SiteReading::DegreesMinutes,
        {given.LatitudeDeg, longitude, given.DistanceRe, given.HeightMetres});
  }
  return trials;
}

std::string SiteReadingFix(SiteReading reading) {
  switch (reading) {
    case SiteReading::LongitudeSign:
      return "the longitude's sign changed fits";
    case SiteReading::LatitudeSign:
      return "the latitude's sign changed fits";
    case SiteReading::Swapped:
      return "latitude and longitude swapped fit";
    case SiteReading::DegreesMinutes:
    case SiteReading::AsGiven:
      break;
  }
  // Both DegreesMinutes and AsGiven fall through to the degrees-and-minutes phrase;
  // SiteReadingFault does the same.
  return "degrees and minutes read as such fit";
}

std::string SiteReadingFault(SiteReading reading) {
  switch (reading) {
    case SiteReading::LongitudeSign:
      return "longitude has the wrong sign?";
    case SiteReading::LatitudeSign:
      return "latitude has the wrong sign?";
    case SiteReading::Swapped:
      return "latitude and longitude swapped?";
    case SiteReading::DegreesMinutes:
    case SiteReading::AsGiven:
      break;
  }
  return "degrees and minutes typed as decimals?";
}

}  // namespace campaign
