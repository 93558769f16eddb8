#include "almanac/site_contacts_report.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace almanac {

namespace TRANSIT_TEST_FILE {

constexpr double June5 = 56083.0;  // MJD of 2012-06-05, 0 h UT
constexpr double June6 = 56084.0;
const CivilDate Day = {2012, 6, 6};

double At(double mjd, int h, int m, double s) { return mjd + (h * 3600 + m * 60 + s) / 86400.0; }

// A site that sees I and the greatest transit with the Sun up, IV just
// after sunset, and no contacts II and III (the planet grazes the limb
// there): the values chosen so that each rounding is plain by hand.
SiteContacts Grazing() {
  SiteContacts c;
  c.Crosses = true;
  c.Events[0] = {true, At(June5, 22, 10, 59.64), 85.43, 40.66, 146.84, true};
  c.Events[2] = {true, At(June6, 1, 27, 9.0), 49.1, 359.96, 0.04, true};
  c.Events[4] = {true, At(June6, 4, 45, 22.87), -0.04, 290.0, 221.1, false};
  return c;
}

// Its day: sunrise the afternoon before in UT (05:50 in Honolulu), sunset
// after IV; Honolulu keeps -10:00 all year.
SiteDay Evening(const std::string& zone = "") {
  SiteDay day;
  day.Sun.Day = {2012, 6, 5};
  day.Sun.Kind = SunDayKind::RisesAndSets;
  day.Sun.Rises = day.Sun.Sets = true;
  day.Sun.RiseUtMjd = At(June5, 15, 50, 2.34);
  day.Sun.SetUtMjd = At(June6, 5, 10, 0.06);
  day.Zone = zone;
  return day;
}

// Tenths of a second rounded to nearest, carried into the minute, the hour
// and the next day; the date written only for another day than the one
// asked for.
TEST(SiteContactsReport, ClockTimesToATenthOfASecond) {
  struct Case {
    double Mjd;
    const char* Text;
  };
  const Case cases[] = {
      {At(June6, 4, 45, 22.87), "04:45:22.9"},
      {At(June6, 4, 45, 22.82), "04:45:22.8"},
      {At(June6, 4, 59, 59.96), "05:00:00.0"},
      {At(June6, 0, 0, 0.02), "00:00:00.0"},
      {At(June5, 23, 59, 59.96), "00:00:00.0"},
      {At(June5, 23, 59, 59.94), "2012-06-05 23:59:59.9"},
      {At(June6, 23, 59, 59.97), "2012-06-07 00:00:00.0"},
  };
  for (const Case& c : cases) {
    bool finite = true;
    EXPECT_EQ(ContactClockText(c.Mjd, Day, finite), c.Text);
    EXPECT_TRUE(finite);
  }
  bool finite = true;
  EXPECT_EQ(ContactClockText(NAN, Day, finite), "");
  EXPECT_FALSE(finite);
}

TEST(SiteContactsReport, FieldsQuotedWhereAReaderWouldChangeThem) {
  struct Case {
    const char* Text;
    const char* Field;
  };
  const Case cases[] = {
      {"Honolulu", "Honolulu"},
      {"Mauna Kea, HI", "\"Mauna Kea, HI\""},
      {"the \"Lion\" school", "\"the \"\"Lion\"\" school\""},
      {" Rio", "\" Rio\""},
      {"Rio\t", "\"Rio\t\""},
      {"#1 school", "\"#1 school\""},
      {"school #1", "school #1"},
      {"Zürich", "Zürich"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvField(c.Text), c.Field) << c.Text;
}

// The rows written by hand from the values above: one for each event there
// is; 359.96 degrees is 0.0, an altitude of -0.04 degrees 0.0 and not
// visible; sunrise and sunset after them, at -0.8 degrees, without angles;
// a polar day or night one row of the site's day; with the zone's columns,
// the local time and the zone (empty for a site without one).
TEST(SiteContactsReport, CsvRowsOfEachEventThereIs) {
  bool finite = true;
  EXPECT_EQ(SiteCsvRows("Mauna Kea, HI", Grazing(), Evening(), false, finite),
            "\"Mauna Kea, HI\",I,2012-06-05,22:10:59.6,85.4,40.7,146.8,yes\n"
            "\"Mauna Kea, HI\",greatest,2012-06-06,01:27:09.0,49.1,0.0,0.0,yes\n"
            "\"Mauna Kea, HI\",IV,2012-06-06,04:45:22.9,0.0,290.0,221.1,no\n"
            "\"Mauna Kea, HI\",sunrise,2012-06-05,15:50:02.3,-0.8,,,\n"
            "\"Mauna Kea, HI\",sunset,2012-06-06,05:10:00.1,-0.8,,,\n");
  EXPECT_EQ(SiteCsvRows("Hilo", Grazing(), Evening("Pacific/Honolulu"), true, finite),
            "Hilo,I,2012-06-05,22:10:59.6,85.4,40.7,146.8,yes,2012-06-05,12:10:59.6,HST -10:00\n"
            "Hilo,greatest,2012-06-06,01:27:09.0,49.1,0.0,0.0,yes,2012-06-05,15:27:09.0,HST "
            "-10:00\n"
            "Hilo,IV,2012-06-06,04:45:22.9,0.0,290.0,221.1,no,2012-06-05,18:45:22.9,HST -10:00\n"
            "Hilo,sunrise,2012-06-05,15:50:02.3,-0.8,,,,2012-06-05,05:50:02.3,HST -10:00\n"
            "Hilo,sunset,2012-06-06,05:10:00.1,-0.8,,,,2012-06-05,19:10:00.1,HST -10:00\n");
  SiteDay polar;
  polar.Sun.Day = {2012, 6, 6};
  polar.Sun.Kind = SunDayKind::PolarDay;
  const std::string rows = SiteCsvRows("north", Grazing(), polar, true, finite);
  EXPECT_TRUE(
      rows.ends_with("north,IV,2012-06-06,04:45:22.9,0.0,290.0,221.1,no,,,\n"
                     "north,polar_day,2012-06-06,,,,,yes,,,\n"))
      << rows;
  polar.Sun.Kind = SunDayKind::PolarNight;
  EXPECT_TRUE(SiteCsvRows("south", Grazing(), polar, false, finite)
                  .ends_with("south,polar_night,2012-06-06,,,,,no\n"));
  EXPECT_TRUE(finite);
  EXPECT_EQ(SiteCsvRows("nobody", SiteContacts(), Evening(), false, finite), "");
  SiteContacts broken = Grazing();
  broken.Events[4].SunAltitudeDeg = NAN;
  SiteCsvRows("x", broken, Evening(), false, finite);
  EXPECT_FALSE(finite);
}

TEST(SiteContactsReport, TheTablesBlock) {
  const std::string legend =
      ", UT; the Sun's altitude, the position angle (PA,\n"
      "north through east) and the angle from the zenith, degrees; the Sun up:\n"
      "     event                 UT                        alt     PA zenith  up\n";
  const std::string none = " - (the planet never lies wholly inside the disc)\n";
  bool finite = true;
  const std::string events =
      "Contacts seen from site 1" + legend +
      "     I, exterior ingress   2012-06-05 22:10:59.6    85.4   40.7  146.8  yes\n"
      "     II, interior ingress " +
      none +
      "     greatest transit      01:27:09.0               49.1    0.0    0.0  yes\n"
      "     III, interior egress " +
      none + "     IV, exterior egress   04:45:22.9                0.0  290.0  221.1  no\n";
  const std::string sun =
      "     sunrise               2012-06-05 15:50:02.3    -0.8\n"
      "     sunset                05:10:00.1               -0.8\n";
  EXPECT_EQ(SiteContactRows(Grazing(), 1, true, true, Day, Evening(), finite), events + sun);
  EXPECT_EQ(SiteContactRows(Grazing(), 1, true, true, Day, Evening("Pacific/Honolulu"), finite),
            events + sun +
                "Local time, Pacific/Honolulu:\n"
                "     I, exterior ingress   2012-06-05 12:10:59.6 HST (-10:00)\n"
                "     greatest transit      2012-06-05 15:27:09.0 HST (-10:00)\n"
                "     IV, exterior egress   2012-06-05 18:45:22.9 HST (-10:00)\n"
                "     sunrise               2012-06-05 05:50:02.3 HST (-10:00)\n"
                "     sunset                2012-06-05 19:10:00.1 HST (-10:00)\n");
  SiteDay polar = Evening();
  polar.Sun.Kind = SunDayKind::PolarNight;
  EXPECT_EQ(SiteContactRows(Grazing(), 1, true, true, Day, polar, finite),
            events +
                "     polar night: the Sun stays below -0.833 degrees all day, no sunrise or "
                "sunset\n");
  // In space: no horizon.
  EXPECT_EQ(SiteContactRows(Grazing(), 2, false, true, Day, Evening(), finite),
            "Contacts seen from site 2" + legend +
                "     I, exterior ingress   2012-06-05 22:10:59.6       -   40.7      -  -\n"
                "     II, interior ingress " +
                none +
                "     greatest transit      01:27:09.0                  -    0.0      -  -\n"
                "     III, interior egress " +
                none +
                "     IV, exterior egress   04:45:22.9                  -  290.0      -  -\n");
  SiteContacts down = Grazing();
  for (SiteEvent& e : down.Events) e.Visible = false;
  const std::string text = SiteContactRows(down, 1, true, false, Day, SiteDay(), finite);
  EXPECT_NE(text.find("     The Sun stays down from I to IV: the site sees none of the transit.\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(SiteContactRows(SiteContacts(), 2, true, false, Day, SiteDay(), finite),
            "From site 2 the planet misses the Sun's disc: no contacts.\n");
  EXPECT_TRUE(finite);
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace almanac
