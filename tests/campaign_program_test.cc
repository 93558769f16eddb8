// transit-campaign run as a process: bytes in, bytes out, exit status and
// standard error; its pairs against transit itself, run on the same answers.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/campaign_run.h"
#include "tests/process.h"

namespace TRANSIT_TEST_FILE {

const std::string Usage =
    "Usage: transit-campaign (--setup FILE | --date YYYY-MM-DD [--planet mercury|venus])\n"
    "                        [--csv FILE] [--svg FILE] [--residuals FILE]\n"
    "                        [--residual-svg FILE] [--pairs all|summary|none]\n"
    "                        [--json FILE]\n"
    "                        OBSERVATIONS\n"
    "       transit-campaign -h | --help | --version\n";
const std::string TryHelp = "Try 'transit-campaign --help'.\n";

// The Sun's setup answers, near the transit of Venus of 6 June 2012.
const std::string SunAnswers = "74.95\n22.68\n15.77\n16:57:54\n1.01487\n0.7262\n";

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The report's two parts: the least-squares fit first, then, after a blank
// line and this heading, the pairs: their column heads, one line each and
// their summary.
const std::string PairsHeading =
    "Pairs: every two observers at one instant, each pair reduced as transit reduces it";

// The lines of the pairs' part, from their column heads on.
std::vector<std::string> PairLines(const std::string& out) {
  std::vector<std::string> lines = Lines(out);
  const auto heading = std::find(lines.begin(), lines.end(), PairsHeading);
  if (heading == lines.end()) return {};
  return std::vector<std::string>(heading + 1, lines.end());
}

// The number of one of transit's result lines, without its unit.
std::string TransitResult(const std::string& out, const std::string& label) {
  for (const std::string& line : Lines(out)) {
    const std::size_t at = line.find(label);
    if (at == std::string::npos) continue;
    std::string value = Words(line.substr(at + label.size())).at(0);
    if (value.back() == '"') value.pop_back();
    return value;
  }
  return "(no " + label + ")";
}

struct Site {
  std::string Name, Latitude, Longitude, Distance, X, Y;
};

const std::vector<Site> Sites = {
    {"Greenwich", "51.48", "-0.0015", "1", "-0.4102", "0.7301"},
    {"Quito", "-0.22", "-78.5", "1", "-0.4095", "0.7310"},    // near the equator: never site 2
    {"L1", "-13.48", "338.08", "6.61", "-0.4140", "0.7337"},  // in space
    {"Tokyo", "35.68", "139.69", "1.0000", "-0.4112", "0.7288"},
};
const std::string Time = "01:30:00";

TEST(CampaignProgramTest, EveryPairAsTransitPrintsIt) {
  Scratch scratch;
  std::string csv = "observer,latitude,longitude,distance,time,x,y\n";
  for (const Site& s : Sites) {
    csv += s.Name + "," + s.Latitude + "," + s.Longitude + "," + s.Distance + "," + Time + "," +
           s.X + "," + s.Y + "\n";
  }
  WriteFile(scratch.Path("obs.csv"), csv);
  WriteFile(scratch.Path("setup.txt"), SunAnswers);
  const RunResult campaign = RunCampaign(scratch, {"--setup", "setup.txt", "obs.csv"});
  ASSERT_EQ(campaign.ExitStatus, 0) << campaign.Err;
  // The places are made up, not a view of one planet from four sites: the
  // least-squares fit may reject some, each named on a line of its own.
  for (const std::string& line : Lines(campaign.Err)) {
    EXPECT_EQ(line.rfind("transit-campaign: obs.csv:", 0), 0u) << line;
    EXPECT_NE(line.find(" rejected by the fit: "), std::string::npos) << line;
  }
  const std::vector<std::string> lines = PairLines(campaign.Out);
  // Each row with every later row, in the order of the file, but Quito is
  // site 1 wherever it is in: as site 2 it would be taken at the geocentre.
  const std::vector<std::pair<int, int>> expected = {{1, 0}, {0, 2}, {0, 3},
                                                     {1, 2}, {1, 3}, {2, 3}};
  ASSERT_GE(lines.size(), 1 + expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Site& s1 = Sites[expected[i].first];
    const Site& s2 = Sites[expected[i].second];
    SCOPED_TRACE(s1.Name + " and " + s2.Name);
    const std::vector<std::string> words = Words(lines[1 + i]);
    ASSERT_EQ(words.size(), 8u) << lines[1 + i];
    EXPECT_EQ(words[0], Time);
    EXPECT_EQ(words[1], s1.Name);
    EXPECT_EQ(words[2], s2.Name);
    const std::string answers = SunAnswers + s1.Distance + "\n" + s1.Latitude + "\n" +
                                s1.Longitude + "\n" + s2.Distance + "\n" + s2.Latitude + "\n" +
                                s2.Longitude + "\n" + Time + "\n" + s1.X + "\n" + s1.Y + "\n" +
                                s2.X + "\n" + s2.Y + "\n";
    const RunResult transit =
        RunProgram(TRANSIT_BINARY, {.Input = answers, .WorkingDirectory = scratch.Folder.Path});
    ASSERT_EQ(transit.ExitStatus, 0);
    EXPECT_EQ(words[3], TransitResult(transit.Out, "Linear distance of the two observers Delta :"));
    EXPECT_EQ(words[4], TransitResult(transit.Out, "Projected distance Delta*sin(w) :"));
    EXPECT_EQ(words[5], TransitResult(transit.Out, "Parallactic displacement beta :"));
    EXPECT_EQ(words[6], TransitResult(transit.Out, "Parallax of the Sun piS :"));
    EXPECT_EQ(words[7], TransitResult(transit.Out, "1 Astronomical Unit (AU) :"));
  }
}

// A campaign of three observers at two times, for the encodings.
const std::string Plain =
    "observer,latitude,longitude,time,x,y\n"
    "\"Smith, \"\"J.\"\"\",51.48,-0.0015,01:30:00,-0.4102,0.7301\n"
    "Cape,-33.93,18.47,01:30:00,-0.4112,0.7288\n"
    "Tokyo,35.68,139.69,01:30:00,-0.4122,0.7310\n"
    "Cape,-33.93,18.47,03:00:00,-0.1112,0.6288\n"
    "Tokyo,35.68,139.69,03:00:00,-0.1122,0.6310\n";
// The same as a spreadsheet in much of Europe writes it: a byte order mark,
// ';', decimal commas, CR LF, blanks, a comment and a blank line.
const std::string Spreadsheet =
    "\xEF\xBB\xBF# exported\r\n"
    "y;x;time;longitude;latitude;observer\r\n"
    "0,7301;-0,4102;01:30:00;-0,0015;51,48;\"Smith, \"\"J.\"\"\"\r\n"
    "\r\n"
    "0,7288 ; -0,4112 ; 01:30:00 ; 18,47 ; -33,93 ; Cape\r\n"
    "0,7310;-0,4122;01:30:00;139,69;35,68;Tokyo\r\n"
    "0,6288;-0,1112;03:00:00;18,47;-33,93;\"Cape\"\r\n"
    "0,6310;-0,1122;03:00:00;139,69;35,68;Tokyo\r\n";

TEST(CampaignProgramTest, SpreadsheetEncodingsReadAlike) {
  Scratch scratch;
  WriteFile(scratch.Path("setup.txt"), SunAnswers);
  WriteFile(scratch.Path("plain.csv"), Plain);
  WriteFile(scratch.Path("sheet.csv"), Spreadsheet);
  const RunResult plain =
      RunCampaign(scratch, {"--setup", "setup.txt", "--csv", "plain.out", "plain.csv"});
  const RunResult sheet =
      RunCampaign(scratch, {"--setup=setup.txt", "--csv=sheet.out", "-"}, Spreadsheet);
  ASSERT_EQ(plain.ExitStatus, 0) << plain.Err;
  ASSERT_EQ(sheet.ExitStatus, 0) << sheet.Err;
  EXPECT_EQ(plain.Err + sheet.Err, "");
  EXPECT_EQ(sheet.Out, plain.Out);
  const std::string csv = ReadFile(scratch.Path("plain.out"));
  EXPECT_EQ(ReadFile(scratch.Path("sheet.out")), csv);
  const std::vector<std::string> rows = Lines(csv);
  ASSERT_EQ(rows.size(), 5u);  // the header and four pairs
  EXPECT_EQ(rows[0],
            "time,observer1,observer2,delta_re,projected_re,w_deg,beta_arcsec,pi_arcsec,au_re,"
            "reason");
  EXPECT_EQ(rows[1].rfind("01:30:00,\"Smith, \"\"J.\"\"\",Cape,", 0), 0u) << rows[1];
  EXPECT_EQ(rows[4].rfind("03:00:00,Cape,Tokyo,", 0), 0u) << rows[4];
  EXPECT_EQ(PairLines(plain.Out).at(1).rfind("01:30:00  Smith, \"J.\"  Cape ", 0), 0u) << plain.Out;
}

struct ErrorCase {
  const char* Name;
  std::string Observations;
  std::vector<std::string> Arguments;  // before the file of observations, obs.csv
  std::string Message;                 // standard error
  int ExitStatus;
};

const std::string Header = "observer,latitude,longitude,time,x,y\n";
const std::string Pair = "a,10,20,05:00:00,0.1,0.2\nb,30,40,05:00:00,0.1,0.2\n";

const ErrorCase ErrorCases[] = {
    {"decimal comma gone wrong",
     "observer;latitude;longitude;time;x;y\na;1;2;05:00:00;0,3x;0\n",
     {},
     "transit-campaign: obs.csv:2: column 'x': \"0,3x\" is not a number\n",
     1},
    {"missing column",
     "observer,latitude,longitude,time,x\n",
     {},
     "transit-campaign: obs.csv:1: column 'y' is missing\n",
     1},
    {"time not hh:mm:ss, the only row",
     Header + "c,1,2,5:00:00,0,0\n",
     {},
     "transit-campaign: obs.csv:2: column 'time': \"5:00:00\" is not a time of day hh:mm:ss\n",
     1},
    // Every row set aside: each is listed, then the file refused.
    {"observer twice at one time, and nothing else",
     Header + "a,1,2,05:00:00,0,0\n a , 1 ,2,05:00:00,0,0\na,1,2,05:00:00,0.5,0\n",
     {},
     "transit-campaign: obs.csv: 1 line repeats an earlier line and is used once: "
     "observer 'a'\n"
     "transit-campaign: obs.csv:2: observer 'a' gave a place at 05:00:00 twice with different "
     "values: lines 2, 4: neither used\n"
     "transit-campaign: obs.csv: none of its 3 observations can be used\n",
     1},
    {"no pair left",
     Header + "a,1,2,05:00:00,0,0\nb,1,2,05:00:00,0,0\nb,1,2,06:00:00,0,0\nb,1,2,05:00:00,0,1\n",
     {},
     "transit-campaign: obs.csv:3: observer 'b' gave a place at 05:00:00 twice with different "
     "values: lines 3, 5: neither used\n"
     "transit-campaign: obs.csv: no two observations share a time: there is no pair\n",
     1},
    {"no pair",
     Header + "a,1,2,05:00:00,0,0\nb,1,2,06:00:00,0,0\n",
     {},
     "transit-campaign: obs.csv: no two observations share a time: there is no pair\n",
     1},
    {"unclosed quote",
     Header + Pair + "\"c,1,2,05:00:00,0,0\n",
     {},
     "transit-campaign: obs.csv:4: a quoted field is not closed\n",
     1},
    {"setup answer wrong",
     Header + Pair,
     {"--setup", "bad-setup.txt"},
     "transit-campaign: bad-setup.txt:4: sidereal time at 0 h UT: \"16.57.54\" is not a time of "
     "day hh:mm:ss\n",
     1},
    {"planet named not in transit that day",
     Header + Pair,
     {"--date", "2012-06-06", "--planet", "mercury"},
     "transit-campaign: obs.csv:2: Mercury is not in transit on 2012-06-06 at 05:00:00 UT (it "
     "has no transit on that date)\n",
     1},
    {"setup file missing",
     Header + Pair,
     {"--setup", "none.txt"},
     "transit-campaign: none.txt: No such file or directory\n",
     1},
    {"output folder missing",
     Header + Pair,
     {"--csv", "none/out.csv"},
     "transit-campaign: none/out.csv: No such file or directory\n",
     1},
    {"unknown option",
     Header + Pair,
     {"--colour"},
     "transit-campaign: --colour: unknown option\n" + TryHelp,
     2},
    {"no setup",
     Header + Pair,
     {"--csv", "out.csv"},
     "transit-campaign: --setup, --date: give one of them\n" + TryHelp,
     2},
};

TEST(CampaignProgramTest, BadInputWritesNothing) {
  for (const ErrorCase& c : ErrorCases) {
    SCOPED_TRACE(c.Name);
    Scratch scratch;
    WriteFile(scratch.Path("obs.csv"), c.Observations);
    WriteFile(scratch.Path("setup.txt"), SunAnswers);
    WriteFile(scratch.Path("bad-setup.txt"), "74.95\n22.68\n15.77\n16.57.54\n1.01487\n0.7262\n");
    WriteFile(scratch.Path("old.csv"), "old");
    std::vector<std::string> arguments = c.Arguments;
    if (std::find(arguments.begin(), arguments.end(), "--setup") == arguments.end() &&
        std::find(arguments.begin(), arguments.end(), "--date") == arguments.end()) {
      if (c.ExitStatus == 1) arguments.insert(arguments.begin(), {"--setup", "setup.txt"});
    }
    if (std::find(arguments.begin(), arguments.end(), "--csv") == arguments.end()) {
      arguments.insert(arguments.end(), {"--csv", "old.csv"});
    }
    arguments.push_back("obs.csv");
    const RunResult result = RunCampaign(scratch, arguments);
    EXPECT_EQ(result.ExitStatus, c.ExitStatus);
    EXPECT_EQ(result.Err, c.Message);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(ReadFile(scratch.Path("old.csv")), "old");
    EXPECT_FALSE(FileExists(scratch.Path("out.csv")));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(scratch.Folder.Path)) {
      ++files;
    }
    EXPECT_EQ(files, 4u);  // obs.csv, setup.txt, bad-setup.txt, old.csv: no temporary file
  }
}

