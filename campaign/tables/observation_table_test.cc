/*
 * Tests the reading of a table of observations from its text: each test passes CSV text through
 * toolkit::ParseCsv and BuildObservationTable, then checks the rows, observers, groups of
 * instants, warnings and set-aside rows that come out. Later tests call SetAsideRows, NeedPair and
 * PairCount on a table already built, and ReadObservationField on one field alone, to show that it
 * reads a field as the whole table does. No state is shared between tests; each builds its own
 * table and error string.
 */
#include "campaign/tables/observation_table.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

constexpr const char* Header = "observer,latitude,longitude,time,x,y\n";

// A fault of the CSV parser returns false with the parser's message, before BuildObservationTable
// runs, so error comes from one or the other.
bool Build(const std::string& text, ObservationTable& table, std::string& error) {
  toolkit::CsvTable csv;
  if (!toolkit::ParseCsv(text, csv, error)) return false;
  return BuildObservationTable(csv, table, error);
}

// The header uses ';' and mixed case ('Y', 'Height'), so decimal commas are read as points.
// Traced: Paris 05, Cape 04, Cape 05, Paris 04 give groups 04:00:00 = rows {1, 3} and 05:00:00 =
// rows {0, 2}; the quoted "Cape" is the same name as Cape.
TEST(ObservationTableTest, ReadsColumnsInAnyOrderAndGroupsByTime) {
  const std::string text =
      "Y;x;time;observer;longitude;latitude;distance;Height\n"
      "0,1;-0,3;05:00:00;Paris;2,35;48,85;;\n"
      "0,2;-0,4;04:00:00;Cape;18,47;-33,93;1,0000001;12,5\n"
      "0,3;-0,5;05:00:00;\"Cape\";18,47;-33,93;6,6;\n"
      "0,4;-0,6;04:00:00;Paris;2,35;48,85;1;35\n";
  ObservationTable table;
  std::string error;
  ASSERT_TRUE(Build(text, table, error)) << error;
  EXPECT_EQ(table.Observers, (std::vector<std::string>{"Paris", "Cape"}));
  ASSERT_EQ(table.Rows.size(), 4u);
  const Observation& first = table.Rows[0];
  EXPECT_EQ(first.Line, 2u);
  EXPECT_EQ(first.Observer, 0u);
  EXPECT_EQ(first.Latitude, 48.85L);
  EXPECT_EQ(first.Longitude, 2.35L);
  EXPECT_EQ(first.Distance, DefaultSiteDistance);  // empty: the default
  EXPECT_EQ(first.Height, 0.0L);                   // empty: the default
  // "12,5" with a decimal comma gives 12.5 metres.
  EXPECT_EQ(table.Rows[1].Height, 12.5L);
  EXPECT_EQ(first.Uncertainty, 0.0L);
  EXPECT_FALSE(table.HasDates);
  EXPECT_FALSE(table.HasUncertainties);
  EXPECT_TRUE(table.Warnings.empty());
  EXPECT_EQ(first.X, -0.3L);
  EXPECT_EQ(first.Y, 0.1L);
  EXPECT_EQ(first.SecondsOfDay, 5 * 3600);
  EXPECT_EQ(first.Hours, 5.0L);
  // A distance of 6.6 Earth radii, a site in space, is accepted.
  EXPECT_EQ(table.Rows[2].Distance, 6.6L);
  ASSERT_EQ(table.Groups.size(), 2u);
  EXPECT_EQ(table.Groups[0].Time, "04:00:00");
  EXPECT_EQ(table.Groups[0].Rows, (std::vector<std::size_t>{1, 3}));  // file order
  EXPECT_EQ(table.Groups[1].Rows, (std::vector<std::size_t>{0, 2}));
  // Two groups of two rows each give one pair apiece, 2 in all.
  EXPECT_EQ(PairCount(table), 2u);
  EXPECT_TRUE(NeedPair(table, error));
}

