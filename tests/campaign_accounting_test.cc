// transit-campaign run as a process on tables that real campaigns send:
// every row is used or accounted for, a warning on standard error for each
// that is not (the run goes on), and a spreadsheet's own ways (columns of
// notes, another encoding, a decimal comma) are named.

#include <algorithm>
#include <cmath>
#include <cstdio>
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

const std::string Date = "2012-06-06";

struct Site {
  std::string Name, Latitude, Longitude;
};

// Sites that see the Sun at 01:30 UT on 6 June 2012, in transit's order:
// two pairs for the almanac.
const Site Tokyo = {"Tokyo", "35.68", "139.69"};
const Site Sydney = {"Sydney", "-33.86", "151.21"};
const Site Honolulu = {"Honolulu", "21.31", "-157.86"};
const Site Manila = {"Manila", "14.6", "120.98"};

// The places of the planet seen from two sites at a time, x1, y1, x2, y2,
// as transit-almanac --answers writes them (its last four lines), each
// moved by a measuring error of 1e-7 solar radii in a fixed pattern: far
// above the rounding of its 9 decimals, so that the fit's residuals and
// verdicts do not hang on the last digit the almanac writes, and far below
// the 1e-5 to which the residuals are shown.
std::vector<std::string> AlmanacPlaces(const std::string& time, const Site& a, const Site& b) {
  static int calls = 0;
  const double sign = calls++ % 2 == 0 ? 1.0 : -1.0;
  const double error[4] = {1e-7 * sign, -1e-7 * sign, -2e-7 * sign, 1e-7 * sign};
  const RunResult run =
      RunProgram(ALMANAC_BINARY,
                 {.Arguments = {"--answers", Date, time, "--site", a.Latitude + "," + a.Longitude,
                                "--site", b.Latitude + "," + b.Longitude}});
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  const std::vector<std::string> lines = Lines(run.Out);
  std::vector<std::string> places;
  for (std::size_t i = 0; i < 4; ++i) {
    const double place = lines.size() < 4 ? 0.0 : std::stod(lines[lines.size() - 4 + i]);
    char text[32];
    std::snprintf(text, sizeof text, "%.9f", place + error[i]);
    places.push_back(text);
  }
  return places;
}

// "name,latitude,longitude,time,x,y" for each of two sites at a time.
std::string Rows(const std::string& time, const Site& a, const Site& b) {
  const std::vector<std::string> p = AlmanacPlaces(time, a, b);
  return a.Name + "," + a.Latitude + "," + a.Longitude + "," + time + "," + p[0] + "," + p[1] +
         "\n" + b.Name + "," + b.Latitude + "," + b.Longitude + "," + time + "," + p[2] + "," +
         p[3] + "\n";
}

const std::string Header = "observer,latitude,longitude,time,x,y\n";

// Four rows of one instant as the almanac sees them (lines 2 to 5): the fit
// takes them whole, with nothing to reject.
std::string Clean() { return Rows("01:30:00", Tokyo, Sydney) + Rows("01:30:00", Honolulu, Manila); }

struct Case {
  const char* Name;
  std::string Observations;
  std::string Mode;      // --date DATE, or --setup
  std::string Warnings;  // standard error, each line after "transit-campaign: "
  int ExitStatus;
  // A line of the report that starts with the row's name and ends with its
  // status, when not empty.
  std::string ReportStart, ReportEnd;
};

