// The two planets that transit the Sun as seen from the Earth.
#ifndef ALMANAC_PLANET_H_
#define ALMANAC_PLANET_H_

#include <string_view>

namespace almanac {

enum class Planet { Mercury, Venus };

// The reason given for a name that is neither planet.
constexpr std::string_view NotAPlanet = "not mercury or venus";

// PlanetName: "Mercury" or "Venus".
std::string_view PlanetName(Planet planet);

// ParsePlanet: the planet of a name, "mercury" or "venus" in any case.
// Returned: false for any other text (planet unchanged).
bool ParsePlanet(std::string_view text, Planet& planet);

}  // namespace almanac

#endif  // ALMANAC_PLANET_H_
