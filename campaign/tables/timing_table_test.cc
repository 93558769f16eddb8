/*
 * Tests for the timing-table reader. Each table test first parses CSV text with toolkit::ParseCsv,
 * then passes the records to BuildTimingTable. The tests cover columns in any order and case, how
 * a contact column marks a table of timings, the exact message for each kind of bad input, and how
 * bad, repeated and conflicting rows are set aside while the rest are read. The last test reads
 * single fields with ReadTimingField and expects the same wording the table uses after its text.
 */
#include "campaign/tables/timing_table.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

// A parse failure returns ParseCsv's own error, so a case can expect a message from either stage.
bool Build(const std::string& text, TimingTable& table, std::string& error) {
  toolkit::CsvTable csv;
  if (!toolkit::ParseCsv(text, csv, error)) return false;
  return BuildTimingTable(csv, table, error);
}

TEST(TimingTableTest, ReadsColumnsInAnyOrderAndCase) {
  const std::string text =
      "# a campaign's timings\n"
      "Time;Contact;observer;notes;longitude;LATITUDE;height;date;uncertainty\n"
      "22:09:38,5;i;Paris;cloudy;2,35;48,85;35;2012-06-05;1,5\n"
      "22:27:34;2;Paris;;2,35;48,85;35;;\n"
      "04:31:58.25;III;\"Cape, \"\"Town\"\"\";;18,47;-33,93;;2012-06-06;\n"
      "04:49:54;4;Paris;;2,35;48,85;35;2012-06-06;2\n";
  TimingTable table;
  std::string error;
  ASSERT_TRUE(Build(text, table, error)) << error;
  // The doubled quotes inside the quoted name come back as single quotes, and the comma inside the
  // quotes stays part of the name.
  EXPECT_EQ(table.Observers, (std::vector<std::string>{"Paris", "Cape, \"Town\""}));
  EXPECT_EQ(table.HeaderLine, 2u);
  EXPECT_EQ(table.UnknownColumns, (std::vector<std::string>{"notes"}));
  ASSERT_EQ(table.Rows.size(), 4u);
  const Timing& first = table.Rows[0];
  EXPECT_EQ(first.Line, 3u);
  EXPECT_EQ(first.Observer, 0u);
  // Exact equality: the typed "48,85" must yield the same long double as the literal 48.85L.
  EXPECT_EQ(first.LatitudeDeg, 48.85L);
  EXPECT_EQ(first.LongitudeDeg, 2.35L);
  EXPECT_EQ(first.HeightMetres, 35.0L);
  EXPECT_EQ(first.Contact, 0u);
  EXPECT_EQ(first.Time, "22:09:38,5");  // as typed
  // 22 h 09 m 38,5 s is 79200 + 540 + 38 + 0.5 = 79778.5 seconds after 0 h UT. The one digit after
  // the comma gives Decimals 1.
  EXPECT_EQ(first.Seconds, 22 * 3600 + 9 * 60 + 38 + 5.0L / 10.0L);
  EXPECT_EQ(first.Decimals, 1);
  EXPECT_TRUE(first.Dated);
  EXPECT_EQ(first.Date.Year, 2012);
  EXPECT_EQ(first.Date.Month, 6);
  EXPECT_EQ(first.Date.Day, 5);
  EXPECT_EQ(first.Uncertainty, 1.5L);
  const Timing& second = table.Rows[1];
  EXPECT_EQ(second.Contact, 1u);
  EXPECT_FALSE(second.Dated);           // empty: not given
  EXPECT_EQ(second.Uncertainty, 0.0L);  // empty: not given
  const Timing& third = table.Rows[2];
  EXPECT_EQ(third.Observer, 1u);
  EXPECT_EQ(third.Contact, 2u);
  // 4 h 31 m 58.25 s is 14400 + 1860 + 58 + 0.25 = 16318.25 s. A '.' is accepted even with the ';'
  // separator.
  EXPECT_EQ(third.Seconds, 4 * 3600 + 31 * 60 + 58 + 25.0L / 100.0L);
  EXPECT_EQ(third.Decimals, 2);
  EXPECT_EQ(third.HeightMetres, 0.0L);  // empty: sea level
  EXPECT_EQ(table.Rows[3].Contact, 3u);
}