// A transit that crosses 0 h UT, as that of 2012 did: the rows of the
// evening before come first, and one time of two dates is two instants.
TEST(ObservationTableTest, DatesOrderTheInstants) {
  const std::string text =
      "observer,latitude,longitude,time,x,y,date,uncertainty,Notes,e-mail\n"
      "a,0,0,01:00:00,0.1,0.2,2012-06-06,0.001,clouds,a@example.org\n"
      "b,0,0,23:00:00,0.1,0.2,2012-06-05,0.002,,\n"
      "c,0,0,01:00:00,0.1,0.2,2012-06-05,0.5e-3,,\n"
      "d,0,0,01:00:00,0.1,0.2,2012-06-06,0.1,,\n";  // the most a place may claim
  ObservationTable table;
  std::string error;
  ASSERT_TRUE(Build(text, table, error)) << error;
  EXPECT_TRUE(table.HasDates);
  EXPECT_TRUE(table.HasUncertainties);
  EXPECT_EQ(table.Warnings, (std::vector<std::string>{"1: unknown column 'Notes' ignored",
                                                      "1: unknown column 'e-mail' ignored"}));
  ASSERT_EQ(table.Groups.size(), 3u);
  EXPECT_EQ(table.Groups[0].Rows, (std::vector<std::size_t>{2}));  // 2012-06-05 01:00
  EXPECT_EQ(table.Groups[1].Rows, (std::vector<std::size_t>{1}));  // 2012-06-05 23:00
  EXPECT_EQ(table.Groups[2].Rows, (std::vector<std::size_t>{0, 3}));
  EXPECT_EQ(table.Groups[1].Date.Day, 5);
  EXPECT_EQ(table.Groups[1].Time, "23:00:00");
  EXPECT_EQ(table.Groups[2].Date.Day, 6);
  // Exponent notation is read: "0.5e-3" gives 0.0005.
  EXPECT_EQ(table.Rows[2].Uncertainty, 0.0005L);
  // Only the group {a, d} holds two rows, so there is one pair.
  EXPECT_EQ(PairCount(table), 1u);
}

// Times one second apart are two instants; the table still builds, and only NeedPair refuses it.
TEST(ObservationTableTest, APairIsNeededOnlyWhenAsked) {
  ObservationTable table;
  std::string error;
  ASSERT_TRUE(Build(std::string(Header) + "a,0,0,05:00:00,0,0\nb,0,0,05:00:01,0,0\n", table, error))
      << error;
  EXPECT_EQ(table.Groups.size(), 2u);
  EXPECT_FALSE(NeedPair(table, error));
  EXPECT_EQ(error, "no two observations share a time: there is no pair");
}

// Hours is formed as hh + (mm + ss / 60) / 60 in long double; the exact comparison depends on that
// order of operations.
TEST(ObservationTableTest, HoursAsTransitReadsTheTime) {
  ObservationTable table;
  std::string error;
  ASSERT_TRUE(
      Build("observer,latitude,longitude,time,x,y\n"
            "a,0,0,23:59:59,0,0\nb,0,0,23:59:59,0,0\n",
            table, error))
      << error;
  EXPECT_EQ(table.Rows[0].Hours, 23.0L + (59.0L + 59.0L / 60.0L) / 60.0L);
  // 23 * 3600 + 59 * 60 + 59 = 86399, the last second a time may give.
  EXPECT_EQ(table.Groups[0].SecondsOfDay, 86399);
}

