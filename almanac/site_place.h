// The planet's place on the solar disc as seen from one site.
#ifndef ALMANAC_SITE_PLACE_H_
#define ALMANAC_SITE_PLACE_H_

#include <array>
#include <string>

#include "almanac/calendar.h"
#include "almanac/ephemeris.h"
#include "almanac/planet.h"
#include "almanac/vector3.h"
#include "reduction/space_site.h"

namespace almanac {

// A site as transit takes it: at SiteOnEarthLimit Earth radii or nearer on
// the Earth (geodetic latitude and longitude, east positive, on the WGS84
// ellipsoid at its height above it); farther, up to FarthestSiteRe, in space
// at that geocentric distance, with the latitude as declination and the
// longitude as right ascension of date.
struct Site {
  double LatitudeDeg;
  double LongitudeDeg;
  double DistanceRe;          // Earth radii of 6378.137 km
  double HeightMetres = 0.0;  // above the ellipsoid; only for a site on the Earth
};
// Earth radii: the reduction's limit, rounded to the nearest double.
constexpr double SiteOnEarthLimit = static_cast<double>(reduction::SpaceSiteLimit);
// Earth radii: the farthest site.  In a transit Venus, the nearer planet,
// is never less than 0.26 AU (6,200 RE) from the Earth, Mercury 0.5 AU.  A
// site within 5000 RE (0.21 AU) is nearer the Earth than the planet whatever
// its direction: it sees the planet on the Sun's side of the sky, less than
// 90 degrees from the Sun, and its light times stay within minutes.  The
// Moon (60 RE) and the Lagrange points L1 and L2 (235 RE) lie well inside.
// Much farther the place means nothing for a transit seen from the Earth,
// and then fails: from 1e13 RE the light time reaches back thousands of
// years, beyond the planetary theory's range, and from 1e15 RE it gives no
// number at all.
constexpr double FarthestSiteRe = 5000.0;

// What a site sees of the planet.
struct SitePlace {
  double X;               // towards the west, in the Sun's angular radii
  double Y;               // towards the north, in the Sun's angular radii
  bool OnDisc;            // the planet's centre is inside the Sun's limb
  bool OnEarth;           // the site is on the Earth
  double SunAltitudeDeg;  // topocentric, no refraction; only for a site on the Earth
};

// ComputeSitePlace: the planet's topocentric apparent place relative to the
// Sun's topocentric apparent centre.
// Given:    planet; date, Gregorian, UT; secondsOfDay, UT seconds since 0 h
//           (UT1 taken as UTC); site, at most FarthestSiteRe from the
//           geocentre.
// Returned: the place; X and Y in units of the Sun's geocentric angular
//           radius, setup answer 3.
SitePlace ComputeSitePlace(Planet planet, const CivilDate& date, int secondsOfDay,
                           const Site& site);

// ComputeSitePlaceAt: as ComputeSitePlace, at any instant and with the
// site's geocentric place and motion multiplied by scale.
// Given:    planet; utMjd, a modified Julian date of UT; site; scale, 1 for
//           the site itself, 0 for the geocentre.
// Returned: the place, seen from the scaled site.
// Notes:    A trial solar parallax k times the almanac's own (the IAU
//           value) is the same as every site at k times its geocentric
//           vector: the geocentre stays, the Sun's distance in Earth radii
//           is divided by k.  ComputeSitePlace is this at scale 1.
SitePlace ComputeSitePlaceAt(Planet planet, double utMjd, const Site& site, double scale);

// The Earth's sidereal rotation, radians per second.
constexpr double EarthRotationRadPerSecond = 7.292115e-5;

// EarthFixedPlace: a site on the Earth in the Earth's own frame (WGS84),
// metres from the geocentre.
Vector3 EarthFixedPlace(const Site& site);

// TurnWithTheEarth: a place fixed in the Earth, and its motion, in the true
// equator and equinox of date.
// Given:    fixed, EarthFixedPlace (metres); siderealTime, Greenwich
//           apparent sidereal time (radians); scale, as for
//           ComputeSitePlaceAt.
// Returned: AU and AU per day, multiplied by scale.
PlaceAndMotion TurnWithTheEarth(const Vector3& fixed, double siderealTime, double scale);

// VerticalOfDate: the direction of the zenith of a site on the Earth (the
// normal to the ellipsoid) in the true equator and equinox of date; unit.
Vector3 VerticalOfDate(const Site& site, double siderealTime);

// What a site sees of the Sun and the planet at an instant.
struct SiteView {
  Vector3 Sun;   // apparent direction of the Sun's centre, true equator and equinox of date; unit
  Vector3 Body;  // of the planet's centre, likewise
  Vector3 Up;    // the site's vertical (on the Earth) or its direction from the geocentre; unit
  double SunDistanceAu;        // geometric, from the site
  double BodyDistanceAu;       // light-time distance, from the site
  double GeocentricSunRadius;  // the Sun's angular radius from the geocentre, radians
  bool OnEarth;                // the site is on the Earth
};

// What every site sees alike at one instant: the time scales, the Earth's
// turn, the Earth's and the Sun's barycentric places and motions, and the
// rotation from the ICRS to the true equator and equinox of date.  Computed
// once, it serves every site at that instant: the precession-nutation and
// the sidereal time are most of the cost of an apparent place.
struct InstantFrame {
  Planet Body;
  Instant When;
  EarthAndSun State;
  double SiderealTime;  // Greenwich apparent (IAU 2006/2000A), radians
  double ToDate[3][3];  // bias, precession and nutation (eraPnm06a)
};

// ComputeInstantFrame: the frame of an instant.
// Given:    planet; utMjd, a modified Julian date of UT.
// Returned: the frame, each member as ComputeSiteViewAt computes it there.
InstantFrame ComputeInstantFrame(Planet planet, double utMjd);

// ComputeSiteViewIn, ComputeSitePlaceIn: as ComputeSiteViewAt and
// ComputeSitePlaceAt at the frame's instant, bit for bit.
// Given:    frame; site; scale, as for ComputeSitePlaceAt.
SiteView ComputeSiteViewIn(const InstantFrame& frame, const Site& site, double scale);
SitePlace ComputeSitePlaceIn(const InstantFrame& frame, const Site& site, double scale);

// ComputeSiteViewAt: the apparent places behind ComputeSitePlaceAt.
// Given:    as ComputeSitePlaceAt.
// Returned: the directions and distances seen from the scaled site.
SiteView ComputeSiteViewAt(Planet planet, double utMjd, const Site& site, double scale);

// SunAltitudeDeg: the altitude of the Sun's centre above the horizon of a
// site on the Earth, degrees, no refraction.
double SunAltitudeDeg(const SiteView& view);

// DiscTexts: x and y as --answers writes them: to 1e-9 of the Sun's radius,
// far below what moves the reduced parallax by 0.01%.
// Returned: the texts; finite, set false when x or y is not finite (see
//           FixedText).
std::array<std::string, 2> DiscTexts(const SitePlace& place, bool& finite);

// PlanetOnDiscLines: x and y of ComputeSitePlace as --answers writes them;
// finite as for DiscTexts.
std::array<std::string, 2> PlanetOnDiscLines(Planet planet, const CivilDate& date, int secondsOfDay,
                                             const Site& site, bool& finite);

}  // namespace almanac

#endif  // ALMANAC_SITE_PLACE_H_