// A site's numbers out of range are set aside alike by the two kinds of
// table, with the same message: a file of positions with a latitude of 1000
// says what a file of timings says of it, lists the row on standard error
// and keeps it in its file of rows with the message as its status, and the
// other rows are reduced.  A site in space has a declination and a right
// ascension in the same ranges, and any distance above 0 (beyond 5000 Earth
// radii the fit passes it over with a warning).
TEST(CampaignProgramTest, ASiteOutOfRangeIsSetAsideByEitherTable) {
  struct Case {
    const char* Column;
    std::string Latitude, Longitude, Height;
    std::string Message;  // after "NAME:2: ", as the timings' reader says it
  };
  const Case cases[] = {
      {"latitude", "1000", "20", "0",
       "column 'latitude': \"1000\" is not a latitude from -90 to 90 degrees"},
      {"latitude", "-90.5", "20", "0",
       "column 'latitude': \"-90.5\" is not a latitude from -90 to 90 degrees"},
      {"longitude", "10", "360.1", "0",
       "column 'longitude': \"360.1\" is not a longitude from -360 to 360 degrees"},
      {"height", "10", "20", "30000",
       "column 'height': \"30000\" is not a height from -500 to 20000 metres"},
      {"height", "10", "20", "-501",
       "column 'height': \"-501\" is not a height from -500 to 20000 metres"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Column + std::string(" ") + c.Latitude + "," + c.Longitude + "," + c.Height);
    Scratch scratch;
    const std::string site = c.Latitude + "," + c.Longitude + "," + c.Height;
    WriteFile(scratch.Path("obs.csv"), "observer,latitude,longitude,height,time,x,y\na," + site +
                                           ",01:30:00,0.1,0.2\nb,30,40,0,01:30:00,0.1,0.2\n"
                                           "c,-30,140,0,01:30:00,0.1,0.2\n");
    WriteFile(scratch.Path("t.csv"), "observer,latitude,longitude,height,contact,time\na," + site +
                                         ",I,01:30:00\nTokyo,35.68,139.69,0,I,22:20:00\n");
    // The status as a CSV field: quoted, its quotes doubled.
    std::string status = "\"";
    for (char ch : c.Message) status += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    status += "\"";
    const RunResult positions =
        RunCampaign(scratch, {"--date", "2012-06-06", "--residuals", "rows.csv", "obs.csv"});
    EXPECT_EQ(positions.ExitStatus, 0);
    EXPECT_EQ(positions.Err.substr(0, positions.Err.find('\n') + 1),
              "transit-campaign: obs.csv:2: " + c.Message + "\n");
    EXPECT_NE(positions.Out, "");
    const std::vector<std::string> rows = Lines(ReadFile(scratch.Path("rows.csv")));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], "a,,01:30:00,0.1,0.2,,,,," + status);
    const RunResult timings =
        RunCampaign(scratch, {"--date", "2012-06-06", "--csv", "timings.csv", "t.csv"});
    EXPECT_EQ(timings.ExitStatus, 0);
    EXPECT_EQ(timings.Err, "transit-campaign: t.csv:2: " + c.Message + "\n");
    EXPECT_NE(timings.Out, "");
    const std::vector<std::string> timed = Lines(ReadFile(scratch.Path("timings.csv")));
    ASSERT_EQ(timed.size(), 3u);
    EXPECT_EQ(timed[1], "a,I,,01:30:00,,,,," + status);
  }
  // The distance, which only a table of positions has.
  for (const char* distance : {"0", "-1"}) {
    SCOPED_TRACE(distance);
    Scratch scratch;
    WriteFile(scratch.Path("obs.csv"), std::string("observer,latitude,longitude,distance,time,x,y\n"
                                                   "a,10,20,") +
                                           distance + ",05:00:00,0.1,0.2\n");
    const RunResult result = RunCampaign(scratch, {"--date", "2012-06-06", "obs.csv"});
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_EQ(result.Err, "transit-campaign: obs.csv:2: column 'distance': \"" +
                              std::string(distance) + "\" is not a distance above 0 Earth radii\n");
  }
}

