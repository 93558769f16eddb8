// transit-campaign run as a process on files of contact timings: bytes in,
// bytes out, exit status and standard error.
//
// The timings are made from the program's own predictions: a first run on
// timings of no meaning gives, in its CSV output, each site's contact at the
// IAU parallax; timed exactly then (to 0.01 s), the campaign must give the
// IAU value back, 23455 RE (206264.806" / 8.794143" = 23454.78), and reject
// exactly the gross errors added.

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/campaign_run.h"
#include "tests/process.h"

namespace TRANSIT_TEST_FILE {

// Drives the transit-campaign binary through the test helpers, writing input files into a scratch
// folder and checking standard output, standard error, exit status and the files written. Predict
// makes a first run whose CSV supplies each site's predicted contact times and statuses. The main
// test types those times back with faults added, keeping each faulty row's line number and
// per-contact tallies, then checks the report line by line, the CSV row by row and the SVG's
// well-formedness. The other tests check that refused input, a failed write to standard output and
// a spreadsheet's format behave as stated, and that help lists the timing columns.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// std::getline drops an empty last field, so one is appended: "a,b," gives "a", "b", "". An empty
// line gives no fields.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.push_back("");
  return fields;
}

// Coordinates stay as text so they go into the timings file exactly as typed.
struct Place {
  std::string Name, Latitude, Longitude;
};

// Observers of the transit of Venus of 2012 around the Pacific, in Asia,
// Australia and the far north; London saw only its end, after sunrise.
const std::vector<Place> Places = {
    {"Tromso", "69.65", "18.96"},      {"Fairbanks", "64.84", "-147.72"},
    {"Honolulu", "21.31", "-157.86"},  {"Tokyo", "35.68", "139.69"},
    {"Sydney", "-33.87", "151.21"},    {"Hobart", "-42.88", "147.33"},
    {"Beijing", "39.90", "116.40"},    {"Manila", "14.60", "120.98"},
    {"Auckland", "-36.85", "174.76"},  {"Seoul", "37.57", "126.98"},
    {"Anchorage", "61.22", "-149.90"}, {"Guam", "13.44", "144.79"},
    {"London", "51.50", "-0.13"},
};
// Index order matters: the main test uses index 2 for III and 3 for IV.
const std::vector<std::string> Contacts = {"I", "II", "III", "IV"};
// Input timing files start with this header; the main test appends a notes column to it.
const std::string Header = "observer,latitude,longitude,contact,time";
// The nine columns read by index: 2 date, 3 time as typed, 4 predicted_iau, 8 status.
const std::string CsvHeader =
    "observer,contact,date,time,predicted_iau,predicted_fit,residual_s,sensitivity_s_per_arcsec,"
    "status";

// Each site's contacts at the IAU parallax, from a first run, and whether
// the site sees them: by observer and contact.
struct Prediction {
  // Time is the predicted_iau column and Status the status column of the first run's CSV.
  std::string Time, Status;
};
// A row with the wrong field count fails its expectation and is left out, so the map can be short;
// the caller asserts its size before using it.
std::map<std::pair<std::string, std::string>, Prediction> Predict(const Scratch& scratch) {
  std::string csv = Header + "\n";
  for (const Place& p : Places) {
    for (const std::string& c : Contacts) {
      // Two decimals are typed because predictions come back with as many decimals as the time
      // typed, which gives the 0.01 s precision the main test types back.
      csv += p.Name + "," + p.Latitude + "," + p.Longitude + "," + c + ",00:00:00.00\n";
    }
  }
  WriteFile(scratch.Path("first.csv"), csv);
  const RunResult run =
      RunCampaign(scratch, {"--date", "2012-06-06", "--csv", "first.out", "first.csv"});
  // EXPECT, not ASSERT: gtest's ASSERT macros only work in functions returning void.
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  std::map<std::pair<std::string, std::string>, Prediction> predictions;
  const std::vector<std::string> rows = Lines(ReadFile(scratch.Path("first.out")));
  // One header row plus four contacts for each of the 13 sites, 53 rows.
  EXPECT_EQ(rows.size(), 1 + 4 * Places.size());
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> f = Fields(rows[i]);
    EXPECT_EQ(f.size(), 9u) << rows[i];
    if (f.size() == 9u) predictions[{f[0], f[1]}] = {f[4], f[8]};
  }
  return predictions;
}

