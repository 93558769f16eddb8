#include "campaign/tables/timing_table.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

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
  EXPECT_EQ(table.Observers, (std::vector<std::string>{"Paris", "Cape, \"Town\""}));
  EXPECT_EQ(table.HeaderLine, 2u);
  EXPECT_EQ(table.UnknownColumns, (std::vector<std::string>{"notes"}));
  ASSERT_EQ(table.Rows.size(), 4u);
  const Timing& first = table.Rows[0];
  EXPECT_EQ(first.Line, 3u);
  EXPECT_EQ(first.Observer, 0u);
  EXPECT_EQ(first.LatitudeDeg, 48.85L);
  EXPECT_EQ(first.LongitudeDeg, 2.35L);
  EXPECT_EQ(first.HeightMetres, 35.0L);
  EXPECT_EQ(first.Contact, 0u);
  EXPECT_EQ(first.Time, "22:09:38,5");  // as typed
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
  EXPECT_EQ(third.Seconds, 4 * 3600 + 31 * 60 + 58 + 25.0L / 100.0L);
  EXPECT_EQ(third.Decimals, 2);
  EXPECT_EQ(third.HeightMetres, 0.0L);  // empty: sea level
  EXPECT_EQ(table.Rows[3].Contact, 3u);
}

TEST(TimingTableTest, AContactColumnMakesATableOfTimings) {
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
      {"observer,latitude,longitude,contact,time,uncertainty\na,0,0,I,05:00:00,-2\n",
       "2: column 'uncertainty': \"-2\" is not an uncertainty from 0.01 to 3600 seconds"},
      {"observer,latitude,longitude,contact,time,uncertainty\na,0,0,I,05:00:00,0.0099\n",
       "2: column 'uncertainty': \"0.0099\" is not an uncertainty from 0.01 to 3600 seconds"},
      {"observer,latitude,longitude,contact,time,uncertainty\na,0,0,I,05:00:00,3600.5\n",
       "2: column 'uncertainty': \"3600.5\" is not an uncertainty from 0.01 to 3600 seconds"},
      {"observer,latitude,longitude,contact,time,uncertainty\na,0,0,I,05:00:00,2s\n",
       "2: column 'uncertainty': \"2s\" is not a number"},
      {h + "a,0,0,II,05:00:00\nb,0,0,II,05:00:00\n# again\na,1,1,2,05:10:00\n",
       "5: observer 'a' timed contact II twice (first on line 2)"},
  };
  for (const auto& [text, message] : cases) {
    TimingTable table;
    std::string error;
    EXPECT_FALSE(Build(text, table, error)) << text;
    EXPECT_EQ(error, message) << text;
  }
}

}  // namespace TRANSIT_TEST_FILE

TEST(TimingTable, ReadsOneFieldAloneAsTheTableReadsIt) {
  struct Case {
    std::string Column, Text, What;
  };
  const std::vector<Case> cases = {
      {"latitude", "91", "is not a latitude from -90 to 90 degrees"},
      {"longitude", "4,5", "is not a number"},  // a decimal comma only where ',' separates none
      {"height", "", ""},                       // not given
      {"contact", "v", "is not a contact I, II, III, IV or 1 to 4"},
      {"time", "05:40:01.25", ""},
      {"date", "2004-02-30", "is not a date YYYY-MM-DD"},
      {"uncertainty", "0", "is not an uncertainty from 0.01 to 3600 seconds"},
      {"uncertainty", "0.01", ""},
      {"uncertainty", "3600", ""},
      {"notes", "x", "is not a column of a table of timings"},
  };
  for (const Case& c : cases) {
    Timing row;
    EXPECT_EQ(ReadTimingField(c.Column, c.Text, false, row), c.What) << c.Column;
  }
  Timing row;
  EXPECT_EQ(ReadTimingField("time", "05:40:01,25", true, row), "");
  EXPECT_EQ(row.Decimals, 2);
  EXPECT_EQ(row.Time, "05:40:01,25");
}

}  // namespace campaign
