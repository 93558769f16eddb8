// A site's contacts as transit-almanac writes them: the block of the table
// for a --site, and the rows of the CSV of --sites.
#ifndef ALMANAC_SITE_CONTACTS_REPORT_H_
#define ALMANAC_SITE_CONTACTS_REPORT_H_

#include <array>
#include <string>
#include <string_view>

#include "almanac/calendar.h"
#include "almanac/site_contacts.h"

// The header of the CSV of --sites, line end included.
constexpr std::string_view SitesCsvHeader =
    "observer,event,date,time,sun_altitude_deg,position_angle_deg,zenith_angle_deg,visible\n";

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

// SiteContactRows: the table's block of a site's contacts.
// Given:    contacts (FastSiteContacts); siteNumber, 1 or 2; onEarth, the
//           site is on the Earth (else no altitude, zenith or horizon);
//           sunUp, the Sun is up at some instant from I to IV
//           (SunUpDuringTransit); day, the date asked for.
// Returned: the lines; finite as for ContactClockText.
std::string SiteContactRows(const SiteContacts& contacts, int siteNumber, bool onEarth, bool sunUp,
                            const CivilDate& day, bool& finite);

// CsvField: text as one field of a CSV line: as it is, or in double quotes
// (each quote doubled) when it holds a comma, a quote or a line end,
// begins or ends with a blank, or begins with '#', which a reader would
// otherwise change.
std::string CsvField(std::string_view text);

// SiteCsvRows: the CSV rows of a site's contacts, one for each event there
// is, in time order, line ends included: the observer, the event (I, II,
// greatest, III, IV), the date and the time (UT, 0.1 s), the Sun's
// altitude, the position and zenith angles (degrees, 0.1) and visible (yes
// or no).
// Returned: the rows; finite as for ContactClockText.
std::string SiteCsvRows(std::string_view observer, const SiteContacts& contacts, bool& finite);

#endif  // ALMANAC_SITE_CONTACTS_REPORT_H_
