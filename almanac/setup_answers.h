// The six setup answers of transit for a date and an instant, computed from
// the ephemeris, as the lines transit-almanac --answers prints.
#ifndef ALMANAC_SETUP_ANSWERS_H_
#define ALMANAC_SETUP_ANSWERS_H_

#include <array>
#include <string>

#include "almanac/calendar.h"
#include "almanac/planet.h"

namespace almanac {

// SetupAnswerLines: the six setup answers of transit for that instant, exactly
// the first six lines that --answers prints (without line ends).
// Given:    planet; date, Gregorian, UT; secondsOfDay, UT seconds since 0 h.
// Returned: 1 the Sun's apparent right ascension, degrees; 2 its apparent
//           declination, degrees (true equator and equinox of date); 3 its
//           angular radius, arcminutes; 4 Greenwich apparent sidereal time at
//           0 h UT of the date, hh:mm:ss; 5 the Sun's geometric distance, AU;
//           6 the planet's heliocentric distance r, AU; finite, set false
//           when a value is not finite (see FixedText).
std::array<std::string, 6> SetupAnswerLines(Planet planet, const CivilDate& date, int secondsOfDay,
                                            bool& finite);

}  // namespace almanac

#endif  // ALMANAC_SETUP_ANSWERS_H_
