// Local civil time in a time zone of the system's tz database (Debian's
// tzdata in /usr/share/zoneinfo, or the folder TZDIR names): the zone's
// offset from UT at an instant, summer time included, and its abbreviation.
#ifndef ALMANAC_LOCAL_TIME_H_
#define ALMANAC_LOCAL_TIME_H_

#include <string>

#include "almanac/calendar.h"

namespace almanac {

// A local time, to a tenth of a second.
struct LocalTime {
  CivilDate Date;
  int Tenths;                // since local midnight
  std::string Abbreviation;  // "CEST", "+14" where the zone has no name
  int OffsetSeconds;         // local time less UT
};

// CheckTimeZone: whether a name is a zone of the tz database.
// Given:    name, an IANA name such as Europe/Vienna or UTC.
// Returned: true; or false and why: not a zone's name (empty, absolute, a
//           part "..", a character other than letters, digits and "/_-+"),
//           or no such zone in the database (the file missing, or not a
//           TZif file).
bool CheckTimeZone(const std::string& name, std::string& why);

// LocalTimeOf: the local time in a zone (CheckTimeZone) at an instant.
// Given:    zone; utMjd, a modified Julian date of UT.
// Returned: the local time, rounded to the tenth as the UT is.
// Notes:    The zone's rules come from the C library (localtime_r with TZ
//           set to the zone's file), which reads the TZif file with its
//           rule for the years after its last transition; the last zone
//           asked for stays set.
LocalTime LocalTimeOf(const std::string& zone, double utMjd);

// OffsetText: "+02:00", "-09:30", "+00:00".
std::string OffsetText(int offsetSeconds);

}  // namespace almanac

#endif  // ALMANAC_LOCAL_TIME_H_