TEST(CampaignProgramTest, DateGivesTheAlmanacsAnswers) {
  // The almanac's six answers for the instant, as a file of answers, give
  // the very pairs that --date gives; the least-squares fit differs, as it
  // takes the ephemeris's places with --date.  The pairs are of the rows
  // the fit uses: three sites that see the Sun at 01:30 UT, too few for
  // the fit to reject any.
  Scratch scratch;
  const RunResult almanac =
      RunProgram(ALMANAC_BINARY, {.Arguments = {"--answers", "2012-06-06", "01:30:00"},
                                  .WorkingDirectory = scratch.Folder.Path});
  ASSERT_EQ(almanac.ExitStatus, 0) << almanac.Err;
  WriteFile(scratch.Path("almanac.txt"), almanac.Out);
  WriteFile(scratch.Path("obs.csv"),
            "observer,latitude,longitude,time,x,y\n"
            "\"Smith, \"\"J.\"\"\",-33.87,151.21,01:30:00,-0.4102,0.7301\n"
            "Manila,14.6,120.98,01:30:00,-0.4112,0.7288\n"
            "Tokyo,35.68,139.69,01:30:00,-0.4122,0.7310\n");
  const RunResult bySetup =
      RunCampaign(scratch, {"--setup", "almanac.txt", "--csv", "setup.csv", "obs.csv"});
  const RunResult byDate = RunCampaign(
      scratch, {"--date", "2012-06-06", "--planet", "venus", "--csv", "date.csv", "obs.csv"});
  ASSERT_EQ(bySetup.ExitStatus, 0) << bySetup.Err;
  ASSERT_EQ(byDate.ExitStatus, 0) << byDate.Err;
  EXPECT_EQ(PairLines(byDate.Out), PairLines(bySetup.Out));
  EXPECT_EQ(ReadFile(scratch.Path("date.csv")), ReadFile(scratch.Path("setup.csv")));
  // The fit's heading and its ephemeris, its column heads, three rows, a
  // blank line and eleven lines of summary (ten, and the word that three
  // regions say little); a blank line and the pairs' heading; their column
  // heads, three pairs and their summary of a blank line and ten more.
  EXPECT_EQ(Lines(byDate.Out).size(), (2 + 1 + 3 + 1 + 11) + 2 + (1 + 3 + 11u));
  EXPECT_EQ(PairLines(byDate.Out).size(), 1 + 3 + 11u);
}

