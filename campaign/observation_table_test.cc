/*
 * Exercises BuildObservationTable through ParseCsv. One test reads a table with shuffled
 * mixed-case columns, ';' and decimal commas, and checks values, observer indexes and grouping.
 * Another checks the decimal hours, and a table of bad inputs pins each exact message and so the
 * order in which errors are found.
 */
#include "campaign/observation_table.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Either step's failure lands in error, so the bad cases can compare messages from both the parser
// and the builder.
bool Build(const std::string& text, ObservationTable& table, std::string& error) {
  CsvTable csv;
  if (!ParseCsv(text, csv, error)) return false;
  return BuildObservationTable(csv, table, error);
}

TEST(ObservationTableTest, ReadsColumnsInAnyOrderAndGroupsByTime) {
  // Columns in shuffled order and case, a quoted "Cape" that must match the unquoted one, and an
  // empty distance.
  const std::string text =
      "Y;x;time;observer;longitude;latitude;distance\n"
      "0,1;-0,3;05:00:00;Paris;2,35;48,85;\n"
      "0,2;-0,4;04:00:00;Cape;18,47;-33,93;1,0000001\n"
      "0,3;-0,5;05:00:00;\"Cape\";18,47;-33,93;6,6\n"
      "0,4;-0,6;04:00:00;Paris;2,35;48,85;1\n";
  ObservationTable table;
  std::string error;
  ASSERT_TRUE(Build(text, table, error)) << error;
  // Names in order of first appearance, with the quoted Cape not counted again.
  EXPECT_EQ(table.Observers, (std::vector<std::string>{"Paris", "Cape"}));
  ASSERT_EQ(table.Rows.size(), 4u);
  const Observation& first = table.Rows[0];
  EXPECT_EQ(first.Line, 2u);
  EXPECT_EQ(first.Observer, 0u);
  EXPECT_EQ(first.Latitude, 48.85L);
  EXPECT_EQ(first.Longitude, 2.35L);
  EXPECT_EQ(first.Distance, DefaultSiteDistance);  // empty: the default
  EXPECT_EQ(first.X, -0.3L);
  EXPECT_EQ(first.Y, 0.1L);
  // 5 hours is 5 * 3600 = 18000 seconds.
  EXPECT_EQ(first.SecondsOfDay, 5 * 3600);
  EXPECT_EQ(first.Hours, 5.0L);
  EXPECT_EQ(table.Rows[2].Distance, 6.6L);
  ASSERT_EQ(table.Groups.size(), 2u);
  EXPECT_EQ(table.Groups[0].Time, "04:00:00");
  // The 04:00:00 group comes first although 05:00:00 appears first in the file: groups go by time,
  // rows within them by file order.
  EXPECT_EQ(table.Groups[0].Rows, (std::vector<std::size_t>{1, 3}));  // file order
  EXPECT_EQ(table.Groups[1].Rows, (std::vector<std::size_t>{0, 2}));
  // Two groups of two rows give one pair each.
  EXPECT_EQ(PairCount(table), 2u);
}

TEST(ObservationTableTest, HoursAsTransitReadsTheTime) {
  ObservationTable table;
  std::string error;
  ASSERT_TRUE(
      Build("observer,latitude,longitude,time,x,y\n"
            "a,0,0,23:59:59,0,0\nb,0,0,23:59:59,0,0\n",
            table, error))
      << error;
  // Exact equality holds only while the builder computes hours by this same arithmetic.
  EXPECT_EQ(table.Rows[0].Hours, 23.0L + (59.0L + 59.0L / 60.0L) / 60.0L);
  // 23:59:59 is the last second of the day, 86399.
  EXPECT_EQ(table.Groups[0].SecondsOfDay, 86399);
}

constexpr const char* Header = "observer,latitude,longitude,time,x,y\n";

TEST(ObservationTableTest, RejectsWhatIsWrong) {
  // Each case is an input and the exact error it must give.
  const std::pair<std::string, std::string> cases[] = {
      {"", "no header and no observations"},
      {Header, "no observations"},
      {std::string(Header) + "a,0,0,05:00:00,0,0\nb,0,0,05:00:01,0,0\n",
       "no two observations share a time: there is no pair"},
      {"observer,latitude,time,x,y\n", "1: column 'longitude' is missing"},
      {"observer,latitude,longitude,time,x,y,X\n", "1: column 'x' appears twice"},
      {"observer,latitude,longitude,time,x,y,height\n", "1: unknown column 'height'"},
      {std::string(Header) + "a,0,0,05:00:00,0\n", "2: 5 fields where the header names 6"},
      {std::string(Header) + "a,0,0,05:00:00,0,0,0\n", "2: 7 fields where the header names 6"},
      {"observer;latitude;longitude;time;x;y\na;0;0;05:00:00;0,3x;0\n",
       "2: column 'x': \"0,3x\" is not a number"},
      // A decimal comma is a separator's business: only with ';'.
      {std::string(Header) + "a,0,0,05:00:00,\"0,3\",0\n",
       "2: column 'x': \"0,3\" is not a number"},
      {std::string(Header) + "a,,0,05:00:00,0,0\n", "2: column 'latitude': \"\" is not a number"},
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
      {std::string(Header) + "a,0,0,05:00:00,0,0\n# again\na,1,1,05:00:00,0,0\n",
       "4: observer 'a' twice at 05:00:00 (first on line 2)"},
  };
  // A fresh table and error for each case, so no case sees another's leftovers.
  for (const auto& [text, message] : cases) {
    ObservationTable table;
    std::string error;
    EXPECT_FALSE(Build(text, table, error)) << text;
    EXPECT_EQ(error, message) << text;
  }
}

}  // namespace
