/*
 * Checks that ParsePlanet accepts either name in any case, refuses prefixes, longer text, padding,
 * empty text and other planets while leaving its output alone, and that PlanetName gives the
 * capitalised names.
 */
#include "almanac/planet.h"

#include <gtest/gtest.h>

namespace almanac {

namespace TRANSIT_TEST_FILE {

TEST(Planet, NamesInAnyCase) {
  struct Case {
    const char* Text;
    bool Known;
    Planet Body;
  };
  const Case cases[] = {
      {"mercury", true, Planet::Mercury},
      {"Mercury", true, Planet::Mercury},
      {"VENUS", true, Planet::Venus},
      {"vEnUs", true, Planet::Venus},
      {"venu", false, {}},
      {"venuss", false, {}},
      {" venus", false, {}},
      {"", false, {}},
      {"mars", false, {}},
  };
  for (const Case& c : cases) {
    // Starts from the planet the case does not expect, so a match must change it. Refused cases
    // have Body {} (Mercury), so they start from Venus.
    Planet planet = Planet::Mercury == c.Body ? Planet::Venus : Planet::Mercury;
    const Planet before = planet;
    EXPECT_EQ(ParsePlanet(c.Text, planet), c.Known) << c.Text;
    // On refusal the value must be unchanged.
    EXPECT_EQ(planet, c.Known ? c.Body : before) << c.Text;
  }
  EXPECT_EQ(PlanetName(Planet::Mercury), "Mercury");
  EXPECT_EQ(PlanetName(Planet::Venus), "Venus");
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace almanac
