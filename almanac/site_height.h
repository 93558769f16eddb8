// A site's height above the WGS84 ellipsoid, as a person gives it.
#ifndef ALMANAC_SITE_HEIGHT_H_
#define ALMANAC_SITE_HEIGHT_H_

#include <string>
#include <string_view>

namespace almanac {

// Metres: the heights a site on the Earth may have, from below the shore
// of the Dead Sea (430 m below the sea, the geoid there a little below
// the ellipsoid) to an aircraft's or a balloon's, within the atmosphere.
constexpr double LowestHeightMetres = -1000.0;
constexpr double HighestHeightMetres = 100000.0;

// ReadHeightMetres: a height in metres.
// Given:    text, blanks around it already trimmed; decimalComma, whether a
//           ',' stands for the decimal point.
// Returned: true and metres; or false and why: not a number, or outside
//           LowestHeightMetres to HighestHeightMetres.
// Notes:    the numbers of transit's answers (ReadFieldNumber).
bool ReadHeightMetres(std::string_view text, bool decimalComma, double& metres, std::string& why);

}  // namespace almanac

#endif  // ALMANAC_SITE_HEIGHT_H_