std::vector<Case> Cases() {
  const std::string clean = Clean();
  const std::vector<std::string> late = AlmanacPlaces("01:45:30", Tokyo, Sydney);
  const std::vector<std::string> three = AlmanacPlaces("03:10:00", Tokyo, Sydney);
  // By hand, from the setup answers of 01:30 UT (the Sun at right ascension
  // 74.5387 and declination 22.6755 degrees, Greenwich sidereal time
  // 16:59:15 at 0 h, so 18.4916 h or 277.374 degrees at 01:30): the Sun
  // stands in the zenith at 22.6755 N, 74.5387 - 277.374 = -202.836 or
  // 157.164 E, and at its antipode in the nadir.
  const std::string nadir = "Nadir,-22.6755,-22.836,01:30:00,0.14,0.57\n";
  return {
      {"columns a spreadsheet adds",
       "observer,latitude,longitude,Notes,time,x,y,e-mail\n" +
           [&] {
             std::string rows;
             for (const std::string& line : Lines(clean)) {
               const std::size_t third = line.find(',', line.find(',', line.find(',') + 1) + 1);
               rows += line.substr(0, third) + ",cloudy," + line.substr(third + 1) + ",a@b.org\n";
             }
             return rows;
           }(),
       "--date",
       "obs.csv:1: unknown column 'Notes' ignored\nobs.csv:1: unknown column 'e-mail' ignored\n", 0,
       "Tokyo       2012-06-06  01:30:00", "used"},
      {"a row with no partner at its second, in the fit's hour",
       Header + clean + "Late," + Tokyo.Latitude + "," + Tokyo.Longitude + ",01:45:30," + late[0] +
           "," + late[1] + "\n",
       "--date",
       "obs.csv:6: observer 'Late' at 01:45:30: no other observer at this instant: in no pair\n", 0,
       "01:45:30  Late        ", "  no other observer at this instant: in no pair"},
      // Alone in its hour too, it shares the offsets of the nearest hour
      // that holds rows: the fit uses it.
      {"a row alone in its instant and its hour",
       Header + clean + "Later," + Tokyo.Latitude + "," + Tokyo.Longitude + ",03:10:00," +
           three[0] + "," + three[1] + "\n",
       "--date",
       "obs.csv:6: observer 'Later' at 03:10:00: no other observer at this instant: in no pair\n",
       0, "Later       2012-06-06  03:10:00", "  used"},
      {"the Sun in the nadir", Header + clean + nadir, "--date",
       "obs.csv:6: observer 'Nadir' at 01:30:00: the Sun is 90.0 degrees below the horizon "
       "there: not in the fit\n",
       0, "Nadir       2012-06-06  01:30:00", "  Sun 90.0 deg below the horizon"},
      {"a forgotten \"0.\"", Header + clean + "Typo,35.68,139.69,01:30:00,2675,0.5625\n", "--date",
       "obs.csv:6: observer 'Typo' at 01:30:00: the place x = 2675, y = 0.5625 is off the disc "
       "(x^2 + y^2 > 1): not in the fit\n",
       0, "Typo        2012-06-06  01:30:00", "  off the disc"},
      {"a site beyond the ephemeris's",
       "observer,latitude,longitude,distance,time,x,y\n" +
           [&] {
             std::string rows;
             for (const std::string& line : Lines(clean)) {
               const std::size_t second = line.find(',', line.find(',', line.find(',') + 1) + 1);
               rows += line.substr(0, second) + ",1.0," + line.substr(second + 1) + "\n";
             }
             return rows;
           }() +
           "Far,0,0,6000,01:30:00,0.14,0.57\n",
       "--date",
       "obs.csv:6: observer 'Far' at 01:30:00: farther than 5000 Earth radii from the geocentre, "
       "beyond the ephemeris's sites: not in the fit\n",
       0, "Far         2012-06-06  01:30:00" + std::string(2 + 10 + 2 + 10 + 2, ' '),
       "farther than 5000 Earth radii"},
      {"no partner from the setup answers",
       Header + "a,10,20,05:00:00,0.1,0.2\nb,30,40,05:00:00,0.1,0.2\nc,-30,140,05:00:01,0.1,0.2\n",
       "--setup",
       "obs.csv:4: observer 'c' at 05:00:01: no other observer at this instant: in no pair and "
       "not in the fit\n",
       0, "c           05:00:01" + std::string(2 + 10 + 2 + 10 + 2, ' '), "alone at its time"},
      {"a spreadsheet's Windows-1252",
       Header + "a,10,20,05:00:00,0.1,0.2\nZ\xFCrich,30,40,05:00:00,0.1,0.2\n", "--setup",
       "obs.csv:3: not UTF-8 text: save it as CSV UTF-8\n", 1, "", ""},
      {"a decimal comma in a file of commas", Header + "a,35,68,139,69,01:30:00,0.14,0.56\n",
       "--setup",
       "obs.csv:2: 8 fields where the header names 6: is \"35,68\" a number with a decimal comma? "
       "write 35.68 with a decimal point, or separate the fields by ';'\n",
       1, "", ""},
  };
}

// Standard error as the program writes it: "transit-campaign: " before each line.
std::string Prefixed(const std::string& lines) {
  std::string text;
  for (const std::string& line : Lines(lines)) text += "transit-campaign: " + line + "\n";
  return text;
}