// A time an hour later, within the day.
std::string HourLater(const std::string& time) {
  // Only the two hour digits change: "22:40:12.34" gives "23:40:12.34". The hour must be below 23
  // to stay within the day.
  const int hour = std::stoi(time.substr(0, 2)) + 1;
  return std::string(1, static_cast<char>('0' + hour / 10)) + static_cast<char>('0' + hour % 10) +
         time.substr(2);
}

TEST(CampaignTimingsTest, PredictedTimingsGiveTheIauValueAndTheirFaultsAreNamed) {
  Scratch scratch;
  const auto predicted = Predict(scratch);
  ASSERT_EQ(predicted.size(), 4 * Places.size());
  // London's contacts I and II came before its sunrise; the rest are seen.
  for (const auto& [key, p] : predicted) {
    // London is the only site with contacts before sunrise; every other contact must be used.
    const bool down = key.first == "London" && (key.second == "I" || key.second == "II");
    EXPECT_EQ(p.Status, down ? "not seen: Sun down" : "used") << key.first << " " << key.second;
  }
  // Every timing at its prediction, but Tokyo's III an hour late (a time
  // zone) and Sydney's I typed as IV (its IV not timed).
  std::string csv = Header + ",notes\n";
  int line = 1;
  // Line numbers and times of the faulty rows, for the exact messages checked later.
  int tokyoLine = 0, sydneyLine = 0, londonLines[2] = {0, 0};
  std::string tokyoTime, sydneyTime, londonTimes[2];
  // Index 0 counts rows read; a row's verdict (1, 2 or 3) picks the other column it adds to.
  std::map<std::string, std::vector<int>> expectedCounts;  // read, used, rejected, not seen
  for (const std::string& c : Contacts) expectedCounts[c] = {0, 0, 0, 0};
  for (const Place& p : Places) {
    for (std::size_t c = 0; c < Contacts.size(); ++c) {
      // Sydney's IV is left out so its I, typed as IV, is its only IV. Two IVs with different
      // times would be set aside as a contact timed twice, as an error case below shows.
      if (p.Name == "Sydney" && c == 3) continue;
      std::string contact = Contacts[c];
      // at() cannot throw here: the map was asserted to hold every site and contact.
      std::string time = predicted.at({p.Name, contact}).Time;
      int verdict = 1;
      if (p.Name == "Tokyo" && c == 2) {
        time = HourLater(time);
        tokyoLine = line + 1;
        tokyoTime = time;
        verdict = 2;
      }
      if (p.Name == "Sydney" && c == 0) {
        contact = "IV";
        sydneyLine = line + 1;
        sydneyTime = time;
        verdict = 2;
      }
      if (p.Name == "London" && c < 2) {
        londonLines[c] = line + 1;
        londonTimes[c] = time;
        verdict = 3;
      }
      csv +=
          p.Name + "," + p.Latitude + "," + p.Longitude + "," + contact + "," + time + ",a note\n";
      ++line;
      // Tallies: I 12 read, 11 used, 1 not seen; II 13, 12, 0, 1; III 13, 12, 1, 0; IV 13, 12, 1,
      // 0. In all, 51 read, 47 used, 2 rejected and 2 not seen.
      ++expectedCounts[contact][0];
      ++expectedCounts[contact][verdict];
    }
  }
  WriteFile(scratch.Path("timings.csv"), csv);
  const RunResult run = RunCampaign(
      scratch, {"--date", "2012-06-06", "--csv", "out.csv", "--svg", "out.svg", "timings.csv"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  // The unknown notes column only draws a warning; the run still succeeds.
  EXPECT_EQ(run.Err, "transit-campaign: timings.csv:1: unknown column 'notes' ignored\n");
  const std::vector<std::string> lines = Lines(run.Out);
  // Guards the fixed indices up to 17 used below.
  ASSERT_GT(lines.size(), 20u) << run.Out;
  EXPECT_EQ(lines[0], "Contact timings of the transit of Venus of 2012-06-06");
  EXPECT_EQ(lines[2], "Ephemeris: JPL DE405 (built in, 1959-12-10 to 2060-01-30)");
  EXPECT_EQ(lines[4], "contact      read      used  rejected  not seen");
  // Label padded to 7 characters, then each number right-aligned in 10. For example "III" plus 4
  // spaces, then 13 as 8 spaces and "13", matching the header line's widths.
  auto tally = [](const std::string& label, const std::vector<int>& n) {
    std::string text = label + std::string(7 - label.size(), ' ');
    for (int v : n) {
      const std::string number = std::to_string(v);
      text += std::string(10 - number.size(), ' ') + number;
    }
    return text;
  };
  std::vector<int> all = {0, 0, 0, 0};
  for (std::size_t c = 0; c < Contacts.size(); ++c) {
    EXPECT_EQ(lines[5 + c], tally(Contacts[c], expectedCounts[Contacts[c]]));
    for (int i = 0; i < 4; ++i) all[i] += expectedCounts[Contacts[c]][i];
  }
  EXPECT_EQ(lines[9], tally("all", all));
  EXPECT_EQ(lines[10], "");
  EXPECT_EQ(lines[11], "Rejected as gross errors, beyond 4 times the robust scatter:");
  // Exactly 3600.0 s, because the time typed was its prediction plus one hour.
  EXPECT_EQ(lines[12], "  line " + std::to_string(tokyoLine) + ", Tokyo, contact III at " +
                           tokyoTime + " UT: residual 3600.0 s: an hour off?");
  // The residual is negative because contact I's time is compared with IV's later prediction. Only
  // its sign is fixed, so the line is checked by prefix and suffix.
  const std::string sydney = "  line " + std::to_string(sydneyLine) + ", Sydney, contact IV at " +
                             sydneyTime + " UT: residual -";
  EXPECT_EQ(lines[13].substr(0, sydney.size()), sydney);
  EXPECT_TRUE(lines[13].ends_with(" s: near contact I's time: contact I typed as IV?"))
      << lines[13];
  EXPECT_EQ(lines[14], "");
  EXPECT_EQ(lines[15], "Not seen from the site, not used:");
  for (int c = 0; c < 2; ++c) {
    // The Sun's altitude varies with the contact, so only the text around it is checked.
    const std::string london = "  line " + std::to_string(londonLines[c]) + ", London, contact " +
                               Contacts[c] + " at " + londonTimes[c] +
                               " UT: the Sun is down there (altitude -";
    EXPECT_EQ(lines[16 + c].substr(0, london.size()), london);
    EXPECT_TRUE(lines[16 + c].ends_with(" degrees)")) << lines[16 + c];
  }
  // The astronomical unit line has no fixed index, so it is searched for.
  const auto au = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.starts_with("Astronomical unit");
  });
  ASSERT_NE(au, lines.end());
  // With each used timing at its IAU prediction, the fit gives the IAU value and a spread shown as
  // 0.
  EXPECT_EQ(*au, "Astronomical unit: 23455 RE +/- 0 RE");
  EXPECT_TRUE(std::find(lines.begin(), lines.end(), "Classical methods:") != lines.end());

  // The CSV: every timing, in the order of the file, with its status.
  const std::vector<std::string> rows = Lines(ReadFile(scratch.Path("out.csv")));
  // Header plus one row per timing read: 1 + 51 = 52, equal to the last line number.
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(line));
  EXPECT_EQ(rows[0], CsvHeader);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> f = Fields(rows[i]);
    ASSERT_EQ(f.size(), 9u) << rows[i];
    // Both files start with a header and keep the order of rows, so CSV row i is input line i + 1.
    const int at = static_cast<int>(i) + 1;
    const std::string status = at == tokyoLine    ? "rejected: an hour off?"
                               : at == sydneyLine ? "rejected: contact I typed as IV?"
                               : at == londonLines[0] || at == londonLines[1] ? "not seen: Sun down"
                                                                              : "used";
    EXPECT_EQ(f[8], status) << rows[i];
    // Timed at their predictions, to the hundredth of the second typed.
    if (status == "used") {
      // A used timing typed at its two-decimal prediction must get the same text back as its
      // prediction.
      EXPECT_EQ(f[4], f[3]) << rows[i];
    }
    // The transit began on the 5th and ended on the 6th.
    EXPECT_EQ(f[2], f[3] >= "12" ? "2012-06-05" : "2012-06-06") << rows[i];
  }
  const std::string svg = ReadFile(scratch.Path("out.svg"));
  // rfind from position 0 is a prefix test.
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  // The well-formedness check runs only where xmllint is installed. It runs in the scratch folder
  // so the relative path resolves.
  if (FileExists("/usr/bin/xmllint")) {
    const RunResult checked =
        RunProgram("/usr/bin/xmllint",
                   {.Arguments = {"--noout", "out.svg"}, .WorkingDirectory = scratch.Folder.Path});
    EXPECT_EQ(checked.ExitStatus, 0) << checked.Err;
  }
}

