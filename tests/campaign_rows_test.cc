// transit-campaign run as a process on tables with bad rows: each is set
// aside with its reason, listed on standard error (many of a kind on one
// line) and in the file of rows with its status, and the rest reduced.
// Every expected line below is worked by hand from the fixture.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/campaign_run.h"
#include "tests/process.h"

namespace TRANSIT_TEST_FILE {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Timings of the transit of Venus of 2012 with one fault of each kind:
// repeats (exact, and the same values written otherwise), a contact timed
// twice differently, uncertainties beyond 0.01 s and an hour, no contact,
// no time, one name at two sites.
TEST(CampaignRowsTest, EveryBadTimingIsListedAndTheRestReduced) {
  Scratch scratch;
  WriteFile(scratch.Path("t.csv"),
            "observer,latitude,longitude,contact,time,uncertainty\n"
            "Tokyo,35.68,139.69,I,22:20:00,5\n"        // 2: used
            "Tokyo,35.68,139.69,II,22:40:00,0.001\n"   // 3: below 0.01 s
            "Sydney,-33.87,151.21,III,04:26:10,2\n"    // 4: with 6
            "Tokyo,35.68,139.69,I,22:20:00,5\n"        // 5: line 2 again
            "Sydney,-33.87,151.21,III,04:26:19,2\n"    // 6: with 4
            "Hobart,-42.88,147.33,IV,04:40:00,4000\n"  // 7: beyond an hour
            "Hobart,-42.88,147.33,III,04:26:30,2\n"    // 8: used
            "Hobart,-42.88,147.33,III,04:26:30.0,2\n"  // 9: line 8's values
            "Manila,14.60,120.98,I,22:10:00,3\n"       // 10: used
            "Manila,14.60,121.98,II,22:30:00,3\n"      // 11: used, another site
            "Auckland,-36.85,174.76,V,22:10:00,3\n"    // 12: no contact
            "Tokyo,35.68,139.69,I,22:20:00,5\n"        // 13: line 2 again
            "Perth,-31.95,115.86,I,22:1O:00,3\n");     // 14: no time
  const RunResult run =
      RunCampaign(scratch, {"--date", "2012-06-06", "--csv", "rows.csv", "t.csv"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_NE(run.Out, "");
  EXPECT_EQ(run.Err,
            "transit-campaign: t.csv: 3 lines repeat an earlier line and are used once: observers "
            "'Tokyo' and 'Hobart'\n"
            "transit-campaign: t.csv: 4 rows cannot be read and are not used: lines 3, 7, 12, ... "
            "(see --csv)\n"
            "transit-campaign: t.csv:4: observer 'Sydney' gave contact III twice with different "
            "times: lines 4, 6: neither used\n"
            "transit-campaign: t.csv:10: observer 'Manila' gives 2 sites (first on lines 10 and "
            "11): two observers under one name, or a coordinate typed wrongly?\n");
  const std::vector<std::string> rows = Lines(ReadFile(scratch.Path("rows.csv")));
  ASSERT_EQ(rows.size(), 14u);  // the header and every row, in the order of the file
  const std::string conflict =
      ",,,,,\"observer 'Sydney' gave contact III twice with different times: lines 4, 6: neither "
      "used\"";
  const std::pair<std::size_t, std::string> expected[] = {
      {3,
       "Tokyo,II,,22:40:00,,,,,\"column 'uncertainty': \"\"0.001\"\" is not an uncertainty from "
       "0.01 to 3600 seconds\""},
      {4, "Sydney,III,,04:26:10" + conflict},
      {5, "Tokyo,I,,22:20:00,,,,,repeats line 2: used once"},
      {6, "Sydney,III,,04:26:19" + conflict},
      {7,
       "Hobart,IV,,04:40:00,,,,,\"column 'uncertainty': \"\"4000\"\" is not an uncertainty from "
       "0.01 to 3600 seconds\""},
      {9, "Hobart,III,,04:26:30.0,,,,,repeats line 8: used once"},
      {12,
       "Auckland,V,,22:10:00,,,,,\"column 'contact': \"\"V\"\" is not a contact I, II, III, IV or "
       "1 to 4\""},
      {13, "Tokyo,I,,22:20:00,,,,,repeats line 2: used once"},
      {14,
       "Perth,I,,22:1O:00,,,,,\"column 'time': \"\"22:1O:00\"\" is not a time of day hh:mm:ss, "
       "with up to 6 decimals of a second\""},
  };
  for (const auto& [line, text] : expected) EXPECT_EQ(rows[line - 1], text) << line;
  EXPECT_EQ(rows[1].rfind("Tokyo,I,2012-06-05,22:20:00,", 0), 0u) << rows[1];
  EXPECT_EQ(rows[7].rfind("Hobart,III,2012-06-06,04:26:30,", 0), 0u) << rows[7];
  // The report ends with every row set aside.
  const std::string listed =
      "\nRows set aside by the reader and used nowhere: 9\n"
      "  line 3, Tokyo: column 'uncertainty': \"0.001\" is not an uncertainty from 0.01 to 3600 "
      "seconds\n"
      "  line 4, Sydney: observer 'Sydney' gave contact III twice with different times: lines 4, "
      "6: neither used\n"
      "  line 5, Tokyo: repeats line 2: used once\n"
      "  line 6, Sydney: observer 'Sydney' gave contact III twice with different times: lines 4, "
      "6: neither used\n"
      "  line 7, Hobart: column 'uncertainty': \"4000\" is not an uncertainty from 0.01 to 3600 "
      "seconds\n"
      "  line 9, Hobart: repeats line 8: used once\n"
      "  line 12, Auckland: column 'contact': \"V\" is not a contact I, II, III, IV or 1 to 4\n"
      "  line 13, Tokyo: repeats line 2: used once\n"
      "  line 14, Perth: column 'time': \"22:1O:00\" is not a time of day hh:mm:ss, with up to 6 "
      "decimals of a second\n";
  ASSERT_GE(run.Out.size(), listed.size());
  EXPECT_EQ(run.Out.substr(run.Out.size() - listed.size()), listed);
}

// Many rows in no pair make one line, a name at two sites another; the
// file of residuals still lists every row.
TEST(CampaignRowsTest, ManyLoneRowsMakeOneLine) {
  Scratch scratch;
  WriteFile(scratch.Path("setup.txt"), "74.95\n22.68\n15.77\n16:57:54\n1.01487\n0.7262\n");
  WriteFile(scratch.Path("obs.csv"),
            "observer,latitude,longitude,time,x,y\n"
            "a,10,20,05:00:00,0.1,0.2\n"  // 2
            "b,30,40,05:00:00,0.1,0.2\n"
            "c,10,20,05:10:00,0.1,0.2\n"  // 4: alone at its time, as are 5 to 8
            "d,10,20,05:20:00,0.1,0.2\n"
            "e,10,20,05:30:00,0.1,0.2\n"
            "f,10,20,05:40:00,0.1,0.2\n"
            "a,12,20,05:50:00,0.1,0.2\n"  // 8: another site
            "g,10,20,05:00:00,0.1,0.2\n");
  const RunResult run =
      RunCampaign(scratch, {"--setup", "setup.txt", "--residuals", "rows.csv", "obs.csv"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(run.Err,
            "transit-campaign: obs.csv:2: observer 'a' gives 2 sites (first on lines 2 and 8): two "
            "observers under one name, or a coordinate typed wrongly?\n"
            "transit-campaign: obs.csv: 5 rows have no other observer at their instant and are in "
            "no pair and not in the fit: lines 4, 5, 6, ... (see --residuals)\n");
  const std::vector<std::string> rows = Lines(ReadFile(scratch.Path("rows.csv")));
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[7].rfind("a,,05:50:00,0.1,0.2,", 0), 0u) << rows[7];
}

}  // namespace TRANSIT_TEST_FILE
