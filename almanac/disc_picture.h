// The Sun's disc as a site sees it during a transit, as an SVG picture: the
// planet's path, the planet to scale at the contacts and at the greatest
// transit, north and the zenith, and the part of the path that the site
// sees with the Sun below its horizon.
#ifndef ALMANAC_DISC_PICTURE_H_
#define ALMANAC_DISC_PICTURE_H_

#include <string>
#include <vector>

#include "almanac/site_contacts.h"
#include "almanac/site_place.h"
#include "almanac/transit_search.h"

namespace almanac {

// The planet's centre on the disc at an instant, in the Sun's radii as the
// site sees it: Right and Up with the zenith up (its direction at that
// instant, as an alt-azimuth telescope or a projection shows the disc);
// the planet's radius likewise; whether the Sun's centre is up.
struct DiscPoint {
  double UtMjd;
  double Right, Up;
  double PlanetRadius;
  double NorthRight, NorthUp;  // the direction of north on the disc, unit
  double SunAltitudeDeg;
};

// DiscPointAt: the point at an instant (the full apparent places,
// ComputeSiteViewAt).
DiscPoint DiscPointAt(Planet planet, const Site& site, double utMjd);

// The samples of the path from contact I to IV.
constexpr int PathSamples = 240;

// DiscPictureSvg: the picture of a site's transit.
// Given:    event, the geocentric transit; site, on the Earth; contacts,
//           the site's (Crosses true); siteText, the site as given
//           ("47.07,15.44"); zone, the time zone of local times, or empty.
// Returned: the SVG document; finite, set false when a value is not
//           finite (the text is then not to be written).
// Notes:    The disc is drawn with the zenith up at each instant, as the
//           sky shows it (an eye behind a filter, binoculars, an
//           alt-azimuth telescope, a projection screen seen from behind);
//           an astronomical telescope turns it by 180 degrees, a star
//           diagonal or a projection seen from the telescope's side
//           mirrors it left to right: the caption says so.  North is drawn
//           as at the greatest transit.
std::string DiscPictureSvg(const TransitEvent& event, const Site& site,
                           const SiteContacts& contacts, const std::string& siteText,
                           const std::string& zone, bool& finite);

}  // namespace almanac

#endif  // ALMANAC_DISC_PICTURE_H_
