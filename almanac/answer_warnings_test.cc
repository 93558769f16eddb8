#include "almanac/answer_warnings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace almanac {

namespace TRANSIT_TEST_FILE {

// The transit of Mercury of 2003-05-07 (contacts I to IV from 05:13 to
// 10:32 UT).  At 07:52:22 UT the sidereal time at 0 h is 14:57:42, so
// theta = 14.9617 h + 7.8728 h x 1.0027379 + longitude / 15, less 24 h:
// Stockholm (59.33 N, 18.07 E) 0.0607 h = 0.0159 rad, times 1.0355 rad of
// latitude 0.0165; Cape Town (33.92 S, 18.42 E) 0.0840 h = 0.0220 rad,
// times 0.5920 rad 0.0130; Tokyo (35.68 N, 139.69 E) 8.17 h = 2.14 rad,
// times 0.6227 rad 1.33.  The rule takes a site 2 to the geocentre at 1
// degree, 0.01745: Stockholm and Cape Town in either order, Tokyo never.
// At Honolulu (21.307 N, 157.858 W) the Sun, at right ascension 43.89 and
// declination 16.73 degrees, stands at hour angle 342.84 - 157.86 - 43.89 =
// 141.09 degrees: sin h = sin 21.307 sin 16.73 + cos 21.307 cos 16.73 cos
// 141.09 = -0.590, h = -36.1 degrees.  At 04:00 UT the planet has not yet
// reached the disc; the Sun is up at Stockholm (06:00 local time) and at
// Tokyo (13:00).
TEST(AnswerWarnings, SitesThatCannotObserveAndTheGeocentreRule) {
  const std::string stockholm = "site 1 (59.33,18.07)", capeTown = "site 2 (-33.92,18.42)";
  struct Case {
    std::vector<std::string> Arguments;
    std::vector<std::string> Warnings;
  };
  const Case cases[] = {
      {{"--site", "59.33,18.07", "--site", "-33.92,18.42", "2003-05-07", "07:52:22"},
       {capeTown +
        ": transit takes it to the geocentre at 07:52:22 (|latitude x theta| <= 1 "
        "deg); given the other way round, transit takes " +
        stockholm + " there too"}},
      {{"--site", "-33.92,18.42", "--site", "59.33,18.07", "2003-05-07", "07:52:22"},
       {"site 2 (59.33,18.07): transit takes it to the geocentre at 07:52:22 (|latitude x "
        "theta| <= 1 deg); given the other way round, transit takes site 1 (-33.92,18.42) there "
        "too"}},
      {{"--site", "35.68,139.69", "--site", "-33.92,18.42", "2003-05-07", "07:52:22"},
       {capeTown + ": transit takes it to the geocentre at 07:52:22 (|latitude x theta| <= 1 "
                   "deg); giving the sites the other way round avoids it"}},
      {{"--site", "-33.92,18.42", "--site", "35.68,139.69", "2003-05-07", "07:52:22"}, {}},
      {{"--site", "21.307,-157.858", "--site", "35.68,139.69", "2003-05-07", "07:52:22"},
       {"site 1 (21.307,-157.858): the Sun is down there at 07:52:22 (altitude -36.1 deg): the "
        "site cannot observe"}},
      {{"--site", "59.33,18.07", "--site", "35.68,139.69", "2003-05-07", "04:00:00"},
       {"site 1 (59.33,18.07): the planet's centre is off the Sun's disc at 04:00:00",
        "site 2 (35.68,139.69): the planet's centre is off the Sun's disc at 04:00:00"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.Arguments;
    arguments.insert(arguments.begin(), "--answers");
    Request request;
    toolkit::CommandError error;
    ASSERT_TRUE(ParseCommandLine(arguments, request, error)) << error.Why;
    ResolvedRequest resolved;
    ASSERT_TRUE(ResolveRequest(request.Body, request.Date, request.Seconds, resolved));
    EXPECT_EQ(AnswerWarnings(request, resolved), c.Warnings) << c.Arguments[1];
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace almanac
