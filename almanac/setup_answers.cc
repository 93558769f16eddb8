#include "almanac/setup_answers.h"

#include <erfa.h>

#include "almanac/sun_and_planet.h"
#include "almanac/transit_search.h"

namespace {

constexpr std::size_t DateLength = 10;

bool Digits(std::string_view text, std::size_t from, std::size_t count, int& value) {
  value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

bool ParseDate(std::string_view text, CivilDate& date) {
  if (text.size() != DateLength || text[4] != '-' || text[7] != '-') return false;
  CivilDate parsed = {0, 0, 0};
  if (!Digits(text, 0, 4, parsed.Year) || !Digits(text, 5, 2, parsed.Month) ||
      !Digits(text, 8, 2, parsed.Day)) {
    return false;
  }
  double mjdZero = 0.0, mjd = 0.0;
  if (eraCal2jd(parsed.Year, parsed.Month, parsed.Day, &mjdZero, &mjd) != 0) return false;
  date = parsed;
  return true;
}

bool TransitingPlanet(const CivilDate& date, Planet& planet) {
  for (Planet candidate : {Planet::Mercury, Planet::Venus}) {
    TransitEvent event;
    if (TransitOnDate(candidate, date, event)) {
      planet = candidate;
      return true;
    }
  }
  return false;
}

std::array<std::string, 6> SetupAnswerLines(Planet planet, const CivilDate& date,
                                            int secondsOfDay) {
  return SetupAnswerTexts(ComputeSetup(planet, date, secondsOfDay));
}
