/*
 * Maps the two Planet values to their display names and back, matching a name letter by letter
 * with only ASCII case folded.
 */
#include "almanac/planet.h"

#include <algorithm>

namespace almanac {

namespace {

// The order ParsePlanet tries the planets in.
constexpr Planet Planets[] = {Planet::Mercury, Planet::Venus};

bool SameLetters(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    // Only A to Z are lowered; every other byte must match exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  // This form of std::equal is false when lengths differ, so "venu" and "venuss" never match.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::string_view PlanetName(Planet planet) {
  // Any value other than Mercury gives "Venus".
  return planet == Planet::Mercury ? "Mercury" : "Venus";
}

bool ParsePlanet(std::string_view text, Planet& planet) {
  for (Planet candidate : Planets) {
    if (SameLetters(text, PlanetName(candidate))) {
      planet = candidate;
      return true;
    }
  }
  // planet keeps its value on failure.
  return false;
}

}  // namespace almanac