// One refused run: its input, the options placed before the output options and the file name, and
// the exact standard error expected.
struct ErrorCase {
  const char* Name;
  std::string Timings;
  std::vector<std::string> Arguments;  // before the file of timings, t.csv
  std::string Message;                 // standard error
};

// A single well-formed timing, shared by the cases whose fault lies elsewhere.
const std::string Row = "Tokyo,35.68,139.69,I,22:20:00\n";

// Each case asks for both output files and must exit 1 with no output and no file written.
TEST(CampaignTimingsTest, BadTimingsWriteNothing) {
  const ErrorCase cases[] = {
      {"a setup file instead of the ephemeris",
       Header + "\n" + Row,
       {"--setup", "setup.txt"},
       "transit-campaign: t.csv: contact timings are reduced against the ephemeris's contacts: "
       "give --date, not --setup\n"},
      {"no such contact, the only row",
       Header + "\n" + "Tokyo,35.68,139.69,V,22:40:00\n",
       {"--date", "2012-06-06"},
       "transit-campaign: t.csv:2: column 'contact': \"V\" is not a contact I, II, III, IV or 1 "
       "to 4\n"},
      {"a time with a letter",
       Header + "\n" + "Tokyo,35.68,139.69,II,22:4O:00\n",
       {"--date", "2012-06-06"},
       "transit-campaign: t.csv:2: column 'time': \"22:4O:00\" is not a time of day hh:mm:ss, "
       "with up to 6 decimals of a second\n"},
      {"a latitude without its point",
       Header + "\n" + "Tokyo,3568,139.69,II,22:40:00\n",
       {"--date", "2012-06-06"},
       "transit-campaign: t.csv:2: column 'latitude': \"3568\" is not a latitude from -90 to 90 "
       "degrees\n"},
      // Every row set aside: each listed, then the file refused.
      {"a contact timed twice, and nothing else",
       Header + "\n" + Row + "Tokyo,35.68,139.69,I,22:20:05\nTokyo,35.68,139.69,I,22:20:05\n",
       {"--date", "2012-06-06"},
       "transit-campaign: t.csv: 1 line repeats an earlier line and is used once: observer "
       "'Tokyo'\n"
       "transit-campaign: t.csv:2: observer 'Tokyo' gave contact I twice with different times: "
       "lines 2, 3: neither used\n"
       "transit-campaign: t.csv: none of its 3 timings can be used\n"},
      {"no transit that day",
       Header + "\n" + Row,
       {"--date", "2012-06-08"},
       "transit-campaign: 2012-06-08: neither Mercury nor Venus transits on that date: give "
       "--planet\n"},
      {"the other planet",
       Header + "\n" + Row,
       {"--date", "2012-06-06", "--planet", "mercury"},
       "transit-campaign: 2012-06-06: Mercury is not in transit on that date\n"},
      {"no timings",
       Header + "\n",
       {"--date", "2012-06-06"},
       "transit-campaign: t.csv: no timings\n"},
  };
  // SCOPED_TRACE names the failing case in any failure message inside the loop.
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Scratch scratch;
    WriteFile(scratch.Path("t.csv"), c.Timings);
    // Written in every case, so the --setup case has its file and the folder always holds two
    // entries.
    WriteFile(scratch.Path("setup.txt"), "74.95\n22.68\n15.77\n16:57:54\n1.01487\n0.7262\n");
    std::vector<std::string> arguments = c.Arguments;
    // The output options are always added, so a refused run is shown to write neither file.
    arguments.insert(arguments.end(), {"--csv", "out.csv", "--svg", "out.svg", "t.csv"});
    const RunResult run = RunCampaign(scratch, arguments);
    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_EQ(run.Err, c.Message);
    EXPECT_EQ(run.Out, "");
    EXPECT_FALSE(FileExists(scratch.Path("out.csv")));
    EXPECT_FALSE(FileExists(scratch.Path("out.svg")));
    // Counting every entry catches a leftover temporary file whatever its name.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(scratch.Folder.Path)) {
      ++files;
    }
    EXPECT_EQ(files, 2u);  // t.csv and setup.txt: no temporary file
  }
}

