// Each site's contacts of a transit: when the planet's limb touches the
// Sun's as seen from the site (topocentric, apparent, the model of the
// planet's place on the disc), the greatest transit, and where on the disc
// and how high in the sky each happens.
#ifndef ALMANAC_SITE_CONTACTS_H_
#define ALMANAC_SITE_CONTACTS_H_

#include <array>

#include "almanac/chebyshev.h"
#include "almanac/site_place.h"
#include "almanac/transit_search.h"

namespace almanac {

// The five events of a transit, in time order.
enum class SiteEventKind { ContactI, ContactII, Greatest, ContactIII, ContactIV };
constexpr int SiteEventCount = 5;

struct SiteEvent {
  bool Exists = false;          // false for II and III where the planet only grazes the disc
  double UtMjd = 0.0;           // modified Julian date of UT
  double SunAltitudeDeg = 0.0;  // of the Sun's centre, topocentric, no refraction
  // Of the planet's centre from the Sun's, north through east, 0 to 360.
  double PositionAngleDeg = 0.0;
  // The same direction measured from the zenith's on the disc, 0 to 360,
  // in the same sense: the position angle less the parallactic angle.
  double ZenithAngleDeg = 0.0;
  bool Visible = false;  // the Sun's centre is above the horizon
};

struct SiteContacts {
  bool Crosses = false;  // the planet reaches the disc from the site: contacts I and IV exist
  std::array<SiteEvent, SiteEventCount> Events;
};

// DirectSiteContacts: a site's contacts by root finding on the full apparent
// places (ComputeSitePlaceAt's model), the test of the fast ones.
// Given:    event, the geocentric transit (FindTransits, TransitOnDate);
//           site, on the Earth; scale, the site's geocentric vector
//           multiplied by it (1 the site itself, 0 the geocentre).
// Returned: the contacts, each to 1e-6 day or better.
// Notes:    1) The Sun's radius is 959.63" at 1 AU, the planet's that of
//              PlanetRadiusKm, both at their distances from the (scaled)
//              site.
//           2) A site in space has no horizon: each event is visible, the
//              Sun's altitude 0, and the zenith angle is measured from the
//              direction away from the geocentre.
SiteContacts DirectSiteContacts(const TransitEvent& event, const Site& site, double scale);

// How many series ContactGeometry sums side by side on each basis: an even
// number, for the vector registers.
constexpr std::size_t SpanSeries = 24;
constexpr std::size_t BehindSeries = 4;

// What is computed once per transit for the contacts of many sites: the
// geocentric ephemeris over the transit as Chebyshev series in UT, from
// which a site's apparent places follow by the same steps as
// ComputeSiteViewAt for about a thousand floating operations, where the
// full ephemeris takes a hundred times as many.
struct ContactGeometry {
  TransitEvent Event;
  ChebyshevSpan Span;    // every site's contacts at a scale up to LargestFastScale
  ChebyshevSpan Behind;  // the span less the light time, for the planet
  // Barycentric, ICRS, AU and AU per day: the Earth and the Sun.
  std::array<ChebyshevValues, 3> EarthPlace, EarthMotion, SunPlace, SunMotion;
  // The planet from the Sun at TT less the light time, ICRS, AU.
  std::array<ChebyshevValues, 3> PlanetFromSun;
  // Bias, precession and nutation, ICRS to the true equator of date, by rows.
  std::array<ChebyshevValues, 9> ToTrueOfDate;
  ChebyshevValues SiderealTime;  // Greenwich apparent, radians, without its turns taken out
  // The same series by term, to be summed side by side (each in the order
  // of ChebyshevValue, so to the same bits): at term k, the span's
  // SpanSeries (ToTrueOfDate's nine, SiderealTime, then EarthPlace,
  // EarthMotion, SunPlace and SunMotion by coordinate, and a zero), and
  // Behind's (PlanetFromSun's three and a zero).
  std::array<std::array<double, SpanSeries>, ChebyshevTerms> SpanByTerm;
  std::array<std::array<double, BehindSeries>, ChebyshevTerms> BehindByTerm;
};

// The largest scale of a site's vector that the geometry serves; beyond it,
// and for a site in space, FastSiteContacts takes the direct solution.
constexpr double LargestFastScale = 1.5;

// MakeContactGeometry: the geometry of the transit, for FastSiteContacts.
ContactGeometry MakeContactGeometry(const TransitEvent& event);

// FastSiteContacts: as DirectSiteContacts, from the geometry computed once:
// each contact within 0.05 s of the direct solution.
SiteContacts FastSiteContacts(const ContactGeometry& geometry, const Site& site, double scale);

// SunUpDuringTransit: whether the Sun's centre stands above the site's
// horizon at some instant from contact I to contact IV.
// Given:    geometry; site; contacts, FastSiteContacts of the site at
//           scale 1.
// Returned: false when the planet misses the disc from the site; true for
//           a site in space.
// Notes:    Between I and IV, less than half a day, the Sun's altitude has
//           at most one greatest value inside: where it rises at I and sets
//           at IV, the greatest is searched for; else it is at I or IV.
bool SunUpDuringTransit(const ContactGeometry& geometry, const Site& site,
                        const SiteContacts& contacts);

}  // namespace almanac

#endif  // ALMANAC_SITE_CONTACTS_H_
