// What registration says of a site that may be mistyped, without refusing
// it: a point at sea, a point from which the Sun is down at every contact,
// and a point whose numbers read another way (a sign turned, latitude and
// longitude swapped) would lie on land much nearer the campaign's other
// sites.
#ifndef SERVER_SITE_WARNINGS_H_
#define SERVER_SITE_WARNINGS_H_

#include <string>
#include <vector>

#include "almanac/calendar.h"
#include "almanac/site_contacts.h"
#include "server/campaign_store.h"

namespace server {

// Another reading is "much nearer" when its nearest other site is at most
// this fraction of the distance of the point as given to its own nearest,
// and the point as given is at least NearerFromKm from every other site:
// a school far from the rest is not warned for a reading a little nearer.
constexpr long double NearerFraction = 0.25L;
constexpr long double NearerFromKm = 300.0L;

// SiteWarnings: the warnings of a site, each a sentence.
// Given:    geometry and day, of the campaign's transit; site, its
//           latitude and longitude as they read (CheckSite passed);
//           others, the campaign's other registered sites (the site's own
//           name left out).
// Returned: in this order, when each holds: the point at sea on the
//           campaign's map (GroundAt) and not near a coast (NearCoast: a
//           coastal town may fall at sea on the simplified map); the Sun
//           below the horizon at each of contacts I to IV; and of the other
//           readings, the longitude's sign turned, the latitude's, both, and
//           latitude and longitude swapped (a reading that gives the same
//           point, or no latitude, is left out), the one on land or near a
//           coast whose nearest other site is the nearest, when that is at most NearerFraction of
//           the point's own nearest and the point's is NearerFromKm or more.
// Notes:    Distances are great circles on a sphere of the Earth's
//           equatorial radius, to the kilometre.  The sentences are in the
//           page's language (page_catalog.h); the API asks for them in
//           English.
std::vector<std::string> SiteWarnings(const almanac::ContactGeometry& geometry,
                                      const almanac::CivilDate& day, const StoredSite& site,
                                      const std::vector<StoredSite>& others);

// TurnedSign: a number's text with its sign turned: "-3.4" for "3.4" and
// for "+3.4", "3.4" for "-3.4".
std::string TurnedSign(const std::string& number);

}  // namespace server

#endif  // SERVER_SITE_WARNINGS_H_