// The same timings from standard input, in a spreadsheet's form (';',
// decimal commas, CR LF, columns in another order and case), read alike.
TEST(CampaignTimingsTest, ASpreadsheetsTimingsReadAlike) {
  Scratch scratch;
  // Contacts are written as I, 2, III and iii, and dates are given on some rows and left blank on
  // others.
  const std::string plain = Header + ",date\n" +
                            "Tokyo,35.68,139.69,I,22:18:01.5,2012-06-05\n"
                            "Tokyo,35.68,139.69,2,22:35:40.25,\n"
                            "Sydney,-33.87,151.21,III,04:26:10.75,2012-06-06\n"
                            "Hobart,-42.88,147.33,iii,04:26:30,\n";
  // The same values: ';' separators, decimal commas, CR LF endings, reordered columns with other
  // case, and 3 for III.
  const std::string sheet =
      "TIME;Contact;Longitude;Latitude;Observer;Date\r\n"
      "22:18:01,5;I;139,69;35,68;Tokyo;2012-06-05\r\n"
      "22:35:40,25;II;139,69;35,68;Tokyo;\r\n"
      "04:26:10,75;3;151,21;-33,87;Sydney;2012-06-06\r\n"
      "04:26:30;III;147,33;-42,88;Hobart;\r\n";
  WriteFile(scratch.Path("plain.csv"), plain);
  const RunResult a = RunCampaign(scratch, {"--date", "2012-06-06", "--csv", "a.csv", "plain.csv"});
  // "-" reads the timings from standard input; the sheet is passed as that input.
  const RunResult b = RunCampaign(scratch, {"--date", "2012-06-06", "--csv", "b.csv", "-"}, sheet);
  ASSERT_EQ(a.ExitStatus, 0) << a.Err;
  ASSERT_EQ(b.ExitStatus, 0) << b.Err;
  // Neither form draws a warning.
  EXPECT_EQ(a.Err + b.Err, "");
  EXPECT_EQ(a.Out, b.Out);
  EXPECT_EQ(ReadFile(scratch.Path("a.csv")), ReadFile(scratch.Path("b.csv")));
  const std::vector<std::string> rows = Lines(ReadFile(scratch.Path("a.csv")));
  // Header plus the four timings.
  ASSERT_EQ(rows.size(), 5u);
  // The times as typed, their predictions with as many decimals.
  const std::string starts[] = {
      "Tokyo,I,2012-06-05,22:18:01.5,", "Tokyo,II,2012-06-05,22:35:40.25,",
      "Sydney,III,2012-06-06,04:26:10.75,", "Hobart,III,2012-06-06,04:26:30,"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(rows[1 + i].rfind(starts[i], 0), 0u) << rows[1 + i];
    const std::vector<std::string> f = Fields(rows[1 + i]);
    ASSERT_EQ(f.size(), 9u);
    // The same length means as many decimals: Hobart's "04:26:30" has a prediction of 8
    // characters.
    EXPECT_EQ(f[4].size(), f[3].size()) << rows[1 + i];
  }
}