TEST(TimingTableTest, AContactColumnMakesATableOfTimings) {
  // Only a column named exactly "contact", in any case, counts; "contacts" does not. Empty text
  // has no header, so the answer is false.
  const std::pair<std::string, bool> cases[] = {
      {"observer,latitude,longitude,contact,time\n", true},
      {"Observer;CONTACT;time\n", true},
      {"observer,latitude,longitude,time,x,y\n", false},
      {"observer,latitude,longitude,contacts,time\n", false},
      {"", false},
  };
  for (const auto& [text, timings] : cases) {
    toolkit::CsvTable csv;
    std::string error;
    ASSERT_TRUE(toolkit::ParseCsv(text, csv, error)) << error;
    EXPECT_EQ(IsTimingTable(csv), timings) << text;
  }
}

constexpr const char* Header = "observer,latitude,longitude,contact,time\n";

TEST(TimingTableTest, RejectsWhatIsWrong) {
  const std::string h = Header;
  const std::pair<std::string, std::string> cases[] = {
      {"", "no header and no timings"},
      {h, "no timings"},
      {"observer,latitude,contact,time\n", "1: column 'longitude' is missing"},
      {"observer,latitude,longitude,contact\n", "1: column 'time' is missing"},
      {"observer,latitude,longitude,contact,time,Time\n", "1: column 'time' appears twice"},
      {h + "a,0,0,I\n", "2: 4 fields where the header names 5"},
      {"observer,latitude,longitude,contact,time,notes\na,0,0,I,05:00:00\n",
       "2: 5 fields where the header names 6"},
      {h + "\"\",0,0,I,05:00:00\n", "2: column 'observer': \"\" is no name"},
      {h + "\"a\tb\",0,0,I,05:00:00\n",
       "2: column 'observer': \"a\\x09b\" holds a line break or a control character"},
      {h + "a,x,0,I,05:00:00\n", "2: column 'latitude': \"x\" is not a number"},
      {h + "a,,0,I,05:00:00\n", "2: column 'latitude': \"\" is not a number"},
      {h + "a,4875,0,I,05:00:00\n",
       "2: column 'latitude': \"4875\" is not a latitude from -90 to 90 degrees"},
      {h + "a,-90.5,0,I,05:00:00\n",
       "2: column 'latitude': \"-90.5\" is not a latitude from -90 to 90 degrees"},
      // Sapporo typed longitude first: each value would be the other.
      {h + "a,140.9,43.4,I,05:00:00\n",
       "2: column 'latitude': \"140.9\" is not a latitude from -90 to 90 degrees: latitude and "
       "longitude swapped?"},
      {h + "a,140.9,95,I,05:00:00\n",
       "2: column 'latitude': \"140.9\" is not a latitude from -90 to 90 degrees"},
      {h + "a,0,360.1,I,05:00:00\n",
       "2: column 'longitude': \"360.1\" is not a longitude from -360 to 360 degrees"},
      {h + "a,0,1e5000,I,05:00:00\n", "2: column 'longitude': \"1e5000\" is not a number"},
      {h + "a,0,0,V,05:00:00\n",
       "2: column 'contact': \"V\" is not a contact I, II, III, IV or 1 to 4"},
      {h + "a,0,0,0,05:00:00\n",
       "2: column 'contact': \"0\" is not a contact I, II, III, IV or 1 to 4"},
      {h + "a,0,0,,05:00:00\n",
       "2: column 'contact': \"\" is not a contact I, II, III, IV or 1 to 4"},
      {h + "a,0,0,I,5:00:00\n",
       "2: column 'time': \"5:00:00\" is not a time of day hh:mm:ss, with up to 6 decimals of a "
       "second"},
      {h + "a,0,0,I,05:00:00.\n",
       "2: column 'time': \"05:00:00.\" is not a time of day hh:mm:ss, with up to 6 decimals of a "
       "second"},
      {h + "a,0,0,I,24:00:00\n",
       "2: column 'time': \"24:00:00\" is not a time of day hh:mm:ss, with up to 6 decimals of a "
       "second"},
      {"observer,latitude,longitude,contact,time,height\na,0,0,I,05:00:00,30000\n",
       "2: column 'height': \"30000\" is not a height from -500 to 20000 metres"},
      {"observer,latitude,longitude,contact,time,height\na,0,0,I,05:00:00,12 m\n",
       "2: column 'height': \"12 m\" is not a number"},
      {"observer,latitude,longitude,contact,time,date\na,0,0,I,05:00:00,2012-6-6\n",
       "2: column 'date': \"2012-6-6\" is not a date YYYY-MM-DD"},
      {"observer,latitude,longitude,contact,time,date\na,0,0,I,05:00:00,2012-06-31\n",
       "2: column 'date': \"2012-06-31\" is not a date YYYY-MM-DD"},
      {"observer,latitude,longitude,contact,time,uncertainty\na,0,0,I,05:00:00,0\n",
       "2: column 'uncertainty': \"0\" is not an uncertainty from 0.01 to 3600 seconds"},
      {"observer,latitude,longitude,contact,time,uncertainty\na,0,0,I,05:00:00,1e-300\n",
       "2: column 'uncertainty': \"1e-300\" is not an uncertainty from 0.01 to 3600 seconds"},
      {"observer,latitude,longitude,contact,time,uncertainty\na,0,0,I,05:00:00,-2\n",
       "2: column 'uncertainty': \"-2\" is not an uncertainty from 0.01 to 3600 seconds"},
      {"observer,latitude,longitude,contact,time,uncertainty\na,0,0,I,05:00:00,0.0099\n",
       "2: column 'uncertainty': \"0.0099\" is not an uncertainty from 0.01 to 3600 seconds"},
      {"observer,latitude,longitude,contact,time,uncertainty\na,0,0,I,05:00:00,3600.5\n",
       "2: column 'uncertainty': \"3600.5\" is not an uncertainty from 0.01 to 3600 seconds"},
      {"observer,latitude,longitude,contact,time,uncertainty\na,0,0,I,05:00:00,2s\n",
       "2: column 'uncertainty': \"2s\" is not a number"},
      // Every row set aside: the table holds nothing to use.
      {h + "a,0,0,II,05:00:00\na,0,0,2,05:10:00\n", "none of its 2 timings can be used"},
      {h + "a,0,0,II,05:00:00\na,95,0,I,05:10:00\na,0,0,2,05:00:01\n",
       "none of its 3 timings can be used"},
  };
  for (const auto& [text, message] : cases) {
    TimingTable table;
    std::string error;
    EXPECT_FALSE(Build(text, table, error)) << text;
    EXPECT_EQ(error, message) << text;
  }
}

