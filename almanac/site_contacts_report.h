// A site's contacts as transit-almanac writes them: the block of the table
// for a --site, and the rows of the CSV of --sites.
#ifndef ALMANAC_SITE_CONTACTS_REPORT_H_
#define ALMANAC_SITE_CONTACTS_REPORT_H_

#include <array>
#include <string>
#include <string_view>

#include "almanac/calendar.h"
#include "almanac/site_contacts.h"
#include "almanac/sun_rise_set.h"

namespace almanac {

// The header of the CSV of --sites, line end included.
constexpr std::string_view SitesCsvHeader =
    "observer,event,date,time,sun_altitude_deg,position_angle_deg,zenith_angle_deg,visible\n";

// The columns the CSV adds when its sites have time zones, after visible:
// the local date and time of each row and the zone's abbreviation and
// offset ("CET +01:00").
constexpr std::string_view SitesCsvZoneColumns = ",local_date,local_time,zone";

// The CSV's name of each event, in the order of SiteEventKind.
constexpr std::array<const char*, SiteEventCount> SiteEventNames = {"I", "II", "greatest", "III",
                                                                    "IV"};

// The decimals of an angle or an altitude, in degrees.
constexpr int AngleDecimals = 1;

// ContactClockText: an instant as UT hh:mm:ss.s, rounded to 0.1 s, after
// its date and a blank when it falls on another day than day.
// Returned: the text; finite, set false when mjd is not finite (the text
//           is then empty).
std::string ContactClockText(double mjd, const CivilDate& day, bool& finite);

// What a site's block and rows add to its contacts: sunrise and sunset on
// its day (SunRiseAndSet) and the zone of its local times (empty for none).
struct SiteDay {
  SunRiseSet Sun;
  std::string Zone;
};

// SiteContactRows: the table's block of a site's contacts.
// Given:    contacts (FastSiteContacts); siteNumber, 1 or 2; onEarth, the
//           site is on the Earth (else no altitude, zenith, horizon or
//           sunrise); sunUp, the Sun is up at some instant from I to IV
//           (SunUpDuringTransit); day, the date asked for; siteDay.
// Returned: the lines: the events in UT, sunrise and sunset (or the polar
//           day or night), then with a zone each in local time with the
//           zone's abbreviation and offset; finite as for ContactClockText.
std::string SiteContactRows(const SiteContacts& contacts, int siteNumber, bool onEarth, bool sunUp,
                            const CivilDate& day, const SiteDay& siteDay, bool& finite);

// CsvField: text as one field of a CSV line: as it is, or in double quotes
// (each quote doubled) when it holds a comma, a quote or a line end,
// begins or ends with a blank, or begins with '#', which a reader would
// otherwise change.
std::string CsvField(std::string_view text);

// SiteCsvRows: the CSV rows of a site's contacts, one for each event there
// is, in time order, then sunrise and sunset, line ends included: the
// observer, the event (I, II, greatest, III, IV, sunrise, sunset), the date
// and the time (UT, 0.1 s), the Sun's altitude, the position and zenith
// angles (degrees, 0.1; empty for sunrise and sunset) and visible (yes or
// no).  A polar day or night is one row, event polar_day or polar_night,
// the date of the site's day, visible yes or no, the other fields empty.
// With zoneColumns, each row ends with SitesCsvZoneColumns's fields, empty
// where the site has no zone (and for a polar day or night).
// Returned: the rows; finite as for ContactClockText.
std::string SiteCsvRows(std::string_view observer, const SiteContacts& contacts,
                        const SiteDay& siteDay, bool zoneColumns, bool& finite);

}  // namespace almanac

#endif  // ALMANAC_SITE_CONTACTS_REPORT_H_