// A failed write to standard output is reported, and neither output file
// is made: all or none.
TEST(CampaignTimingsTest, AFullDiscWritesNoFile) {
  Scratch scratch;
  WriteFile(scratch.Path("t.csv"), Header + "\n" + Row + "Sydney,-33.87,151.21,I,22:20:00\n");
  // Standard output is a device on which every write fails with no space left, so the failure
  // comes at the report.
  const RunResult full = RunProgram(
      CAMPAIGN_BINARY,
      {.Arguments = {"--date", "2012-06-06", "--csv", "out.csv", "--svg", "out.svg", "t.csv"},
       .WorkingDirectory = scratch.Folder.Path,
       .Out = OutputKind::DevFull});
  EXPECT_EQ(full.ExitStatus, 1);
  EXPECT_EQ(full.Err, "transit-campaign: standard output: No space left on device\n");
  EXPECT_FALSE(FileExists(scratch.Path("out.csv")));
  EXPECT_FALSE(FileExists(scratch.Path("out.svg")));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(scratch.Folder.Path)) {
    ++files;
  }
  // Any temporary output file would have been removed when the run failed.
  EXPECT_EQ(files, 1u);  // t.csv alone: no temporary file
}

TEST(CampaignTimingsTest, HelpNamesTheColumnsOfTimings) {
  Scratch scratch;
  const RunResult help = RunCampaign(scratch, {"--help"});
  EXPECT_EQ(help.ExitStatus, 0);
  // Only these fragments must appear, so the help text around them is free to change.
  for (const char* text :
       {"  contact                 I, II, III, IV or 1 to 4\n",
        "  height                  optional: metres", "  uncertainty             optional: seconds",
        "  date                    optional: YYYY-MM-DD, UT", "  predicted_iau ",
        "  predicted_fit ", "  residual_s ", "  sensitivity_s_per_arcsec ", "  status "}) {
    EXPECT_NE(help.Out.find(text), std::string::npos) << text;
  }
}

}  // namespace TRANSIT_TEST_FILE