TEST(CampaignProgramTest, ExampleCampaignFindsTheIauValue) {
  // The example was simulated from the ephemeris with a measuring error of
  // 0.0005 solar radii: its rows are 21, 20 and 18 observers at three times,
  // 210 + 190 + 153 = 553 pairs, and the least-squares value and the
  // weighted mean must each lie within three of their errors of the IAU
  // value the ephemeris implies, 8.794143" or 23454.78 RE.
  Scratch scratch;
  const RunResult run = RunCampaign(
      scratch,
      {"--date", "2012-06-06", std::string(CAMPAIGN_EXAMPLES) + "/campaign-2012-venus.csv"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  const std::vector<std::string> lines = Lines(run.Out);
  // The fit: its heading and its ephemeris, column heads, 59 rows, a blank
  // line and ten of summary (the formal error of piS and its jackknifes
  // among them; 19 regions, none standing out, no observer capped: nothing
  // more); a blank line and the pairs' heading; then the pairs' part:
  // column heads, the pairs and eleven lines of summary.
  EXPECT_EQ(lines.size(), (2 + 1 + 59 + 1 + 10) + 2 + (1 + 553 + 11u));
  const auto unit = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("Astronomical unit");
  });
  ASSERT_NE(unit, lines.end());
  const std::vector<std::string> au = Words(*unit);
  ASSERT_EQ(au.size(), 7u) << *unit;
  EXPECT_EQ(au[1], "unit:");
  EXPECT_EQ(au[3] + au[4] + au[6], "RE+/-RE") << *unit;
  EXPECT_LT(std::fabs(std::stod(au[2]) - 23454.78), 3 * std::stod(au[5])) << *unit;
  EXPECT_LT(unit - lines.begin(), 2 + 1 + 59 + 1 + 10);  // in the fit's part
  const auto mean = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("Weighted mean of piS");
  });
  ASSERT_NE(mean, lines.end());
  const std::vector<std::string> words = Words(mean->substr(mean->find(':') + 1));
  ASSERT_GE(words.size(), 3u);
  const double value = std::stod(words[0]), error = std::stod(words[2]);
  EXPECT_LT(std::fabs(value - 8.794143), 3 * error) << *mean;
  EXPECT_LT(error, 0.1) << *mean;
}

