// The setup of one instant of a campaign, the quantities that stay fixed
// over it: the Sun's place, size and distance, the sidereal time and the
// planet's distance from the Sun, read from the six setup answers of transit.
#ifndef CAMPAIGN_POSITIONS_SETUP_VALUES_H_
#define CAMPAIGN_POSITIONS_SETUP_VALUES_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace campaign {

// The answers in transit's order: right ascension and declination of the Sun
// (degrees), its angular radius (arcminutes), the sidereal time of Greenwich
// at 0 h UT (hh:mm:ss), the Sun's distance (AU) and the planet's distance
// from the Sun (AU, asked as rVenus/rEarth).
constexpr std::size_t InstantAnswerCount = 6;
using SetupAnswers = std::array<std::string, InstantAnswerCount>;

struct InstantSetup {
  long double SunRa = 0.0L;           // radians
  long double SunDec = 0.0L;          // radians
  long double SunRadius = 0.0L;       // radians
  long double Sidereal0 = 0.0L;       // radians
  long double SunDistance = 0.0L;     // AU
  long double PlanetDistance = 0.0L;  // the planet's distance from the Sun, AU
};

// ReadSetupValues: the values of six setup answers, converted as transit
// converts them.
// Given:    answers; firstLine, the line of the first answer in its file
//           (for the message).
// Returned: values; error, empty on success, else "LINE: what is wrong".
// Notes:    Blanks around an answer are trimmed; a number may have a decimal
//           comma; the sidereal time is hh:mm:ss with two digits each.
bool ReadSetupValues(const SetupAnswers& answers, std::size_t firstLine, InstantSetup& values,
                     std::string& error);

// SplitSetupAnswers: the first six lines of a file of answers.
// Given:    text, the whole file (a byte order mark and CR LF line ends
//           allowed); later lines are not read.
// Returned: answers; error, empty on success, else what is wrong.
bool SplitSetupAnswers(std::string_view text, SetupAnswers& answers, std::string& error);

}  // namespace campaign

#endif  // CAMPAIGN_POSITIONS_SETUP_VALUES_H_
