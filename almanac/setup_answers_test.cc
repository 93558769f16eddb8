#include "almanac/setup_answers.h"

#include <gtest/gtest.h>

namespace {

struct DateCase {
  const char* Text;
  bool Valid;
};

const DateCase DateCases[] = {
    {"2016-05-09", true},   {"2000-02-29", true},  // a leap year of the Gregorian centuries
    {"1900-02-29", false},                         // a Julian leap day, not a Gregorian one
    {"2015-02-29", false},  {"2016-02-30", false},  {"2016-04-31", false}, {"2016-13-01", false},
    {"2016-00-10", false},  {"2016-05-00", false},  {"2016-5-09", false},  {"2016/05/09", false},
    {" 2016-05-09", false}, {"2016-05-09 ", false}, {"+016-05-09", false}, {"", false},
};

TEST(SetupAnswers, ParseDate) {
  for (const DateCase& c : DateCases) {
    CivilDate date = {0, 0, 0};
    EXPECT_EQ(ParseDate(c.Text, date), c.Valid) << c.Text;
  }
  CivilDate date = {0, 0, 0};
  ASSERT_TRUE(ParseDate("1761-06-06", date));
  EXPECT_EQ(date.Year, 1761);
  EXPECT_EQ(date.Month, 6);
  EXPECT_EQ(date.Day, 6);
}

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

TEST(SetupAnswers, TransitingPlanet) {
  for (const TransitDayCase& c : TransitDays) {
    Planet planet = c.Body == Planet::Venus ? Planet::Mercury : Planet::Venus;
    EXPECT_EQ(TransitingPlanet(c.Date, planet), c.InTransit) << c.Date.Year << "-" << c.Date.Day;
    if (c.InTransit) {
      EXPECT_EQ(planet, c.Body) << c.Date.Year;
    }
  }
}

}  // namespace
