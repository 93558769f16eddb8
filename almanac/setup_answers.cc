/*
 * Computes the setup geometry for the instant with ComputeSetup and formats it as six answer
 * lines, clearing finite for any non-finite value.
 */
#include "almanac/setup_answers.h"

#include "almanac/sun_and_planet.h"

namespace almanac {

std::array<std::string, 6> SetupAnswerLines(Planet planet, const CivilDate& date, int secondsOfDay,
                                            bool& finite) {
  return SetupAnswerTexts(ComputeSetup(planet, date, secondsOfDay), finite);
}

}  // namespace almanac
