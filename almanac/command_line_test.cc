#include "almanac/command_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace almanac {

namespace TRANSIT_TEST_FILE {

TEST(CommandLine, SitesKeepTheirTextsForTransit) {
  Request request;
  toolkit::CommandError error;
  ASSERT_TRUE(ParseCommandLine({"--site", "52.374,9.763", "--site=-13.48,338.08,6.61",
                                "--planet=Venus", "--answers", "2012-06-06", "01:30:00"},
                               request, error));
  ASSERT_EQ(request.Sites.size(), 2u);
  EXPECT_EQ(request.Sites[0].DistanceText, "1.0");  // the default keeps its meaning in transit
  EXPECT_EQ(request.Sites[1].LatitudeText, "-13.48");
  EXPECT_EQ(request.Sites[1].LongitudeText, "338.08");
  EXPECT_EQ(request.Sites[1].DistanceText, "6.61");
  EXPECT_DOUBLE_EQ(request.Sites[1].Value.DistanceRe, 6.61);
  EXPECT_EQ(request.Body, Planet::Venus);
  EXPECT_TRUE(request.Answers);
  EXPECT_EQ(request.Seconds, 5400);
}

// transit reads its site distance in extended precision: a text just above
// 1.1 that rounds to 1.1 in a double is in space there, and here.
TEST(CommandLine, TheSideOfTheSiteLimitFollowsTheText) {
  Request request;
  toolkit::CommandError error;
  ASSERT_TRUE(ParseCommandLine(
      {"--site", "0,0,1.1", "--site", "0,0,1.1000000000000000001", "2016-05-09"}, request, error));
  EXPECT_LE(request.Sites[0].Value.DistanceRe, SiteOnEarthLimit);
  EXPECT_GT(request.Sites[1].Value.DistanceRe, SiteOnEarthLimit);
}

// The numbers of a site take the grammar of transit's answers, which reads
// the same texts: blanks before, a mantissa without digits as zero, an
// exponent; nothing after the number, and a value a double holds.
TEST(CommandLine, SiteNumbersAsTransitReadsThem) {
  struct Case {
    const char* Site;
    bool Accepted;
    double Latitude, Longitude, Distance;
  };
  const Case cases[] = {
      {"52.5,13.4", true, 52.5, 13.4, 1.0},
      {" 52.5,-0.5e1", true, 52.5, -5.0, 1.0},
      {"+5E1,.,2", true, 50.0, 0.0, 2.0},
      {"52,13,", false, 0, 0, 0},
      {"52,13x", false, 0, 0, 0},
      {"52,13 ", false, 0, 0, 0},
      {"52,0x1A", false, 0, 0, 0},
      {"52,1e4000", false, 0, 0, 0},  // an extended real, but no double
      {"52;13", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Request request;
    toolkit::CommandError error;
    const bool ok = ParseCommandLine({"--site", c.Site, "2016-05-09"}, request, error);
    EXPECT_EQ(ok, c.Accepted) << c.Site << ": " << error.Why;
    if (!ok || !c.Accepted) continue;
    EXPECT_EQ(request.Sites.at(0).Value.LatitudeDeg, c.Latitude) << c.Site;
    EXPECT_EQ(request.Sites.at(0).Value.LongitudeDeg, c.Longitude) << c.Site;
    EXPECT_EQ(request.Sites.at(0).Value.DistanceRe, c.Distance) << c.Site;
  }
}

// The help names the farthest site that the command line accepts.
TEST(CommandLine, TheHelpGivesTheFarthestSite) {
  EXPECT_NE(std::string(UsageText).find("DIST in Earth radii up to " +
                                        std::to_string(static_cast<long>(FarthestSiteRe))),
            std::string::npos);
}

// Each --height belongs to the --site just before it, once, on the Earth;
// a site's distance is at least 1 Earth radius (transit places a site on
// the Earth at its distance), read as transit reads it: 1 - 1e-19 is below
// 1 in extended precision, though its double is 1.
TEST(CommandLine, HeightsAndDistancesOfSites) {
  struct Case {
    std::vector<std::string> Arguments;
    const char* What;  // nullptr: accepted
    const char* Why;
    double Height1, Height2;
  };
  const char* const below =
      "distance below 1 Earth radius: a site on the Earth is at 1, its height given by --height";
  const Case cases[] = {
      {{"--site", "19.82,-155.47", "--height", "4205", "--site", "52,10"}, nullptr, "", 4205, 0},
      {{"--site", "19.82,-155.47", "--site", "52,10", "--height=55.5"}, nullptr, "", 0, 55.5},
      {{"--site", "0,0,1"}, nullptr, "", 0, 0},
      {{"--height", "55", "--site", "52,10"}, "--height 55", "no --site before it", 0, 0},
      {{"--site", "52,10", "--height", "55", "--height", "56"},
       "--height 56",
       "a second height for one site",
       0,
       0},
      {{"--site", "52,10,6.61", "--height", "55"},
       "--height 55",
       "the site before it is in space, not on the Earth",
       0,
       0},
      {{"--site", "52,10", "--height", "55m"}, "--height 55m", "not a number of metres", 0, 0},
      {{"--site", "52,10", "--height", "200000"},
       "--height 200000",
       "a height outside -1000 to 100000 metres",
       0,
       0},
      {{"--site", "52,10,0.5"}, "--site 52,10,0.5", below, 0, 0},
      {{"--site", "52,10,0.9999999999999999999"},
       "--site 52,10,0.9999999999999999999",
       below,
       0,
       0},
      {{"--site", "52,10,-1"}, "--site 52,10,-1", below, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.Arguments;
    arguments.push_back("2012-06-06");
    Request request;
    toolkit::CommandError error;
    const bool ok = ParseCommandLine(arguments, request, error);
    ASSERT_EQ(ok, c.What == nullptr) << c.Arguments.back() << ": " << error.Why;
    if (!ok) {
      EXPECT_EQ(error.What, c.What);
      EXPECT_EQ(error.Why, c.Why);
      continue;
    }
    EXPECT_EQ(request.Sites.at(0).Value.HeightMetres, c.Height1);
    if (request.Sites.size() > 1) {
      EXPECT_EQ(request.Sites[1].Value.HeightMetres, c.Height2);
    }
  }
}

TEST(CommandLine, SitesFromAFileTakeADateAndAPlanetOnly) {
  Request request;
  toolkit::CommandError error;
  ASSERT_TRUE(ParseCommandLine({"--planet", "venus", "--sites", "schools.csv", "2012-06-06"},
                               request, error));
  EXPECT_EQ(request.Kind, Mode::Sites);
  EXPECT_EQ(request.SitesFile, "schools.csv");
  struct Case {
    std::vector<std::string> Arguments;
    const char* What;
    const char* Why;
  };
  const Case cases[] = {
      {{"--sites", "a.csv", "--site", "52,10", "2012-06-06"},
       "--sites",
       "takes no option but --planet, --zone and --ephemeris"},
      {{"--sites", "a.csv", "--answers", "2012-06-06"},
       "--sites",
       "takes no option but --planet, --zone and --ephemeris"},
      {{"--sites", "a.csv", "2012-06-06", "01:30:00"}, "01:30:00", "unexpected argument"},
      {{"--sites", "a.csv", "--transits", "2000", "2010"},
       "--transits",
       "takes no other option but --ephemeris"},
      {{"--sites", "a.csv"}, "DATE", "missing"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseCommandLine(c.Arguments, request, error)) << c.What;
    EXPECT_EQ(error.What, c.What);
    EXPECT_EQ(error.Why, c.Why);
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace almanac