TEST(ObservationTableTest, RejectsWhatIsWrong) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "no header and no observations"},
      {Header, "no observations"},
      {"observer,latitude,time,x,y\n", "1: column 'longitude' is missing"},
      {"observer,latitude,longitude,time,x,y,X\n", "1: column 'x' appears twice"},
      // An unknown column is passed over, but beside a missing one it is
      // most often that one misspelt.
      {"observer,lat,longitude,time,x,y,notes\n",
       "1: column 'latitude' is missing; 'lat' is not a column of this table"},
      {std::string(Header) + "a,0,0,05:00:00,0\n", "2: 5 fields where the header names 6"},
      // Where one more field could be a number split by a decimal comma, it is asked.
      {std::string(Header) + "a,0,0,05:00:00,0,0,0\n",
       "2: 7 fields where the header names 6: is \"0,0\" a number with a decimal comma? write 0.0 "
       "with a decimal point, or separate the fields by ';'"},
      {"observer;latitude;longitude;time;x;y\na;0;0;05:00:00;0,3x;0\n",
       "2: column 'x': \"0,3x\" is not a number"},
      // A decimal comma is a separator's business: only with ';'.  In a
      // file separated by ',' it splits a number in two, or, quoted, is
      // not a number; either is named.
      {std::string(Header) + "a,0,0,05:00:00,\"0,3\",0\n",
       "2: column 'x': \"0,3\" is not a number: write 0.3 with a decimal point, or separate the "
       "fields by ';'"},
      {std::string(Header) + "a,48,85,2,35,05:00:00,-0.3,0.1\n",
       "2: 8 fields where the header names 6: is \"48,85\" a number with a decimal comma? write "
       "48.85 with a decimal point, or separate the fields by ';'"},
      {"observer,latitude,longitude,height,time,x,y\na,-33,9,18.4,,05:00:00,-0.3,0.1\n",
       "2: 8 fields where the header names 7: is \"-33,9\" a number with a decimal comma? write "
       "-33.9 with a decimal point, or separate the fields by ';'"},
      // Too few fields, or words: no decimal comma to blame.
      {std::string(Header) + "a,48,85,05:00:00,-0.3\n", "2: 5 fields where the header names 6"},
      {std::string(Header) + "Smith,J.,0,0,05:00:00,0,0\n", "2: 7 fields where the header names 6"},
      {"observer,latitude,longitude,time,x,y,height\na,0,0,05:00:00,0,0,1 km\n",
       "2: column 'height': \"1 km\" is not a number"},
      {"observer,latitude,longitude,time,x,y,uncertainty\na,0,0,05:00:00,0,0,0\n",
       "2: column 'uncertainty': \"0\" is not an uncertainty from 1e-6 to 0.1 solar radii"},
      // A sigma so small that its weight would be the whole fit's.
      {"observer,latitude,longitude,time,x,y,uncertainty\na,0,0,05:00:00,0,0,1e-300\n",
       "2: column 'uncertainty': \"1e-300\" is not an uncertainty from 1e-6 to 0.1 solar radii"},
      {"observer,latitude,longitude,time,x,y,uncertainty\na,0,0,05:00:00,0,0,\n",
       "2: column 'uncertainty': \"\" is not a number"},
      {"observer,latitude,longitude,time,x,y,uncertainty\na,0,0,05:00:00,0,0,-0.001\n",
       "2: column 'uncertainty': \"-0.001\" is not an uncertainty from 1e-6 to 0.1 solar radii"},
      {"observer,latitude,longitude,time,x,y,uncertainty\na,0,0,05:00:00,0,0,0.11\n",
       "2: column 'uncertainty': \"0.11\" is not an uncertainty from 1e-6 to 0.1 solar radii"},
      {"observer,latitude,longitude,time,x,y,date\na,0,0,05:00:00,0,0,\n",
       "2: column 'date': \"\": not a date of the form YYYY-MM-DD"},
      {"observer,latitude,longitude,time,x,y,date\na,0,0,05:00:00,0,0,2012-02-30\n",
       "2: column 'date': \"2012-02-30\": no such day in the calendar"},
      {"observer,latitude,longitude,time,x,y,date\na,0,0,05:00:00,0,0,0999-06-06\n",
       "2: column 'date': \"0999-06-06\": year outside 1000 to 3000"},
      {std::string(Header) + "a,,0,05:00:00,0,0\n", "2: column 'latitude': \"\" is not a number"},
      // A site's ranges, those of every table (table_fields.h).
      {std::string(Header) + "a,1000,0,05:00:00,0,0\n",
       "2: column 'latitude': \"1000\" is not a latitude from -90 to 90 degrees"},
      {std::string(Header) + "a,-153.0,-27.5,05:00:00,0,0\n",
       "2: column 'latitude': \"-153.0\" is not a latitude from -90 to 90 degrees: latitude and "
       "longitude swapped?"},
      {std::string(Header) + "a,0,-360.5,05:00:00,0,0\n",
       "2: column 'longitude': \"-360.5\" is not a longitude from -360 to 360 degrees"},
      {"observer,latitude,longitude,height,time,x,y\na,0,0,20000.5,05:00:00,0,0\n",
       "2: column 'height': \"20000.5\" is not a height from -500 to 20000 metres"},
      {"observer,latitude,longitude,distance,time,x,y\na,0,0,0,05:00:00,0,0\n",
       "2: column 'distance': \"0\" is not a distance above 0 Earth radii"},
      {"observer,latitude,longitude,distance,time,x,y\na,0,0,-6.6,05:00:00,0,0\n",
       "2: column 'distance': \"-6.6\" is not a distance above 0 Earth radii"},
      {std::string(Header) + "a,0,1e5000,05:00:00,0,0\n",
       "2: column 'longitude': \"1e5000\" is not a number"},
      {std::string(Header) + "a,0,0,5:00:00,0,0\n",
       "2: column 'time': \"5:00:00\" is not a time of day hh:mm:ss"},
      {std::string(Header) + "a,0,0,24:00:00,0,0\n",
       "2: column 'time': \"24:00:00\" is not a time of day hh:mm:ss"},
      {std::string(Header) + "a,0,0,12:60:00,0,0\n",
       "2: column 'time': \"12:60:00\" is not a time of day hh:mm:ss"},
      {std::string(Header) + "a,0,0,12:00:5x,0,0\n",
       "2: column 'time': \"12:00:5x\" is not a time of day hh:mm:ss"},
      {std::string(Header) + "\"\",0,0,05:00:00,0,0\n", "2: column 'observer': \"\" is no name"},
      {std::string(Header) + "\"a\nb\",0,0,05:00:00,0,0\n",
       "2: column 'observer': \"a\\x0Ab\" holds a line break or a control character"},
      // Every row set aside: nothing to use.
      {std::string(Header) + "a,0,0,05:00:00,0,0\n# again\na,1,1,05:00:00,0,0\n",
       "none of its 2 observations can be used"},
  };
  // A fresh table and error for each case; Build must fail with exactly the message given.
  for (const auto& [text, message] : cases) {
    ObservationTable table;
    std::string error;
    EXPECT_FALSE(Build(text, table, error)) << text;
    EXPECT_EQ(error, message) << text;
  }
}

