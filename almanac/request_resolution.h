// What an almanac request for a date comes to: the date read, the planet
// named or the one in transit that day, and the instant.
#ifndef ALMANAC_REQUEST_RESOLUTION_H_
#define ALMANAC_REQUEST_RESOLUTION_H_

#include <optional>
#include <string>
#include <string_view>

#include "almanac/calendar.h"
#include "almanac/planet.h"
#include "almanac/transit_search.h"

namespace almanac {

// The reason given, after the date, when no planet is named and neither is
// in transit that day.
constexpr std::string_view NoPlanetInTransit =
    "neither Mercury nor Venus transits on that date: give --planet";

// ReadTransitDate: a date of the ephemeris's range.
// Given:    text, "YYYY-MM-DD".
// Returned: true and date; or false and why: not of that form, no such day
//           in the calendar, or a year outside FirstSearchYear to
//           LastSearchYear.
bool ReadTransitDate(std::string_view text, CivilDate& date, std::string& why);

// ReadTransitYear: a year of the ephemeris's range.
// Given:    text, one to four decimal digits.
// Returned: true and year; or false and why: not a year, or outside
//           FirstSearchYear to LastSearchYear.
bool ReadTransitYear(std::string_view text, int& year, std::string& why);

// The instant a request is for, and why.
enum class InstantReason { Given, Greatest, Midnight };
struct ResolvedRequest {
  Planet Body;
  int Seconds;  // UT seconds since 0 h of the date
  InstantReason Reason;
  bool InTransit;      // the planet is in transit at some moment of the date
  TransitEvent Event;  // when InTransit
};

// ResolveRequest: the planet and the instant of a request.
// Given:    planet, the one named, if any; date, Gregorian, UT, in the
//           ephemeris's range; seconds, the UT seconds since 0 h given, if
//           any.
// Returned: true and resolved: the planet named, else the one in transit on
//           the date (Mercury first); the instant given, else the greatest
//           transit when it falls on the date, else 0 h UT.  False when no
//           planet is named and neither is in transit (see
//           NoPlanetInTransit).
bool ResolveRequest(std::optional<Planet> planet, const CivilDate& date, std::optional<int> seconds,
                    ResolvedRequest& resolved);

}  // namespace almanac

#endif  // ALMANAC_REQUEST_RESOLUTION_H_
