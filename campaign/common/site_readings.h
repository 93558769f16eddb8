// The other readings of a site's coordinates as typed: the mistakes a
// person makes typing a place (a sign, latitude and longitude swapped,
// degrees and minutes as decimals), each a site to try.
#ifndef CAMPAIGN_COMMON_SITE_READINGS_H_
#define CAMPAIGN_COMMON_SITE_READINGS_H_

#include <string>
#include <vector>

#include "almanac/site_place.h"

namespace campaign {

// A mistake (a second hypothesis beside noise) explains a residual when the
// residual under it lies within this many of the row's standard
// deviations...
constexpr double DiagnosisSigmas = 3.0;
// ...and is at most this part of the residual as given: a named mistake
// must do far better than noise, not merely a little better.
constexpr double DiagnosisShare = 0.25;

// How a site's coordinates may have been typed wrong.
enum class SiteReading {
  AsGiven,
  LongitudeSign,   // the longitude of the other sign
  LatitudeSign,    // the latitude of the other sign
  Swapped,         // latitude and longitude swapped
  DegreesMinutes,  // degrees and minutes typed as decimal degrees: 52.30 for 52 deg 30'
};

// One reading of a site's coordinates as typed.
struct SiteReadingTrial {
  SiteReading Reading = SiteReading::AsGiven;
  almanac::Site Site;
};

// SiteReadings: the other readings of a site on the Earth that its typed
// coordinates allow.
// Given:    latitudeDeg, longitudeDeg, as typed; heightMetres.
// Returned: each reading with its site (at 1 Earth radius, the height
//           kept): the longitude's sign (a longitude not 0 nor 180), the
//           latitude's sign (not 0), latitude and longitude swapped (a
//           longitude within +-90, not equal to the latitude), and degrees
//           and minutes typed as decimals three ways (both coordinates, the
//           latitude alone, the longitude alone).
// Notes:    A coordinate can hold degrees and minutes when its first two
//           decimals are below 60: 52.30 is 52 deg 30' = 52.5, 52.374 is
//           52 deg 37.4'; 52.75 cannot be.  A reading that moves no
//           coordinate is left out.
std::vector<SiteReadingTrial> SiteReadings(long double latitudeDeg, long double longitudeDeg,
                                           double heightMetres);

// SiteReadingFix: the reading that fits, after "the site's coordinates
// wrong? ": "the longitude's sign changed fits", "the latitude's sign
// changed fits", "latitude and longitude swapped fit", "degrees and
// minutes read as such fit".
std::string SiteReadingFix(SiteReading reading);

// SiteReadingFault: what is wrong with a site that a reading explains,
// after "the site's ": "longitude has the wrong sign?", "latitude has the
// wrong sign?", "latitude and longitude swapped?", "degrees and minutes
// typed as decimals?".
std::string SiteReadingFault(SiteReading reading);

}  // namespace campaign

#endif  // CAMPAIGN_COMMON_SITE_READINGS_H_