// A bad row does not refuse the table: it is set aside with its message,
// and the instants are those of the rows read.  One observer at one time
// of two dates is at two instants; at one instant twice, with different
// values, at none.
TEST(ObservationTableTest, SetsAsideEachBadRowAndReadsTheRest) {
  const std::string text =
      "observer,latitude,longitude,time,x,y,date\n"
      "a,0,0,05:00:00,0.1,0,2012-06-06\n"     // 2: used
      "a,0,0,05:00:00,0.1,0,2012-06-05\n"     // 3: used, another day
      "a,0,0,05:00:00,0.2,0,2012-06-06\n"     // 4: conflicts with 2 and 6
      "b,0,0,05:00:00,0.1,0,2012-06-06\n"     // 5: used
      "a,0,0,05:00:00,0.3,0,2012-06-06\n"     // 6: conflicts
      "c,1000,0,05:00:00,0.1,0,2012-06-06\n"  // 7: out of range
      "b,0,0,05:00:00,0.1,0,2012-06-06\n"     // 8: line 5 again
      "d,0,0,05:00:00,0.1,0\n"                // 9: a field short
      "e,0,0,5:00,0.1,0,2012-06-06\n";        // 10: no time
  ObservationTable table;
  std::string error;
  ASSERT_TRUE(Build(text, table, error)) << error;
  std::vector<std::size_t> lines;
  for (const Observation& o : table.Rows) lines.push_back(o.Line);
  EXPECT_EQ(lines, (std::vector<std::size_t>{3, 5}));
  EXPECT_EQ(table.Observers, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(table.Groups.size(), 2u);  // 2012-06-05 and 2012-06-06 at 05:00:00
  EXPECT_EQ(table.Groups[0].Rows, (std::vector<std::size_t>{0}));
  // All three rows carry this one reason, which lists every line of the conflict.
  const std::string conflict =
      "observer 'a' gave a place at 2012-06-06 05:00:00 3 times with different values: lines 2, "
      "4, 6: none used";
  struct Aside {
    std::size_t Line;
    SetAsideKind Kind;
    std::string X, Reason;
  };
  const Aside expected[] = {
      {2, SetAsideKind::Conflicting, "0.1", conflict},
      {4, SetAsideKind::Conflicting, "0.2", conflict},
      {6, SetAsideKind::Conflicting, "0.3", conflict},
      {7, SetAsideKind::Unreadable, "0.1",
       "column 'latitude': \"1000\" is not a latitude from -90 to 90 degrees"},
      {8, SetAsideKind::Repeated, "0.1", "repeats line 5: used once"},
      {9, SetAsideKind::Unreadable, "0.1", "6 fields where the header names 7"},
      {10, SetAsideKind::Unreadable, "0.1",
       "column 'time': \"5:00\" is not a time of day hh:mm:ss"},
  };
  // SetAside is in line order, whatever the kind of each row.
  ASSERT_EQ(table.SetAside.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(table.SetAside[i].Line, expected[i].Line);
    EXPECT_EQ(table.SetAside[i].Kind, expected[i].Kind) << expected[i].Line;
    EXPECT_EQ(table.SetAside[i].X, expected[i].X) << expected[i].Line;
    EXPECT_EQ(table.SetAside[i].Reason, expected[i].Reason) << expected[i].Line;
  }
  // A row set aside keeps its date and time as the text read.
  EXPECT_EQ(table.SetAside[0].Date, "2012-06-06");
  EXPECT_EQ(table.SetAside[0].Time, "05:00:00");
}

// An observer on the Earth at two sites is warned of once, at its first
// line; a site in space moves and draws no warning.
TEST(ObservationTableTest, OneNameAtTwoSitesOnTheEarthIsNamed) {
  const std::string text =
      "observer,latitude,longitude,distance,height,time,x,y\n"
      "a,10,20,,,05:00:00,0,0\n"
      "a,10,20,1,0,05:01:00,0,0\n"   // the same site, its defaults written
      "a,10,20,,30,05:02:00,0,0\n"   // 30 m up: another
      "s,10,20,6.6,,05:00:00,0,0\n"  // in space
      "s,11,21,6.6,,05:01:00,0,0\n"
      "a,20,10,,,05:03:00,0,0\n";
  ObservationTable table;
  std::string error;
  ASSERT_TRUE(Build(text, table, error)) << error;
  ASSERT_EQ(table.SiteWarnings.size(), 1u);
  EXPECT_EQ(table.SiteWarnings[0].Text,
            "2: observer 'a' gives 3 sites (first on lines 2 and 4): two observers under one "
            "name, or a coordinate typed wrongly?");
}

// Rows set aside later (outside the transit) leave the instants and the
// names of the rows kept.
TEST(ObservationTableTest, RowsSetAsideLaterLeaveTheRest) {
  // Rows: 0 a 05, 1 b 05, 2 c 06, 3 b 06, 4 d 06, 5 d 07. Setting aside rows 2 and 5 leaves a, b,
  // b, d; 'c' is no longer an observer, so 'd' becomes index 2; the 07:00:00 group is gone and
  // 06:00:00 holds the new rows {2, 3}.
  ObservationTable table;
  std::string error;
  ASSERT_TRUE(Build(std::string(Header) +
                        "a,0,0,05:00:00,0,0\nb,0,0,05:00:00,0,0\nc,0,0,06:00:00,0.5,-0.25\n"
                        "b,0,0,06:00:00,0,0\nd,0,0,06:00:00,0,0\nd,0,0,07:00:00,0,0\n",
                    table, error))
      << error;
  SetAsideRows(table, {2, 5}, SetAsideKind::OutsideTransit, {"late", "later"});
  EXPECT_EQ(table.Observers, (std::vector<std::string>{"a", "b", "d"}));
  ASSERT_EQ(table.Groups.size(), 2u);
  EXPECT_EQ(table.Groups[1].Rows, (std::vector<std::size_t>{2, 3}));
  EXPECT_EQ(table.Rows[3].Observer, 2u);
  ASSERT_EQ(table.SetAside.size(), 2u);
  EXPECT_EQ(table.SetAside[0].Observer, "c");
  EXPECT_EQ(table.SetAside[0].Time, "06:00:00");
  // X and Y are kept as the text of the row, "0.5" and "-0.25".
  EXPECT_EQ(table.SetAside[0].X, "0.5");
  EXPECT_EQ(table.SetAside[0].Y, "-0.25");
  EXPECT_EQ(table.SetAside[1].Line, 7u);
  EXPECT_EQ(table.SetAside[1].Reason, "later");
}

}  // namespace TRANSIT_TEST_FILE

