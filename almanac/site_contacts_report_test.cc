#include "almanac/site_contacts_report.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace {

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
// visible.
TEST(SiteContactsReport, CsvRowsOfEachEventThereIs) {
  bool finite = true;
  EXPECT_EQ(SiteCsvRows("Mauna Kea, HI", Grazing(), finite),
            "\"Mauna Kea, HI\",I,2012-06-05,22:10:59.6,85.4,40.7,146.8,yes\n"
            "\"Mauna Kea, HI\",greatest,2012-06-06,01:27:09.0,49.1,0.0,0.0,yes\n"
            "\"Mauna Kea, HI\",IV,2012-06-06,04:45:22.9,0.0,290.0,221.1,no\n");
  EXPECT_TRUE(finite);
  EXPECT_EQ(SiteCsvRows("nobody", SiteContacts(), finite), "");
  SiteContacts broken = Grazing();
  broken.Events[4].SunAltitudeDeg = NAN;
  SiteCsvRows("x", broken, finite);
  EXPECT_FALSE(finite);
}

TEST(SiteContactsReport, TheTablesBlock) {
  const std::string legend =
      ", UT; the Sun's altitude, the position angle (PA,\n"
      "north through east) and the angle from the zenith, degrees; the Sun up:\n"
      "     event                 UT                        alt     PA zenith  up\n";
  const std::string none = " - (the planet never lies wholly inside the disc)\n";
  bool finite = true;
  EXPECT_EQ(SiteContactRows(Grazing(), 1, true, true, Day, finite),
            "Contacts seen from site 1" + legend +
                "     I, exterior ingress   2012-06-05 22:10:59.6    85.4   40.7  146.8  yes\n"
                "     II, interior ingress " +
                none +
                "     greatest transit      01:27:09.0               49.1    0.0    0.0  yes\n"
                "     III, interior egress " +
                none +
                "     IV, exterior egress   04:45:22.9                0.0  290.0  221.1  no\n");
  // In space: no horizon.
  EXPECT_EQ(SiteContactRows(Grazing(), 2, false, true, Day, finite),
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
  const std::string text = SiteContactRows(down, 1, true, false, Day, finite);
  EXPECT_TRUE(
      text.ends_with("     The Sun stays down from I to IV: the site sees none of the transit.\n"))
      << text;
  EXPECT_EQ(SiteContactRows(SiteContacts(), 2, true, false, Day, finite),
            "From site 2 the planet misses the Sun's disc: no contacts.\n");
  EXPECT_TRUE(finite);
}

}  // namespace