// A bad row does not refuse the table: it is set aside with its message
// and the other rows are read.  A line repeated exactly (blanks around its
// fields aside, quoted or not) is used once; one observer's contact timed
// twice differently is used not at all.
TEST(TimingTableTest, SetsAsideEachBadRowAndReadsTheRest) {
  // Each row's trailing comment gives its line number and what happens to it.
  const std::string text = std::string(Header) +
                           "a,10,20,II,05:00:00\n"         // 2: used
                           "b,95,20,II,05:00:00\n"         // 3: out of range
                           "c,10,20,II,05:00:00\n"         // 4: conflicts with 6
                           " a ,\"10\", 20,II,05:00:00\n"  // 5: line 2 again
                           "c,10,20,2,05:00:09\n"          // 6: conflicts with 4
                           "d,10,20,I\n"                   // 7: a field short
                           "e,11,21,I,05:00:00\n"          // 8: used
                           "e,12,21,II,05:10:00\n"         // 9: used, another site
                           "f,10,20,I,05:00:00,x\n"        // 10: a field more
                           "c,10,20,III,05:30:00\n";       // 11: used
  TimingTable table;
  std::string error;
  ASSERT_TRUE(Build(text, table, error)) << error;
  std::vector<std::size_t> lines;
  for (const Timing& t : table.Rows) lines.push_back(t.Line);
  EXPECT_EQ(lines, (std::vector<std::size_t>{2, 8, 9, 11}));
  // The names left, each row's index into them.
  EXPECT_EQ(table.Observers, (std::vector<std::string>{"a", "e", "c"}));
  EXPECT_EQ(table.Rows[3].Observer, 2u);
  // Both conflicting rows share one reason, which names every line involved.
  const std::string conflict =
      "observer 'c' gave contact II twice with different times: lines 4, 6: neither used";
  struct Aside {
    std::size_t Line;
    SetAsideKind Kind;
    std::string Observer, Contact, Time, Reason;
  };
  const Aside expected[] = {
      {3, SetAsideKind::Unreadable, "b", "II", "05:00:00",
       "column 'latitude': \"95\" is not a latitude from -90 to 90 degrees"},
      {4, SetAsideKind::Conflicting, "c", "II", "05:00:00", conflict},
      {5, SetAsideKind::Repeated, "a", "II", "05:00:00", "repeats line 2: used once"},
      {6, SetAsideKind::Conflicting, "c", "II", "05:00:09", conflict},
      {7, SetAsideKind::Unreadable, "d", "I", "", "4 fields where the header names 5"},
      {10, SetAsideKind::Unreadable, "f", "I", "05:00:00", "6 fields where the header names 5"},
  };
  ASSERT_EQ(table.SetAside.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const SetAsideRow& row = table.SetAside[i];
    EXPECT_EQ(row.Line, expected[i].Line);
    EXPECT_EQ(row.Kind, expected[i].Kind) << row.Line;
    EXPECT_EQ(row.Observer, expected[i].Observer) << row.Line;
    EXPECT_EQ(row.Contact, expected[i].Contact) << row.Line;
    EXPECT_EQ(row.Time, expected[i].Time) << row.Line;
    EXPECT_EQ(row.Reason, expected[i].Reason) << row.Line;
  }
  EXPECT_EQ(ReaderWarningLines(table.SetAside, table.SiteWarnings, "--csv"),
            (std::vector<std::string>{
                "1 line repeats an earlier line and is used once: observer 'a'",
                "3: column 'latitude': \"95\" is not a latitude from -90 to 90 degrees",
                "4: " + conflict,
                "7: 4 fields where the header names 5",
                "10: 6 fields where the header names 5",
                "8: observer 'e' gives 2 sites (first on lines 8 and 9): two observers under one "
                "name, or a coordinate typed wrongly?",
            }));
}

