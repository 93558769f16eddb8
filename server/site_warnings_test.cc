/*
 * Checks TurnedSign and the warnings of SiteWarnings against the 2004 transit of Venus. A table of
 * cases covers sites beside others in Nigeria or the Netherlands and sites with no others, and
 * each case's warnings must match exactly and in order.
 */
#include "server/site_warnings.h"

#include <gtest/gtest.h>

#include "almanac/planet.h"
#include "campaign/common/transit_date.h"

namespace server {

namespace TRANSIT_TEST_FILE {

// Builds a site from its text numbers; only the name and the numbers matter to SiteWarnings.
StoredSite At(const std::string& name, const std::string& latitude, const std::string& longitude) {
  return {.Id = 0, .Observer = name, .Latitude = latitude, .Longitude = longitude, .Height = ""};
}

TEST(SiteWarnings, TurnedSignKeepsTheNumberAsWritten) {
  EXPECT_EQ(TurnedSign("3.4"), "-3.4");
  EXPECT_EQ(TurnedSign("-3.40"), "3.40");
  EXPECT_EQ(TurnedSign("+3.4"), "-3.4");
}

// The transit of 2004 (05:13 to 11:26 UT seen from the geocentre), with the
// distances to the other sites worked by the haversine on a sphere of
// 6378.137 km in Python's math, once: from (6.5, -3.4) to Abeokuta (7.15,
// 3.35) 749.6 km, from (6.5, 3.4) 72.6 km; from (4.49, 52.16) to Amsterdam
// (52.37, 4.9) 6861.1 km, from (52.16, 4.49) 36.4 km.
TEST(SiteWarnings, NamesTheMistakesARegistrationMayHold) {
  almanac::CivilDate day{};
  almanac::ResolvedRequest transit{};
  // Holds the reason ReadTransitOfDate gives when it fails, printed with the failed assertion.
  std::string error;
  ASSERT_TRUE(
      campaign::ReadTransitOfDate("2004-06-08", almanac::Planet::Venus, day, transit, error))
      << error;
  const almanac::ContactGeometry geometry = almanac::MakeContactGeometry(transit.Event);
  const std::vector<StoredSite> nigeria = {At("Ibadan", "7.38", "3.93"),
                                           At("Abeokuta", "7.15", "3.35")};
  struct Case {
    const char* What;
    StoredSite Site;
    std::vector<StoredSite> Others;
    std::vector<std::string> Expected;
  };
  // Expected warnings are full English sentences, so a change to the catalog's wording or to Km's
  // rounding shows here.
  const std::vector<Case> cases = {
      {"Lagos with its longitude's sign wrong",
       At("Lagos", "6.5", "-3.4"),
       nigeria,
       {"Read with the longitude's sign turned, (6.5, 3.4) lies on land 73 km from the nearest "
        "other site ('Abeokuta'), against 750 km as given: check the longitude's sign (east "
        "positive, west negative)."}},
      {"Lagos right", At("Lagos", "6.5", "3.4"), nigeria, {}},
      // On the coast, which the map, simplified to 0.3 degrees, puts at sea.
      {"Lagos on its lagoon", At("Lagos", "6.45", "3.4"), {}, {}},
      {"Lagos wrong among sites no nearer the other reading",
       At("Lagos", "6.5", "-3.4"),
       {At("Paris", "48.85", "2.35")},
       {}},
      {"a point at sea, alone",
       At("Boat", "3", "0"),
       {},
       {"The point (3, 0) lies at sea on the campaign's map: check the latitude and the "
        "longitude (north and east positive)."}},
      {"a point where the Sun is down at every contact",
       At("Hilo", "19.7", "-155.5"),
       {},
       {"The Sun is below the horizon at every contact at (19.7, -155.5): the transit is not "
        "seen there. Check the longitude's sign."}},
      {"Leiden with latitude and longitude swapped",
       At("Leiden", "4.49", "52.16"),
       {At("Amsterdam", "52.37", "4.9")},
       {"The point (4.49, 52.16) lies at sea on the campaign's map: check the latitude and the "
        "longitude (north and east positive).",
        "Read with latitude and longitude swapped, (52.16, 4.49) lies on land 36 km from the "
        "nearest other site ('Amsterdam'), against 6861 km as given: check that the latitude "
        "comes first."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SiteWarnings(geometry, day, c.Site, c.Others), c.Expected) << c.What;
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace server
