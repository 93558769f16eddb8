// The answers of the dialogue in the order a file of answers gives them,
// each with its built-in default: the one home of the built-in example.
#ifndef TRANSIT_ANSWER_TABLE_H_
#define TRANSIT_ANSWER_TABLE_H_

#include <array>
#include <string>
#include <string_view>

#include "transit/transit_data.h"

namespace transit {

struct AnswerEntry {
  std::string TransitData::*Text;  // the answer text it sets
  std::string_view Default;        // the built-in example's answer
  std::string_view Meaning;        // what the question asks, for the usage text
  std::string_view Unit;
};

// Answers 1 to 12 are asked once, by the setup dialogue; 13 to 17 for every
// observation.  The built-in example is the transit of Mercury of 9 May 2016:
// site 1 on the Earth, site 2 in space at 6.61 Earth radii.
inline constexpr std::size_t SetupAnswerCount = 12;
inline constexpr std::array<AnswerEntry, 17> AnswerTable = {{
    {&TransitData::SunRaText, "46.59", "the Sun's right ascension", "degrees"},
    {&TransitData::SunDecText, "17.48", "the Sun's declination", "degrees"},
    {&TransitData::SunRadiusText, "15.84", "the Sun's angular radius", "arcminutes"},
    {&TransitData::SiderealText, "15:08:57", "Greenwich sidereal time at 0 h UT", "hh:mm:ss"},
    {&TransitData::SunDistanceText, "1.0097", "the Sun's distance", "AU"},
    {&TransitData::PlanetDistanceText, "0.45269",
     "rVenus/rEarth: the planet's distance from the Sun", "AU"},
    {&TransitData::Site1DistanceText, "1.0", "site 1: distance from the geocentre", "Earth radii"},
    {&TransitData::Site1LatText, "52.374", "site 1: latitude (declination in space)", "degrees"},
    {&TransitData::Site1LonText, "9.763", "site 1: longitude east (right ascension in space)",
     "degrees"},
    {&TransitData::Site2DistanceText, "6.61", "site 2: distance from the geocentre", "Earth radii"},
    {&TransitData::Site2LatText, "-13.48", "site 2: latitude (declination in space)", "degrees"},
    {&TransitData::Site2LonText, "338.08", "site 2: longitude east (right ascension in space)",
     "degrees"},
    {&TransitData::TimeText, "14:00:00", "the time of the observation, UT", "hh:mm:ss"},
    {&TransitData::X1Text, "-0.3639", "x1: the planet's place from site 1, west", "solar radii"},
    {&TransitData::Y1Text, "-0.1945", "y1: the planet's place from site 1, north", "solar radii"},
    {&TransitData::X2Text, "-0.4140", "x2: the planet's place from site 2, west", "solar radii"},
    {&TransitData::Y2Text, "-0.1837", "y2: the planet's place from site 2, north", "solar radii"},
}};

// InstallDefaults: sets every answer text of data to its built-in default.
void InstallDefaults(TransitData& data);

}  // namespace transit

#endif  // TRANSIT_ANSWER_TABLE_H_