// The same contact at the same time from two sites is no repeat: the
// values differ, and neither is used.  The same values written otherwise
// are a repeat.
TEST(TimingTableTest, OneContactFromTwoSitesIsAConflict) {
  TimingTable table;
  std::string error;
  ASSERT_TRUE(Build(std::string(Header) +
                        "a,10,20,II,05:00:00\na,10,21,II,05:00:00\nb,10,20,II,05:00:00\n"
                        "b,10.0,20,2,05:00:00.0\n",
                    table, error))
      << error;
  ASSERT_EQ(table.Rows.size(), 1u);
  EXPECT_EQ(table.Rows[0].Line, 4u);
  ASSERT_EQ(table.SetAside.size(), 3u);
  EXPECT_EQ(table.SetAside[1].Reason,
            "observer 'a' gave contact II twice with different values: lines 2, 3: neither used");
  EXPECT_EQ(table.SetAside[2].Kind, SetAsideKind::Repeated);
  EXPECT_EQ(table.SetAside[2].Reason, "repeats line 4: used once");
  // Both of a's rows were set aside, so a has no sites left to disagree.
  EXPECT_TRUE(table.SiteWarnings.empty());  // the conflicting rows are not the observer's sites
}

}  // namespace TRANSIT_TEST_FILE

TEST(TimingTable, ReadsOneFieldAloneAsTheTableReadsIt) {
  struct Case {
    std::string Column, Text, What;
  };
  // An empty Text means the value is accepted. For height, an empty field is accepted as not
  // given.
  const std::vector<Case> cases = {
      {"latitude", "91", "is not a latitude from -90 to 90 degrees"},
      {"longitude", "4,5", "is not a number"},  // a decimal comma only where ',' separates none
      {"height", "", ""},                       // not given
      {"contact", "v", "is not a contact I, II, III, IV or 1 to 4"},
      {"time", "05:40:01.25", ""},
      {"date", "2004-02-30", "is not a date YYYY-MM-DD"},
      {"uncertainty", "0", "is not an uncertainty from 0.01 to 3600 seconds"},
      // The limits belong to the range; just past them does not.
      {"uncertainty", "0.01", ""},
      {"uncertainty", "3600", ""},
      {"uncertainty", "0.0099", "is not an uncertainty from 0.01 to 3600 seconds"},
      {"uncertainty", "3600.5", "is not an uncertainty from 0.01 to 3600 seconds"},
      {"notes", "x", "is not a column of a table of timings"},
  };
  for (const Case& c : cases) {
    Timing row;
    // With decimalComma false, a ',' is not a decimal point, which is why "4,5" fails.
    EXPECT_EQ(ReadTimingField(c.Column, c.Text, false, row), c.What) << c.Column;
  }
  Timing row;
  // With decimalComma true the comma is read as the decimal point, while Time keeps the text
  // exactly as typed.
  EXPECT_EQ(ReadTimingField("time", "05:40:01,25", true, row), "");
  EXPECT_EQ(row.Decimals, 2);
  EXPECT_EQ(row.Time, "05:40:01,25");
}

}  // namespace campaign
