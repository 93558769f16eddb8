// What transit-almanac writes: the table a person reads, the answers transit
// reads, and the list of transits.
#ifndef ALMANAC_ALMANAC_REPORT_H_
#define ALMANAC_ALMANAC_REPORT_H_

#include <string>
#include <string_view>
#include <vector>

#include "almanac/command_line.h"
#include "almanac/request_resolution.h"
#include "almanac/site_contacts_report.h"

namespace almanac {

// Each text below is written whole or not at all: finite is set false when
// one of its values is nan or infinite, which has no decimal text (see
// FixedText), and the text is then not to be written.

// AnswerText: the answers transit reads, one a line: the six setup answers;
// with two sites also the sites, the time and the four disc coordinates.
std::string AnswerText(const Request& request, const ResolvedRequest& resolved, bool& finite);

// TableText: the setup answers, the contacts and the sites, for a person.
std::string TableText(const Request& request, const ResolvedRequest& resolved, bool& finite);

// TransitLine: one transit as the list writes it (without the line end):
// the date of greatest transit, the planet, contacts I, II, greatest, III
// and IV in UT (with its date when on another day; '-' for II and III of a
// grazing transit) and the least separation in arcseconds.
std::string TransitLine(const TransitEvent& event, bool& finite);

// The line of TransitsText that names its columns, line end included.
constexpr std::string_view TransitsHeader =
    "date       planet  I        II       greatest III      IV       least separation\n";

// TransitsText: every transit of the years, one line each, after a line
// that names the ephemeris (of each part of the years, where they reach
// beyond the built-in DE405) and TransitsHeader.
std::string TransitsText(int fromYear, int toYear, bool& finite);

// The years searched on each side of a date for NoTransitText: Mercury
// transits at least every 13 years.
constexpr int NearestSearchYears = 14;

// NoTransitText: "no transit of Mercury or Venus on DATE; the nearest are
// Mercury on 2032-11-13 and Mercury on 2039-11-07" (the last before the
// date and the first after it, by the greatest transit; one where the years
// of the search end).
std::string NoTransitText(const CivilDate& date);

// SiteDayOf: sunrise and sunset of a site on its day of the transit (none
// for a site in space), with the zone of its local times.
// Given:    event, the geocentric transit; site; contacts, the site's
//           (FastSiteContacts), whose greatest transit fixes the day;
//           onEarth; zone, empty for none.
// Notes:    the Sun's geometry is made for this one site; for many sites,
//           SunRiseAndSet on one MakeSunDayGeometry of the event.
SiteDay SiteDayOf(const TransitEvent& event, const Site& site, const SiteContacts& contacts,
                  bool onEarth, const std::string& zone);

}  // namespace almanac

#endif  // ALMANAC_ALMANAC_REPORT_H_
