// Transits of Mercury and Venus: the inferior conjunctions at which the
// planet crosses the Sun's disc as seen from the geocentre, and their
// contacts.
#ifndef ALMANAC_TRANSIT_SEARCH_H_
#define ALMANAC_TRANSIT_SEARCH_H_

#include <vector>

#include "almanac/calendar.h"
#include "almanac/planet.h"

namespace almanac {

// The contacts of a transit, as modified Julian dates of UT.  A grazing
// transit, whose planet never lies wholly inside the disc, has no internal
// contacts II and III (HasInternal false, their values meaningless).
struct TransitEvent {
  Planet Body;
  double ContactI, ContactII, Greatest, ContactIII, ContactIV;
  bool HasInternal;
  double LeastSeparationArcsec;  // of the apparent centres, at the greatest transit
};

constexpr double PlanetRadiusKm[] = {2439.7, 6051.8};  // Mercury, Venus
constexpr int FirstSearchYear = 1000;                  // the range of Plan94
constexpr int LastSearchYear = 3000;

// FindTransits: every transit of Mercury and of Venus whose greatest transit
// falls in the years fromYear to toYear (both included), in time order.
// Given:    fromYear <= toYear, both FirstSearchYear to LastSearchYear.
// Notes:    geocentric; the Sun's radius 959.63" at 1 AU; the planets' radii
//           of PlanetRadiusKm; apparent places (light time, aberration).
std::vector<TransitEvent> FindTransits(int fromYear, int toYear);

// TransitOnDate: the planet's transit that is in progress at some moment of
// the UT date (between contacts I and IV); false when there is none.
bool TransitOnDate(Planet planet, const CivilDate& date, TransitEvent& event);

// InTransitAt: whether the instant lies between contacts I and IV of the
// transit, both included.
// Given:    event; date, Gregorian, UT; secondsOfDay, UT seconds since 0 h.
// Notes:    geocentric; the contacts are taken to the nearest second, as
//           they are written, so that an instant written as contact I or IV
//           is in transit.
bool InTransitAt(const TransitEvent& event, const CivilDate& date, int secondsOfDay);

// UtDateAndSeconds: the UT date and the seconds since 0 h of a modified
// Julian date of UT, rounded to the nearest second.
void UtDateAndSeconds(double mjd, CivilDate& date, int& seconds);

// UtDateAndParts: the same in parts of a day, partsPerDay of them (864000
// for tenths of a second), rounded to the nearest part.
void UtDateAndParts(double mjd, long long partsPerDay, CivilDate& date, int& parts);

}  // namespace almanac

#endif  // ALMANAC_TRANSIT_SEARCH_H_