TEST(AccountingTest, EveryRowUsedOrNamed) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.Name);
    Scratch scratch;
    WriteFile(scratch.Path("obs.csv"), c.Observations);
    WriteFile(scratch.Path("setup.txt"), "74.95\n22.68\n15.77\n16:57:54\n1.01487\n0.7262\n");
    std::vector<std::string> arguments = {c.Mode};
    arguments.push_back(c.Mode == "--date" ? Date : "setup.txt");
    arguments.push_back("obs.csv");
    const RunResult run = RunProgram(
        CAMPAIGN_BINARY, {.Arguments = arguments, .WorkingDirectory = scratch.Folder.Path});
    EXPECT_EQ(run.ExitStatus, c.ExitStatus);
    EXPECT_EQ(run.Err, Prefixed(c.Warnings));
    if (c.ExitStatus != 0) {
      EXPECT_EQ(run.Out, "");
      continue;
    }
    const std::vector<std::string> lines = Lines(run.Out);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& line) {
                              return line.starts_with(c.ReportStart) && line.ends_with(c.ReportEnd);
                            }))
        << c.ReportStart << "..." << c.ReportEnd << "\n"
        << run.Out;
  }
}

// A gross error is rejected and named with its residual; the rest fit the
// almanac's own places, which give back its own astronomical unit:
// 149,597,870.7 km over 6,378.137 km, 23454.78 Earth radii.
TEST(AccountingTest, AGrossErrorIsRejectedAndNamed) {
  Scratch scratch;
  const std::vector<std::string> p = AlmanacPlaces("01:30:00", Honolulu, Manila);
  // Manila's y with its first decimal digit dropped: 0.5... becomes 0.0...
  ASSERT_EQ(p[3].substr(0, 3), "0.5");
  const std::string typo = "0.0" + p[3].substr(3);
  WriteFile(scratch.Path("obs.csv"),
            Header + Rows("01:30:00", Tokyo, Sydney) + Rows("01:45:00", Tokyo, Sydney) +
                "Honolulu,21.31,-157.86,01:30:00," + p[0] + "," + p[1] +
                "\nManila,14.6,120.98,01:30:00," + p[2] + "," + typo + "\n");
  const RunResult run =
      RunProgram(CAMPAIGN_BINARY, {.Arguments = {"--date", Date, "--residuals", "r.csv", "obs.csv"},
                                   .WorkingDirectory = scratch.Folder.Path});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  // The residual is the digit dropped, -0.5, the fit's error far below 1e-5.
  const std::string start =
      "transit-campaign: obs.csv:7: observer 'Manila' at 01:30:00: y rejected by the fit: residual "
      "-0.50000 solar radii, ";
  EXPECT_EQ(run.Err.substr(0, start.size()), start) << run.Err;
  EXPECT_EQ(Lines(run.Err).size(), 1u) << run.Err;
  const std::vector<std::string> lines = Lines(run.Out);
  const auto unit = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("Astronomical unit");
  });
  ASSERT_NE(unit, lines.end());
  EXPECT_EQ(*unit, "Astronomical unit: 23455 RE +/- 0 RE");
  const std::vector<std::string> csv = Lines(ReadFile(scratch.Path("r.csv")));
  ASSERT_EQ(csv.size(), 1 + 6u);
  EXPECT_EQ(csv[0], "observer,date,time,x,y,predicted_x,predicted_y,residual_x,residual_y,status");
  EXPECT_EQ(csv[6].rfind("Manila,2012-06-06,01:30:00,", 0), 0u) << csv[6];
  EXPECT_NE(csv[6].find(",y rejected ("), std::string::npos) << csv[6];
  for (std::size_t i = 1; i < csv.size(); ++i) {
    SCOPED_TRACE(csv[i]);
    std::vector<std::string> fields;
    std::istringstream in(csv[i]);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    ASSERT_EQ(fields.size(), 10u);
    if (i == 6) {
      EXPECT_EQ(std::stod(fields[3]), std::stod(p[2]));
      EXPECT_EQ(std::stod(fields[4]), std::stod(typo));
    }
    // The predicted place and its residual make the place observed.
    for (std::size_t axis = 0; axis < 2; ++axis) {
      const double observed = std::stod(fields[3 + axis]);
      const double predicted = std::stod(fields[5 + axis]);
      const double residual = std::stod(fields[7 + axis]);
      EXPECT_NEAR(predicted + residual, observed, 1e-15);
      // The rest fit to their measuring error, at most 2e-7.
      if (i != 6 || axis == 0) {
        EXPECT_LT(std::fabs(residual), 1e-6);
      }
    }
    if (i != 6) {
      EXPECT_EQ(fields[9], "used");
    }
  }
}

}  // namespace TRANSIT_TEST_FILE
