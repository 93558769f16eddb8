// A site's contacts as transit-almanac writes them: the block of the table
// for a --site.
#ifndef ALMANAC_SITE_CONTACTS_REPORT_H_
#define ALMANAC_SITE_CONTACTS_REPORT_H_

#include <string>

#include "almanac/calendar.h"
#include "almanac/site_contacts.h"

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

#endif  // ALMANAC_SITE_CONTACTS_REPORT_H_
