#include "almanac/request_resolution.h"

#include <string>

#include <gtest/gtest.h>

namespace almanac {

namespace TRANSIT_TEST_FILE {

struct TransitDayCase {
  CivilDate Date;
  bool InTransit;
  Planet Body;
};

// From the published canon's contacts (Espenak, NASA).
const TransitDayCase TransitDays[] = {
    {{2016, 5, 9}, true, Planet::Mercury},
    {{2012, 6, 5}, true, Planet::Venus},  // contacts I and II before midnight
    {{2012, 6, 6}, true, Planet::Venus},  // the greatest transit and the egress
    {{2012, 6, 7}, false, Planet::Venus},
    {{2006, 11, 9}, true, Planet::Mercury},  // III and IV just after midnight
    {{2019, 11, 12}, false, Planet::Mercury},
    {{2024, 3, 20}, false, Planet::Mercury},
};

TEST(RequestResolution, ThePlanetInTransitThatDay) {
  for (const TransitDayCase& c : TransitDays) {
    SCOPED_TRACE(DateText(c.Date));
    ResolvedRequest resolved;
    ASSERT_EQ(ResolveRequest(std::nullopt, c.Date, std::nullopt, resolved), c.InTransit);
    if (!c.InTransit) continue;
    EXPECT_EQ(resolved.Body, c.Body);
    EXPECT_TRUE(resolved.InTransit);
    EXPECT_EQ(resolved.Event.Body, c.Body);
  }
}

// The instant: the time given; else the greatest transit when it falls on
// the date (6 June 2012 01:29:36 UT in the canon, 01:30:26 here with the
// almanac's Delta T), else 0 h.
TEST(RequestResolution, TheInstantOfTheRequest) {
  ResolvedRequest r;
  ASSERT_TRUE(ResolveRequest(Planet::Venus, {2012, 6, 6}, std::nullopt, r));
  EXPECT_EQ(r.Reason, InstantReason::Greatest);
  EXPECT_NEAR(r.Seconds, 1 * 3600 + 29 * 60 + 36, 60);
  ASSERT_TRUE(ResolveRequest(Planet::Venus, {2012, 6, 5}, std::nullopt, r));
  EXPECT_TRUE(r.InTransit);  // ingress on the 5th, greatest on the 6th
  EXPECT_EQ(r.Reason, InstantReason::Midnight);
  EXPECT_EQ(r.Seconds, 0);
  ASSERT_TRUE(ResolveRequest(Planet::Venus, {2012, 6, 6}, 5400, r));
  EXPECT_EQ(r.Reason, InstantReason::Given);
  EXPECT_EQ(r.Seconds, 5400);
  // A planet named is taken, in transit or not.
  ASSERT_TRUE(ResolveRequest(Planet::Mercury, {2012, 6, 6}, std::nullopt, r));
  EXPECT_EQ(r.Body, Planet::Mercury);
  EXPECT_FALSE(r.InTransit);
  EXPECT_EQ(r.Reason, InstantReason::Midnight);
}

TEST(RequestResolution, DatesOfTheEphemerisRange) {
  struct Case {
    const char* Text;
    const char* Why;  // empty: accepted
  };
  const Case cases[] = {
      {"1000-01-01", ""},
      {"3000-12-31", ""},
      {"0999-12-31", "year outside 1000 to 3000"},
      {"3001-01-01", "year outside 1000 to 3000"},
      {"2016-02-30", "no such day in the calendar"},
      {"2016-5-9", "not a date of the form YYYY-MM-DD"},
      {"2016-05-09T", "not a date of the form YYYY-MM-DD"},
      {"+016-05-09", "not a date of the form YYYY-MM-DD"},
  };
  for (const Case& c : cases) {
    CivilDate date{};
    std::string why;
    EXPECT_EQ(ReadTransitDate(c.Text, date, why), *c.Why == '\0') << c.Text;
    EXPECT_EQ(why, c.Why) << c.Text;
  }
}

TEST(RequestResolution, YearsOfTheEphemerisRange) {
  struct Case {
    const char* Text;
    int Year;  // 0: refused, with Why
    const char* Why;
  };
  const Case cases[] = {
      {"1000", 1000, ""},
      {"3000", 3000, ""},
      {"0999", 0, "year outside 1000 to 3000"},
      {"999", 0, "year outside 1000 to 3000"},
      {"3001", 0, "year outside 1000 to 3000"},
      {"10000", 0, "not a year"},
      {"20x0", 0, "not a year"},
      {"+2000", 0, "not a year"},
      {"", 0, "not a year"},
  };
  for (const Case& c : cases) {
    int year = 0;
    std::string why;
    EXPECT_EQ(ReadTransitYear(c.Text, year, why), c.Year != 0) << c.Text;
    EXPECT_EQ(year, c.Year) << c.Text;
    EXPECT_EQ(why, c.Why) << c.Text;
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace almanac
