#include "server/coast_land.h"

#include <gtest/gtest.h>

namespace server {

namespace TRANSIT_TEST_FILE {

// Places whose ground an atlas gives, each at least 50 km from a coast (the
// map is simplified to 0.3 degrees): inland towns, the open sea, enclosed
// seas, islands, and longitudes given past 180 degrees.
TEST(CoastLand, TellsLandFromSeaAsAnAtlasDoes) {
  struct Case {
    const char* Place;
    long double Lat, Lon;
    Ground Expected;
  };
  const Case cases[] = {
      {"Paris", 48.85L, 2.35L, Ground::Land},
      {"Madrid", 40.4L, -3.7L, Ground::Land},
      {"Moscow", 55.75L, 37.6L, Ground::Land},
      {"Delhi", 28.6L, 77.2L, Ground::Land},
      {"Chicago", 41.9L, -87.6L, Ground::Land},  // on a lake: lakes read as land
      {"Alice Springs", -23.7L, 133.9L, Ground::Land},
      {"Ibadan", 7.38L, 3.93L, Ground::Land},
      {"Cote d'Ivoire, 6.5 N 3.4 W", 6.5L, -3.4L, Ground::Land},
      {"Greenland's ice", 72.0L, -40.0L, Ground::Land},
      {"Hawaii", 19.7L, -155.5L, Ground::Land},
      {"Fiji, Viti Levu", -17.8L, 178.0L, Ground::Land},
      {"Paris, east 362.35", 48.85L, 362.35L, Ground::Land},
      {"Paris, east -357.65", 48.85L, -357.65L, Ground::Land},
      {"the mid-Atlantic", 30.0L, -40.0L, Ground::Sea},
      {"the Gulf of Guinea", 3.0L, 0.0L, Ground::Sea},
      {"the Bight of Benin, 6.5 S 3.4 E", -6.5L, 3.4L, Ground::Sea},
      {"the Pacific at the equator", 0.0L, -150.0L, Ground::Sea},
      {"the Pacific at 180 degrees", 0.0L, 180.0L, Ground::Sea},
      {"the North Sea", 56.0L, 3.0L, Ground::Sea},
      {"the Mediterranean", 35.0L, 18.0L, Ground::Sea},
      {"the Baltic", 57.0L, 19.0L, Ground::Sea},
      {"the Indian Ocean", -20.0L, 80.0L, Ground::Sea},
      {"the Arctic Ocean", 85.0L, 0.0L, Ground::Sea},
      {"off Somalia, Leiden's numbers swapped", 4.49L, 52.16L, Ground::Sea},
      {"Antarctica", -75.0L, 0.0L, Ground::Unmapped},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GroundAt(c.Lat, c.Lon), c.Expected) << c.Place;
  }
}

// Coastal towns, which the simplified map may put at sea, are near a coast;
// inland towns and the open sea, more than 50 km from one, are not.
TEST(CoastLand, KnowsWhereTheMapCannotTell) {
  struct Case {
    const char* Place;
    long double Lat, Lon;
    bool Near;
  };
  const Case cases[] = {
      {"Lagos", 6.45L, 3.4L, true},
      {"Leiden", 52.16L, 4.49L, true},
      {"Sydney", -33.87L, 151.21L, true},
      {"Fiji, east -182", -17.8L, -182.0L, true},
      {"Paris", 48.85L, 2.35L, false},
      {"Ibadan", 7.38L, 3.93L, false},
      {"the Gulf of Guinea", 3.0L, 0.0L, false},
      {"the mid-Atlantic", 30.0L, -40.0L, false},
  };
  for (const Case& c : cases) EXPECT_EQ(NearCoast(c.Lat, c.Lon), c.Near) << c.Place;
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace server