// Each limit of a range is itself accepted, read by ReadObservationField alone with no decimal
// comma.
TEST(ObservationTable, ASitesRangesHoldTheirEdges) {
  struct Case {
    std::string Column, Text;
    // A pointer to the member of Observation that the column fills, so one loop checks every
    // column.
    long double Observation::*Value;
    long double Expected;
  };
  const Case cases[] = {
      {"latitude", "-90", &Observation::Latitude, -90.0L},
      {"latitude", "90", &Observation::Latitude, 90.0L},
      {"longitude", "-360", &Observation::Longitude, -360.0L},
      {"longitude", "360", &Observation::Longitude, 360.0L},
      {"height", "-500", &Observation::Height, -500.0L},
      {"height", "20000", &Observation::Height, 20000.0L},
      {"distance", "0.001", &Observation::Distance, 0.001L},
      {"distance", "6000", &Observation::Distance, 6000.0L},  // in space, beyond the ephemeris's
      {"uncertainty", "1e-6", &Observation::Uncertainty, 1e-6L},
      {"uncertainty", "0.1", &Observation::Uncertainty, 0.1L},
  };
  for (const Case& c : cases) {
    Observation row;
    EXPECT_EQ(ReadObservationField(c.Column, c.Text, false, row), "") << c.Column << " " << c.Text;
    EXPECT_EQ(row.*c.Value, c.Expected) << c.Column << " " << c.Text;
  }
}