// The example campaign of 2012 is of Venus: with --planet venus it gives
// what the planet found for the date gives; Mercury, not in transit that
// day, is refused at the first row of the file (line 5, after three lines
// of comment and the header).
TEST(CampaignProgramTest, ThePlanetNamedMustBeInTransit) {
  Scratch scratch;
  const std::string example = std::string(CAMPAIGN_EXAMPLES) + "/campaign-2012-venus.csv";
  const RunResult found = RunCampaign(scratch, {"--date", "2012-06-06", example});
  const RunResult venus =
      RunCampaign(scratch, {"--date", "2012-06-06", "--planet", "venus", example});
  ASSERT_EQ(venus.ExitStatus, 0) << venus.Err;
  EXPECT_EQ(venus.Err, "");
  EXPECT_EQ(venus.Out, found.Out);
  EXPECT_NE(venus.Out.find("\nPairs used:                                     553 of 553 "),
            std::string::npos);
  const RunResult mercury =
      RunCampaign(scratch, {"--date", "2012-06-06", "--planet", "mercury", example});
  EXPECT_EQ(mercury.ExitStatus, 1);
  EXPECT_EQ(mercury.Out, "");
  EXPECT_EQ(mercury.Err, "transit-campaign: " + example +
                             ":5: Mercury is not in transit on 2012-06-06 at 01:00:00 UT (it has "
                             "no transit on that date)\n");
}

