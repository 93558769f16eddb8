#include "almanac/transit_search.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "almanac/decimal_text.h"
#include "almanac/ephemeris.h"
#include "toolkit/clock_time.h"

namespace almanac {

namespace TRANSIT_TEST_FILE {

std::string GreatestDate(const TransitEvent& e) {
  CivilDate date;
  int seconds = 0;
  UtDateAndSeconds(e.Greatest, date, seconds);
  return DateText(date);
}

std::vector<std::string> Dates(const std::vector<TransitEvent>& events, Planet planet) {
  std::vector<std::string> dates;
  for (const TransitEvent& e : events) {
    if (e.Body == planet) dates.push_back(GreatestDate(e));
  }
  return dates;
}

// The published canon (Espenak, NASA: Seven Century Catalog of Mercury
// Transits, Six Millennium Catalog of Venus Transits): the dates of
// greatest transit, Gregorian, UT.
TEST(TransitSearch, EveryTransitOfTheCanonAndNoOther) {
  const std::vector<TransitEvent> events = FindTransits(1600, 2300);
  EXPECT_EQ(Dates(events, Planet::Venus),
            (std::vector<std::string>{"1631-12-07", "1639-12-04", "1761-06-06", "1769-06-03",
                                      "1874-12-09", "1882-12-06", "2004-06-08", "2012-06-06",
                                      "2117-12-11", "2125-12-08", "2247-06-11", "2255-06-09"}));
  std::vector<std::string> mercury;
  for (const std::string& d : Dates(events, Planet::Mercury)) {
    if (d >= "1800" && d < "2100") mercury.push_back(d);
  }
  EXPECT_EQ(mercury,
            (std::vector<std::string>{
                "1802-11-09", "1815-11-12", "1822-11-05", "1832-05-05", "1835-11-07", "1845-05-08",
                "1848-11-09", "1861-11-12", "1868-11-05", "1878-05-06", "1881-11-08", "1891-05-10",
                "1894-11-10", "1907-11-14", "1914-11-07", "1924-05-08", "1927-11-10", "1937-05-11",
                "1940-11-11", "1953-11-14", "1957-05-06", "1960-11-07", "1970-05-09", "1973-11-10",
                "1986-11-13", "1993-11-06", "1999-11-15", "2003-05-07", "2006-11-08", "2016-05-09",
                "2019-11-11", "2032-11-13", "2039-11-07", "2049-05-07", "2052-11-09", "2062-05-10",
                "2065-11-11", "2078-11-14", "2085-11-07", "2095-05-08", "2098-11-10"}));
  for (std::size_t i = 1; i < events.size(); ++i) {
    EXPECT_LT(events[i - 1].Greatest, events[i].Greatest);
  }
}

// Venus transits by year over the whole range, worked by hand from the
// gaps between them, as the published canon has them: from 1518
// to 2846 pairs 8 years apart, the pairs 105.5 and 121.5 years apart in
// turn; before 1518 gaps of 8, 113.5 and 121.5 years, so 1153 and 1396 stand
// alone; after 2846 gaps of 129.5, 8 and 105.5, so 2846 stands alone.
TEST(TransitSearch, EveryTransitOfVenusFrom1000To3000) {
  std::vector<int> years;
  for (const TransitEvent& e : FindTransits(FirstSearchYear, LastSearchYear)) {
    if (e.Body == Planet::Venus) years.push_back(std::stoi(GreatestDate(e).substr(0, 4)));
  }
  EXPECT_EQ(years,
            (std::vector<int>{1032, 1040, 1153, 1275, 1283, 1396, 1518, 1526, 1631, 1639, 1761,
                              1769, 1874, 1882, 2004, 2012, 2117, 2125, 2247, 2255, 2360, 2368,
                              2490, 2498, 2603, 2611, 2733, 2741, 2846, 2976, 2984}));
}

struct ContactCase {
  int Year;
  Planet Body;
  const char* Times[5];  // I, II, greatest, III, IV; hh:mm:ss UT
  double LeastSeparationArcsec;
};

// Published geocentric contacts (Espenak, NASA).
const ContactCase Contacts[] = {
    {2012, Planet::Venus, {"22:09:38", "22:27:34", "01:29:36", "04:31:38", "04:49:35"}, 554.4},
    {2016, Planet::Mercury, {"11:12:19", "11:15:31", "14:57:26", "18:39:14", "18:42:26"}, 318.5},
    {2019, Planet::Mercury, {"12:35:27", "12:37:08", "15:19:48", "18:02:33", "18:04:14"}, 75.9},
};

// From DE405 the contacts of Mercury come within 2 s of the canon's (its
// TT - UT differs from ours by up to a second, and it rounds to the
// second), the least separations to its 0.1".  Those of Venus in 2012 are
// 3 to 5 s off in opposite senses at I and II (and at IV and III): the
// canon's Venus is larger than 6,051.8 km, which moves the exterior
// contacts out and the interior ones in alike; the greatest transit agrees
// to the second.  6 s is allowed, and 0.15" in the separation.
constexpr int ContactToleranceSeconds = 6;
constexpr double SeparationToleranceArcsec = 0.15;

int SecondsOfDay(double mjd) {
  CivilDate date;
  int seconds = 0;
  UtDateAndSeconds(mjd, date, seconds);
  return seconds;
}

int ClockDifference(int a, int b) {
  int d = (a - b) % 86400;
  if (d > 43200) d -= 86400;
  if (d < -43200) d += 86400;
  return d;
}

TEST(TransitSearch, ContactsOfThePublishedCanon) {
  for (const ContactCase& c : Contacts) {
    const std::vector<TransitEvent> events = FindTransits(c.Year, c.Year);
    ASSERT_EQ(events.size(), 1u) << c.Year;
    const TransitEvent& e = events[0];
    EXPECT_EQ(e.Body, c.Body);
    ASSERT_TRUE(e.HasInternal);
    const double times[5] = {e.ContactI, e.ContactII, e.Greatest, e.ContactIII, e.ContactIV};
    for (int i = 0; i < 5; ++i) {
      const std::optional<int> read = toolkit::ReadTimeOfDay(c.Times[i]);
      ASSERT_TRUE(read);
      const int published = *read;
      EXPECT_LE(std::abs(ClockDifference(SecondsOfDay(times[i]), published)),
                ContactToleranceSeconds)
          << c.Year << " contact " << i;
    }
    EXPECT_NEAR(e.LeastSeparationArcsec, c.LeastSeparationArcsec, SeparationToleranceArcsec);
  }
}

TEST(TransitSearch, UtDateAndSecondsRoundsToTheNextDay) {
  CivilDate date;
  int seconds = -1;
  UtDateAndSeconds(57517.0 - 0.4 / 86400.0, date, seconds);  // 2016-05-09 minus 0.4 s
  EXPECT_EQ(DateText(date), "2016-05-09");
  EXPECT_EQ(seconds, 0);
  UtDateAndSeconds(57517.0 + 86399.6 / 86400.0, date, seconds);
  EXPECT_EQ(DateText(date), "2016-05-10");
  EXPECT_EQ(seconds, 0);
}

// Built by hand: contact I on 2016-05-08 at 23:45:36.4 (MJD 57516.99 plus
// 0.4 s), contact IV on 2016-05-09 at 01:12:00 (MJD 57517.05).  Contact I
// counts from the second it is written as, 23:45:36.
TEST(TransitSearch, InTransitFromContactIToContactIV) {
  const TransitEvent e = {
      Planet::Mercury, 57516.99 + 0.4 / 86400.0, 0.0, 57517.0 + 0.5 / 24.0, 0.0, 57517.05, false,
      955.84};
  struct Case {
    CivilDate Date;
    const char* Time;
    bool InTransit;
  };
  const Case cases[] = {
      {{2016, 5, 8}, "23:45:35", false}, {{2016, 5, 8}, "23:45:36", true},
      {{2016, 5, 9}, "00:00:00", true},  {{2016, 5, 9}, "01:12:00", true},
      {{2016, 5, 9}, "01:12:01", false}, {{2016, 5, 8}, "01:00:00", false},  // a day early
      {{2016, 5, 9}, "23:50:00", false},  // that clock time, the day after
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InTransitAt(e, c.Date, *toolkit::ReadTimeOfDay(c.Time)), c.InTransit)
        << DateText(c.Date) << " " << c.Time;
  }
}

// The geocentric contacts I, II, greatest, III and IV from astropy 5.2.1 on
// JPL's DE405 (Debian's casacore-data-jpl-de405 read by python3-casacore in
// place of astropy's ephemeris: `almanac/data/de405-reference.py
// geocentric`, run once), as modified Julian dates of TT: compared at the
// same TT, so that TT - UT drops out, within 0.1 s.
struct TtContactCase {
  const char* Date;
  Planet Body;
  double Tt[5];
};
const TtContactCase De405Contacts[] = {
    {"2004-06-08",
     Planet::Venus,
     {53164.21850336, 53164.23189115, 53164.34778798, 53164.46368318, 53164.47707153}},
    {"2012-06-06",
     Planet::Venus,
     {56083.92416539, 56083.93652761, 56084.06299608, 56084.18946219, 56084.20182464}},
    {"2016-05-09",
     Planet::Mercury,
     {57517.46765977, 57517.46988110, 57517.62399600, 57517.77801571, 57517.78023764}},
    {"2019-11-11",
     Planet::Mercury,
     {58798.52541999, 58798.52659347, 58798.63955173, 58798.75257056, 58798.75374422}},
    {"2032-11-13",
     Planet::Mercury,
     {63549.27937309, 63549.28081563, 63549.37178726, 63549.46279741, 63549.46424012}},
    {"2039-11-07",
     Planet::Mercury,
     {66099.30506610, 66099.30730287, 66099.36671271, 66099.42614660, 66099.42838357}},
    {"2049-05-07",
     Planet::Mercury,
     {69568.46192050, 69568.46438005, 69568.60119801, 69568.73793130, 69568.74039145}},
    {"2052-11-09",
     Planet::Mercury,
     {70849.99673217, 70849.99797608, 70850.10522224, 70850.21252725, 70850.21377135}},
};
constexpr double De405ToleranceSeconds = 0.1;

TEST(TransitSearch, GeocentricContactsAgreeWithAstropyOnDe405) {
  for (const TtContactCase& c : De405Contacts) {
    CivilDate date{};
    ASSERT_TRUE(ParseDate(c.Date, date));
    TransitEvent e{};
    ASSERT_TRUE(TransitOnDate(c.Body, date, e)) << c.Date;
    const double times[5] = {e.ContactI, e.ContactII, e.Greatest, e.ContactIII, e.ContactIV};
    for (int i = 0; i < 5; ++i) {
      const double tt = InstantOfUtMjd(times[i]).TtB;
      EXPECT_NEAR((tt - c.Tt[i]) * SecondsPerDay, 0.0, De405ToleranceSeconds)
          << c.Date << " contact " << i;
    }
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace almanac