// ReadObservationField returns only what is wrong, without the column or the quoted text that
// BuildObservationTable puts before it; an empty distance is accepted as the default, and
// 'observer' is not a column this function reads.
TEST(ObservationTable, ReadsOneFieldAloneAsTheTableReadsIt) {
  struct Case {
    std::string Column, Text, What;
  };
  const std::vector<Case> cases = {
      {"date", "2012-02-30", "no such day in the calendar"},
      {"time", "1:30:00", "is not a time of day hh:mm:ss"},
      {"x", "a", "is not a number"},
      {"distance", "", ""},  // the default
      {"uncertainty", "0", "is not an uncertainty from 1e-6 to 0.1 solar radii"},
      // The limits belong to the range; just past them does not.
      {"uncertainty", "1e-6", ""},
      {"uncertainty", "0.1", ""},
      {"uncertainty", "9.9e-7", "is not an uncertainty from 1e-6 to 0.1 solar radii"},
      {"uncertainty", "0.1001", "is not an uncertainty from 1e-6 to 0.1 solar radii"},
      {"observer", "A", "is not a column of a table of observations"},  // NameProblem's
  };
  for (const Case& c : cases) {
    Observation row;
    EXPECT_EQ(ReadObservationField(c.Column, c.Text, false, row), c.What) << c.Column;
  }
  Observation row;
  // With decimalComma true, "-0,25" is read as -0.25.
  EXPECT_EQ(ReadObservationField("y", "-0,25", true, row), "");
  EXPECT_EQ(row.Y, -0.25L);
}

}  // namespace campaign