// Venus at times after contact IV (04:49:31 UT from JPL's DE405, by
// almanac/data/de405-reference.py geocentric, run once): the rows at such
// times are set aside, each with the contacts transit-almanac lists for the
// date, and the rest reduced; four of them make one line of standard error.
// A file none of whose rows lies in the transit is refused, naming the
// first row of the file at such a time, not the one of the earliest such
// time.
// A place dated a day after the transit at a time of the transit's is a
// date a day off; one an hour after the transit's end is no such thing.
// (Contacts I and IV of 2012: 06-05 22:09:41 and 06-06 04:49:31 UT.)
TEST(CampaignProgramTest, APlaceADayOffSaysSo) {
  Scratch scratch;
  WriteFile(scratch.Path("obs.csv"),
            "observer,latitude,longitude,date,time,x,y\n"
            "a,10,20,2012-06-06,01:30:00,0.1,0.2\n"
            "b,30,40,2012-06-06,01:30:00,0.1,0.2\n"
            "c,10,20,2012-06-07,01:30:00,0.1,0.2\n"
            "d,30,40,2012-06-06,05:50:00,0.1,0.2\n");
  const RunResult run =
      RunCampaign(scratch, {"--date", "2012-06-06", "--residuals", "rows.csv", "obs.csv"});
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  const std::vector<std::string> rows = Lines(ReadFile(scratch.Path("rows.csv")));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_TRUE(rows[3].starts_with("c,2012-06-07,01:30:00,")) << rows[3];
  EXPECT_TRUE(rows[3].ends_with(" UT): a day off?")) << rows[3];
  EXPECT_TRUE(rows[4].starts_with("d,2012-06-06,05:50:00,")) << rows[4];
  EXPECT_TRUE(rows[4].ends_with(" UT)")) << rows[4];
}

TEST(CampaignProgramTest, ATimeOutsideTheTransitIsSetAside) {
  Scratch scratch;
  const std::string late =
      "c,10,20,05:30:00,0.1,0.2\n"
      "d,30,40,05:30:00,0.1,0.2\n"
      "e,10,20,05:00:00,0.1,0.2\n"
      "f,30,40,05:00:00,0.1,0.2\n";
  WriteFile(scratch.Path("obs.csv"), Header +
                                         "a,10,20,01:30:00,0.1,0.2\n"
                                         "b,30,40,01:30:00,0.1,0.2\n" +
                                         late);
  const RunResult run =
      RunCampaign(scratch, {"--date", "2012-06-06", "--residuals", "rows.csv", "obs.csv"});
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  const std::string lines =
      "transit-campaign: obs.csv: 4 rows lie outside the transit and are not used: lines 4, 5, 6, "
      "... (see --residuals)\n";
  EXPECT_EQ(run.Err.substr(0, lines.size()), lines);
  EXPECT_NE(run.Out, "");
  const std::vector<std::string> rows = Lines(ReadFile(scratch.Path("rows.csv")));
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[1].rfind("a,2012-06-06,01:30:00,0.1,0.2,", 0), 0u) << rows[1];
  const std::string start =
      "c,2012-06-06,05:30:00,0.1,0.2,,,,,Venus is not in transit on 2012-06-06 at 05:30:00 UT "
      "(contacts I and IV: ";
  ASSERT_EQ(rows[3].substr(0, start.size()), start) << rows[3];
  const std::vector<std::string> contacts = Words(rows[3].substr(start.size()));
  ASSERT_EQ(contacts.size(), 6u) << rows[3];  // date, time, "and", date, time, "UT)"
  const RunResult almanac = RunProgram(
      ALMANAC_BINARY, {.Arguments = {"2012-06-06"}, .WorkingDirectory = scratch.Folder.Path});
  ASSERT_EQ(almanac.ExitStatus, 0) << almanac.Err;
  EXPECT_NE(almanac.Out.find("I, exterior ingress" + std::string(35, ' ') + contacts[0] + " " +
                             contacts[1] + "\n"),
            std::string::npos)
      << rows[3];
  EXPECT_NE(almanac.Out.find("IV, exterior egress" + std::string(35, ' ') + contacts[4] + "\n"),
            std::string::npos)
      << rows[3];
  EXPECT_EQ(contacts[0], "2012-06-05");
  EXPECT_EQ(contacts[1].substr(0, 3), "22:");
  EXPECT_EQ(contacts[2], "and");
  EXPECT_EQ(contacts[3], "2012-06-06");
  EXPECT_EQ(contacts[4], "04:49:31");
  EXPECT_EQ(contacts[5], "UT)");
  // The report lists them after the fit's part, before the pairs.
  const std::size_t listed = run.Out.find(
      "\nRows set aside by the reader and used nowhere: 4\n  line 4, c: Venus is not in transit "
      "on 2012-06-06 at 05:30:00 UT (contacts I and IV: " +
      contacts[0] + " " + contacts[1] + " and 2012-06-06 04:49:31 UT)\n  line 5, d: ");
  EXPECT_NE(listed, std::string::npos) << run.Out;
  EXPECT_LT(listed, run.Out.find("\nPairs: ")) << run.Out;
  EXPECT_EQ(
      rows[5].rfind("e,2012-06-06,05:00:00,0.1,0.2,,,,,Venus is not in transit on 2012-06-06 at "
                    "05:00:00 UT (contacts I and IV: " +
                        contacts[0] + " " + contacts[1] + " and ",
                    0),
      0u)
      << rows[5];

  WriteFile(scratch.Path("late.csv"), Header + late);
  const RunResult none = RunCampaign(scratch, {"--date", "2012-06-06", "late.csv"});
  EXPECT_EQ(none.ExitStatus, 1);
  EXPECT_EQ(none.Out, "");
  EXPECT_EQ(none.Err,
            "transit-campaign: late.csv:2: Venus is not in transit on 2012-06-06 at "
            "05:30:00 UT (contacts I and IV: " +
                contacts[0] + " " + contacts[1] + " and 2012-06-06 04:49:31 UT)\n");
}

// Runs a checking tool on a file; a tool that is not installed skips the test.
#define EXPECT_TOOL_ACCEPTS(tool, command, scratch)                                          \
  do {                                                                                       \
    if (!FileExists(tool)) GTEST_SKIP() << tool << " is not installed";                      \
    const RunResult checked = RunProgram(                                                    \
        "/bin/sh", {.Arguments = {"-c", command}, .WorkingDirectory = scratch.Folder.Path}); \
    EXPECT_EQ(checked.ExitStatus, 0) << command << ": " << checked.Err;                      \
    EXPECT_EQ(checked.Err, "") << command;                                                   \
  } while (false)

TEST(CampaignProgramTest, PictureIsWellFormedAndRenders) {
  Scratch scratch;
  WriteFile(scratch.Path("setup.txt"), SunAnswers);
  // A name that XML must escape, and one pair left out.
  WriteFile(scratch.Path("obs.csv"), Plain +
                                         "\"<Smith & Sons>\",0,10,03:00:00,-0.11,0.63\n"
                                         "Quito,0,-78.5,03:00:00,-0.11,0.63\n");
  const RunResult run = RunCampaign(scratch, {"--setup", "setup.txt", "--svg", "p.svg", "obs.csv"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const std::string svg = ReadFile(scratch.Path("p.svg"));
  EXPECT_NE(svg.find("&lt;Smith &amp; Sons&gt;"), std::string::npos);
  EXPECT_NE(svg.find("magnified"), std::string::npos);
  EXPECT_TOOL_ACCEPTS("/usr/bin/xmllint", "xmllint --noout p.svg", scratch);
  EXPECT_TOOL_ACCEPTS("/usr/bin/rsvg-convert", "rsvg-convert p.svg -o p.png", scratch);
  EXPECT_TRUE(FileExists(scratch.Path("p.png")));
}

TEST(CampaignProgramTest, HelpAndAFullDisc) {
  Scratch scratch;
  const RunResult help = RunCampaign(scratch, {"--help"});
  EXPECT_EQ(help.ExitStatus, 0);
  EXPECT_EQ(help.Err, "");
  EXPECT_EQ(help.Out.substr(0, Usage.size()), Usage);
  // Every column of the observations and of the CSV output, with its unit.
  for (const char* column : {"  observer ",
                             "  latitude, longitude     degrees",
                             "  distance ",
                             "Earth radii",
                             "  time                    UT, hh:mm:ss",
                             "  x, y                    the planet on the solar disc, solar radii",
                             "  observer1, observer2 ",
                             "  delta_re ",
                             "  projected_re ",
                             "  w_deg ",
                             "degrees",
                             "  beta_arcsec ",
                             "  pi_arcsec ",
                             "arcseconds",
                             "  au_re ",
                             "  reason ",
                             "  height                  optional: metres",
                             "  date                    optional: UT",
                             "  uncertainty             optional: of x and of y, solar radii",
                             "  --residuals FILE ",
                             "  observer, date, time ",
                             "  predicted_x, predicted_y ",
                             "  residual_x, residual_y  observed less predicted, solar radii",
                             "  status "}) {
    EXPECT_NE(help.Out.find(column), std::string::npos) << column;
  }
  // A failed write to standard output is reported, and the CSV file is not made.
  WriteFile(scratch.Path("setup.txt"), SunAnswers);
  WriteFile(scratch.Path("obs.csv"), Header + Pair);
  const RunResult full = RunProgram(
      CAMPAIGN_BINARY, {.Arguments = {"--setup", "setup.txt", "--csv", "out.csv", "obs.csv"},
                        .WorkingDirectory = scratch.Folder.Path,
                        .Out = OutputKind::DevFull});
  EXPECT_EQ(full.ExitStatus, 1);
  EXPECT_EQ(full.Err, "transit-campaign: standard output: No space left on device\n");
  EXPECT_FALSE(FileExists(scratch.Path("out.csv")));
}

// The command line the three programs share, each run as a process:
// standard output, standard error and the exit status compared exactly.  The
// expected texts are written by hand from the shared rules: -h, --help and
// --version alone, a refusal as "PROGRAM: WHAT: WHY" and "Try 'PROGRAM
// --help'.", exit status 2.
TEST(CommandLineOfTheThreePrograms, OneWayToAskAndToRefuse) {
  struct Program {
    std::string Binary, Name;
  };
  const Program programs[] = {
      {TRANSIT_BINARY, "transit"},
      {ALMANAC_BINARY, "transit-almanac"},
      {CAMPAIGN_BINARY, "transit-campaign"},
  };
  struct Refusal {
    std::vector<std::string> Arguments;
    std::string Message[3];  // WHAT: WHY of transit, transit-almanac, transit-campaign
  };
  const Refusal refusals[] = {
      {{"--version", "extra"},
       {"--version: takes no other argument", "--version: takes no other argument",
        "--version: takes no other argument"}},
      {{"-h", "extra"},
       {"-h: takes no other argument", "-h: takes no other argument",
        "-h: takes no other argument"}},
      {{"extra", "--help"},
       {"--help: takes no other argument", "--help: takes no other argument",
        "--help: takes no other argument"}},
      {{"--bogus"},
       {"--bogus: unknown option", "--bogus: unknown option", "--bogus: unknown option"}},
      {{"--x=v"}, {"--x: unknown option", "--x: unknown option", "--x: unknown option"}},
      {{"-x"}, {"-x: unknown option", "-x: unknown option", "-x: unknown option"}},
      // After "--" every argument is an operand.
      {{"--", "--help"},
       {"--help: unexpected argument", "--help: not a date of the form YYYY-MM-DD",
        "--setup, --date: give one of them"}},
      {{"--planet", "venus", "--planet", "mercury"},
       {"--planet: unknown option", "--planet: given twice", "--planet: given twice"}},
      {{"--planet"},
       {"--planet: unknown option", "--planet: needs a value", "--planet: needs a value"}},
  };
  Scratch scratch;
  for (std::size_t p = 0; p < std::size(programs); ++p) {
    const Program& program = programs[p];
    SCOPED_TRACE(program.Name);
    for (const char* help : {"-h", "--help"}) {
      const RunResult run = RunProgram(
          program.Binary, {.Arguments = {help}, .WorkingDirectory = scratch.Folder.Path});
      EXPECT_EQ(run.ExitStatus, 0) << help;
      EXPECT_EQ(run.Err, "") << help;
      EXPECT_EQ(run.Out.rfind("Usage: " + program.Name + " ", 0), 0u) << help;
      EXPECT_EQ(run.Out.substr(run.Out.size() - 1), "\n") << help;
    }
    const RunResult version = RunProgram(
        program.Binary, {.Arguments = {"--version"}, .WorkingDirectory = scratch.Folder.Path});
    EXPECT_EQ(version.ExitStatus, 0);
    EXPECT_EQ(version.Err, "");
    EXPECT_EQ(version.Out, program.Name + " " TRANSIT_VERSION "\n");
    for (const Refusal& refusal : refusals) {
      SCOPED_TRACE(refusal.Arguments.front());
      const RunResult run = RunProgram(program.Binary, {.Arguments = refusal.Arguments,
                                                        .WorkingDirectory = scratch.Folder.Path});
      EXPECT_EQ(run.ExitStatus, 2);
      EXPECT_EQ(run.Out, "");
      EXPECT_EQ(run.Err, program.Name + ": " + refusal.Message[p] + "\nTry '" + program.Name +
                             " --help'.\n");
    }
  }
}

}  // namespace TRANSIT_TEST_FILE
