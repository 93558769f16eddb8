// transit-almanac run as a process: its output, its failures, and its
// answers fed to transit.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "almanac/almanac_report.h"
#include "almanac/site_contacts.h"
#include "tests/process.h"

namespace TRANSIT_TEST_FILE {

RunResult Almanac(const std::vector<std::string>& arguments, bool toDevFull = false) {
  return RunProgram(
      ALMANAC_BINARY,
      {.Arguments = arguments, .Out = toDevFull ? OutputKind::DevFull : OutputKind::Captured});
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Whether text has the form of pattern, in which '#' stands for any digit.
bool HasForm(const std::string& text, const std::string& pattern) {
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (pattern[i] == '#' ? text[i] < '0' || text[i] > '9' : text[i] != pattern[i]) return false;
  }
  return true;
}

struct FailureCase {
  std::vector<std::string> Arguments;
  const char* Message;
};

const FailureCase Failures[] = {
    {{"--frobnicate", "2016-05-09"}, "--frobnicate: unknown option"},
    {{"2016-02-30"}, "2016-02-30: no such day in the calendar"},
    {{"2016-5-9"}, "2016-5-9: not a date of the form YYYY-MM-DD"},
    {{"2016-05-09", "25:00:00"}, "25:00:00: not a time of the form hh:mm:ss, 00:00:00 to 23:59:59"},
    {{"2016-05-09", "14:00"}, "14:00: not a time of the form hh:mm:ss, 00:00:00 to 23:59:59"},
    {{"--site", "95,10", "2016-05-09"}, "--site 95,10: latitude beyond 90 degrees"},
    {{"--site", "52,x", "2016-05-09"},
     "--site 52,x: not of the form LAT,LON[,DIST] in decimal numbers"},
    {{"--site", "52", "2016-05-09"}, "--site 52: not of the form LAT,LON[,DIST]"},
    {{"--site", "1,2", "--site", "3,4", "--site", "5,6", "2016-05-09"},
     "--site 5,6: a third site: transit takes two"},
    {{"--answers", "--site", "1,2", "2016-05-09"}, "--answers: needs two sites or none, not one"},
    {{"--transits", "999", "2000"}, "999: year outside 1000 to 3000"},
    {{"--transits", "2000", "3001"}, "3001: year outside 1000 to 3000"},
    {{"--transits", "2000"}, "--transits: needs two years, FROM-YEAR and TO-YEAR"},
    {{"0999-05-09", "--planet", "venus"}, "0999-05-09: year outside 1000 to 3000"},
    {{"--planet", "mars", "2016-05-09"}, "--planet mars: not mercury or venus"},
    {{}, "DATE: missing"},
    {{"2016-05-09", "14:00:00", "extra"}, "extra: unexpected argument"},
    {{"--planet", "venus", "--planet", "mercury", "2016-05-09"}, "--planet: given twice"},
    {{"--planet", "2016-05-09"}, "--planet 2016-05-09: not mercury or venus"},
    {{"--site"}, "--site: needs a value"},
    {{"--site", "52,10,0.5", "2016-05-09"},
     "--site 52,10,0.5: distance below 1 Earth radius: a site on the Earth is at 1, its height "
     "given by --height"},
    {{"--height", "55", "--site", "52,10", "2016-05-09"}, "--height 55: no --site before it"},
    {{"--site", "52,10", "--height", "x", "2016-05-09"}, "--height x: not a number of metres"},
    {{"--sites", "a.csv", "--site", "52,10", "2016-05-09"},
     "--sites: takes no option but --planet, --zone and --ephemeris"},
    {{"--sites", "-", "2016-05-09", "12:00:00"}, "12:00:00: unexpected argument"},
    {{"--planet", "venus", "--sites", "-", "2016-05-09"},
     "2016-05-09: no transit of Venus on that date"},
};

TEST(AlmanacProgram, BadInputIsRefused) {
  for (const FailureCase& c : Failures) {
    const RunResult run = Almanac(c.Arguments);
    EXPECT_EQ(run.ExitStatus, 2) << c.Message;
    EXPECT_EQ(run.Out, "") << c.Message;
    EXPECT_EQ(run.Err,
              std::string("transit-almanac: ") + c.Message + "\nTry 'transit-almanac --help'.\n");
  }
}

// A date without a transit says so, with the nearest transits before and
// after it (the canon's dates), status 1, for the table and for --sites.
TEST(AlmanacProgram, ADateWithoutATransitSaysSo) {
  struct Case {
    std::vector<std::string> Arguments;
    const char* Message;
  };
  const Case cases[] = {
      {{"2024-03-20"},
       "no transit of Mercury or Venus on 2024-03-20; the nearest are Mercury on 2019-11-11 and "
       "Mercury on 2032-11-13"},
      {{"--sites", "-", "2024-03-20"},
       "no transit of Mercury or Venus on 2024-03-20; the nearest are Mercury on 2019-11-11 and "
       "Mercury on 2032-11-13"},
      {{"2033-05-01"},
       "no transit of Mercury or Venus on 2033-05-01; the nearest are Mercury on 2032-11-13 and "
       "Mercury on 2039-11-07"},
      {{"2012-06-07"},
       "no transit of Mercury or Venus on 2012-06-07; the nearest are Venus on 2012-06-06 and "
       "Mercury on 2016-05-09"},
  };
  for (const Case& c : cases) {
    const RunResult run = Almanac(c.Arguments);
    EXPECT_EQ(run.ExitStatus, 1) << c.Message;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, std::string("transit-almanac: ") + c.Message + "\n");
  }
}

// A site in space farther than 5000 Earth radii is refused; nearer, every
// answer is a finite number.  Expected by hand from that limit: 5000 itself
// is kept, and a text beyond it is refused even where its double is 5000.
TEST(AlmanacProgram, AFarSiteIsRefusedANearOneAnswered) {
  struct Case {
    const char* Distance;
    const char* Why;  // nullptr: accepted
  };
  const char* const beyond =
      "distance beyond 5000 Earth radii: a site must be nearer the Earth "
      "than the planet";
  const char* const notNumbers = "not of the form LAT,LON[,DIST] in decimal numbers";
  const Case cases[] = {
      {"1e3", nullptr},    {"5000", nullptr},   {"5000.00000000000001", beyond},
      {"5001", beyond},    {"1e15", beyond},    {"1e300", beyond},
      {"inf", notNumbers}, {"nan", notNumbers}, {"1e400", notNumbers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Distance);
    const std::string site = std::string("-13.48,338.08,") + c.Distance;
    const RunResult run =
        Almanac({"--answers", "--site", "52.374,9.763", "--site", site, "2016-05-09", "14:00:00"});
    if (c.Why != nullptr) {
      EXPECT_EQ(run.ExitStatus, 2);
      EXPECT_EQ(run.Out, "");
      EXPECT_EQ(run.Err, "transit-almanac: --site " + site + ": " + c.Why +
                             "\nTry 'transit-almanac --help'.\n");
      continue;
    }
    EXPECT_EQ(run.ExitStatus, 0);
    // From 1000 Earth radii and more the planet stands degrees from its
    // geocentric place (some 6" per Earth radius for Mercury), off the
    // disc, and the answers say so.
    EXPECT_EQ(run.Err,
              "transit-almanac: site 2 (-13.48,338.08): the planet's centre is off the "
              "Sun's disc at 14:00:00\n");
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 17u);
    for (int i : {0, 1, 2, 4, 5, 13, 14, 15, 16}) {
      char* end = nullptr;
      const double value = std::strtod(lines[i].c_str(), &end);
      EXPECT_TRUE(*end == '\0' && std::isfinite(value)) << "answer " << i + 1 << ": " << lines[i];
    }
  }
}

TEST(AlmanacProgram, AFullOutputIsReported) {
  const RunResult run = Almanac({"--help"}, true);
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Err, "transit-almanac: standard output: No space left on device\n");
}

TEST(AlmanacProgram, HelpAndVersion) {
  const RunResult help = Almanac({"--help"});
  EXPECT_EQ(help.ExitStatus, 0);
  EXPECT_EQ(help.Out.rfind("Usage: transit-almanac [--planet mercury|venus]", 0), 0u);
  const RunResult version = Almanac({"--version"});
  EXPECT_EQ(version.ExitStatus, 0);
  EXPECT_EQ(version.Out.rfind("transit-almanac ", 0), 0u);
}

// The command of the task, with the values of astropy 5.2.1 on JPL's DE405
// (Debian's casacore-data-jpl-de405 read by python3-casacore in place of
// astropy's ephemeris: `almanac/data/de405-reference.py answers`, run once)
// for its answers; tolerances as in the unit tests.
TEST(AlmanacProgram, TheSeventeenAnswersOfTransit) {
  const RunResult run = Almanac(
      {"--answers", "--site", "52.374,9.763", "--site", "-22.56,17.08", "2016-05-09", "15:00:00"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  const std::vector<std::string> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 17u);
  const double expected[] = {46.958663, 17.577786, 15.839682};
  const double tolerance[] = {3e-5, 3e-5, 1e-6};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(std::stod(lines[i]), expected[i], tolerance[i]);
  EXPECT_EQ(lines[3], "15:08:57");
  EXPECT_NEAR(std::stod(lines[4]), 1.00973197, 1e-8);
  EXPECT_NEAR(std::stod(lines[5]), 0.45269447, 1e-8);
  const std::vector<std::string> sites = {"1.0",    "52.374", "9.763",   "1.0",
                                          "-22.56", "17.08",  "15:00:00"};
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.begin() + 13), sites);
  const double disc[] = {-0.1345430, -0.3103364, -0.1321742, -0.3018570};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(std::stod(lines[13 + i]), disc[i], 6e-5);
}

TEST(AlmanacProgram, WithoutATimeTheGreatestTransit) {
  const RunResult run = Almanac({"--site", "52.374,9.763", "2016-05-09"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const std::vector<std::string> lines = Lines(run.Out);
  ASSERT_FALSE(lines.empty());
  // The canon's greatest transit is 14:57:26; DE405's is 14:57:25 (the
  // canon's TT - UT differs), a minute is allowed.
  EXPECT_TRUE(HasForm(lines[0], "Mercury, 2016-05-09 14:5#:## UT (the greatest transit)"))
      << lines[0];
  const std::string minute = lines[0].substr(23, 2);
  EXPECT_TRUE(minute == "56" || minute == "57" || minute == "58") << lines[0];
  const RunResult answers = Almanac({"--answers", "2016-05-09"});
  EXPECT_EQ(Lines(answers.Out).size(), 6u);
  const RunResult midnight = Almanac({"--planet", "venus", "2016-05-09"});
  EXPECT_EQ(Lines(midnight.Out)[0],
            "Venus, 2016-05-09 00:00:00 UT (0 h UT: no transit of Venus on that date)");
}

// TT - UT worked by hand: 2016-05-09 15:00 UT is 2016.352, between the
// observed 67.64 s (2015) and 69.36 s (2020): 68.1 s, with no forecast's
// uncertainty.  2032-11-13 08:54 UT is 2032.8675, t = 7.8675 / 125 =
// 0.062940 of the forecast's cubic: 69.14 - 5.5 t + 525.02 t^2 - 260.18 t^3
// = 70.81 s, uncertain by 0.5 s * 7.8675 = 3.9 s.
TEST(AlmanacProgram, TheTableSaysTheForecastOfTtMinusUt) {
  const RunResult observed = Almanac({"2016-05-09", "15:00:00"});
  ASSERT_EQ(observed.ExitStatus, 0) << observed.Err;
  ASSERT_GE(Lines(observed.Out).size(), 2u);
  EXPECT_EQ(Lines(observed.Out)[1], "TT - UT: 68.1 s; UT1 is taken as UTC");
  const RunResult forecast = Almanac({"2032-11-13", "08:54:00"});
  ASSERT_EQ(forecast.ExitStatus, 0) << forecast.Err;
  ASSERT_GE(Lines(forecast.Out).size(), 2u);
  EXPECT_EQ(Lines(forecast.Out)[1], "TT - UT: 70.8 s (+/- 3.9 s); UT1 is taken as UTC");
  EXPECT_EQ(forecast.Err, "");
}

// In the canon, contacts I and II of 2012 fall on 5 June, the rest on 6 June.
TEST(AlmanacProgram, TheTableDatesTheContactsOfAnotherDay) {
  const RunResult run = Almanac({"2012-06-05"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const std::vector<std::string> lines = Lines(run.Out);
  EXPECT_EQ(lines[0], "Venus, 2012-06-05 00:00:00 UT (0 h UT: no greatest transit on that date)");
  // The end of the contact row of that name.
  auto row = [&](const std::string& name, std::size_t length) {
    for (const std::string& line : lines) {
      if (line.rfind("     " + name, 0) == 0 && line.size() >= length) {
        return line.substr(line.size() - length);
      }
    }
    return std::string();
  };
  EXPECT_TRUE(HasForm(row("I, exterior ingress", 10), "  22:##:##"));
  EXPECT_TRUE(HasForm(row("greatest transit", 19), "2012-06-06 01:##:##"));
}

// A value as wide as its column, or wider, keeps a blank before its unit.
TEST(AlmanacProgram, AWideValueStandsApartFromItsUnit) {
  const RunResult run = Almanac({"--site", "52.37400000000,9.76300000000000001", "2016-05-09"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const std::string label = "  8  geographic latitude";
  const std::string longitude = "  9  geographic longitude, east positive";
  // Labels padded to 5 + 54 characters by hand; the latitude is 14
  // characters, the longitude 19.
  EXPECT_NE(run.Out.find(label + std::string(59 - label.size(), ' ') + "52.37400000000 deg\n"),
            std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find(longitude + std::string(59 - longitude.size(), ' ') +
                         "9.76300000000000001 deg\n"),
            std::string::npos)
      << run.Out;
}

TEST(AlmanacProgram, ASiteWhereTheSunIsDown) {
  // By hand: the antipode of the Sun at 15:00 UT on 9 May 2016.
  const RunResult run = Almanac({"--site", "-17.58,134.1", "2016-05-09", "15:00:00"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_NE(run.Out.find("The Sun is down: the site cannot observe."), std::string::npos);
}

TEST(AlmanacProgram, TheListOfTransits) {
  const RunResult run = Almanac({"--transits", "2012", "2019"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const std::vector<std::string> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Ephemeris: JPL DE405 (built in, 1959-12-10 to 2060-01-30)");
  EXPECT_EQ(lines[1],
            "date       planet  I        II       greatest III      IV       least separation");
  EXPECT_TRUE(HasForm(lines[2],
                      "2012-06-06 Venus   2012-06-05 ##:##:## 2012-06-05 ##:##:## "
                      "##:##:## ##:##:## ##:##:## 55#.#\""))
      << lines[2];
  EXPECT_EQ(lines[3].rfind("2016-05-09 Mercury 11:1", 0), 0u) << lines[3];
  EXPECT_EQ(lines[4].rfind("2019-11-11 Mercury 12:3", 0), 0u) << lines[4];
  // Years beyond DE405 name ERFA's models too, with their error over it.
  const RunResult wide = Almanac({"--transits", "2050", "2070"});
  ASSERT_EQ(wide.ExitStatus, 0) << wide.Err;
  EXPECT_EQ(Lines(wide.Out)[0],
            "Ephemeris: JPL DE405 (built in, 1959-12-10 to 2060-01-30); ERFA Plan94 and Epv00 "
            "(outside the built-in DE405's 1959-12-10 to 2060-01-30; over that span they differ "
            "from DE405 by up to 1.9\" and 17 s in a contact for Mercury, 11\" and 50 s for "
            "Venus)");
}

TEST(AlmanacProgram, AGrazingTransitHasNoInteriorContacts) {
  // Built by hand: greatest transit 2016-05-09 00:30:00, contact I the day
  // before at 23:45:36 (MJD 57516.99), contact IV at 01:12:00.
  almanac::TransitEvent e = {
      almanac::Planet::Mercury, 57516.99, 0.0, 57517.0 + 0.5 / 24.0, 0.0, 57517.05, false, 955.84};
  bool finite = true;
  EXPECT_EQ(almanac::TransitLine(e, finite),
            "2016-05-09 Mercury 2016-05-08 23:45:36 - 00:30:00 - 01:12:00 955.8\"");
  EXPECT_TRUE(finite);
}

// transit's result: 1 AU in Earth radii, from its results block.
long AstronomicalUnit(const std::string& transitOutput) {
  const std::string label = "1 Astronomical Unit (AU) : ";
  const std::size_t at = transitOutput.find(label);
  if (at == std::string::npos) return 0;
  return std::strtol(transitOutput.c_str() + at + label.size(), nullptr, 10);
}

struct EndToEndCase {
  std::vector<std::string> Arguments;
};

// Two sites far apart north and south, both in daylight.
const EndToEndCase EndToEnd[] = {
    {{"--site", "52.374,9.763", "--site", "-22.56,17.08", "2016-05-09", "15:00:00"}},
    {{"--site", "21.307,-157.858", "--site", "-33.857,151.215", "2012-06-06", "01:30:00"}},
    {{"--site", "38.9,-77.04", "--site", "-33.45,-70.67", "2019-11-11", "15:20:00"}},
    {{"--site", "60.17,24.94", "--site", "-26.2,28.05", "2004-06-08", "08:20:00"}},
    // transit's built-in example: site 2 a satellite, placed alike in both programs.
    {{"--site", "52.374,9.763", "--site", "-13.48,338.08,6.61", "2016-05-09", "14:00:00"}},
};

// IAU: 1 AU = 149,597,870.7 km = 23,455 Earth radii of 6,378.137 km.
constexpr double AuInEarthRadii = 149597870.7 / 6378.137;
constexpr double EndToEndTolerance = 0.01;

TEST(AlmanacProgram, TransitRecoversTheAstronomicalUnit) {
  for (const EndToEndCase& c : EndToEnd) {
    std::vector<std::string> arguments = {"--answers"};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    const RunResult almanac = Almanac(arguments);
    ASSERT_EQ(almanac.ExitStatus, 0) << almanac.Err;
    const RunResult transit = RunProgram(TRANSIT_BINARY, {.Input = almanac.Out});
    EXPECT_EQ(transit.ExitStatus, 0) << c.Arguments.back();
    const long au = AstronomicalUnit(transit.Out);
    EXPECT_NEAR(au, AuInEarthRadii, AuInEarthRadii * EndToEndTolerance) << c.Arguments[4];
  }
}

// The fields of a CSV line without quotes (the tests' names have none).
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Seconds since 0 h UT of hh:mm:ss.s.
double ClockSeconds(const std::string& clock) {
  return std::stoi(clock.substr(0, 2)) * 3600.0 + std::stoi(clock.substr(3, 2)) * 60.0 +
         std::stod(clock.substr(6));
}

// A site's own contacts in the table of --site: each event's row, its time
// within 0.1 s of the direct root finding on the full apparent places (the
// program uses the fast contacts and rounds to 0.1 s), and whether the Sun
// is up there, worked by hand from the local times (as in the unit tests):
// at Honolulu the whole transit of 2012 from 12:09 to 18:50 local time
// (sunset 19:15); at London I, II and the greatest transit before sunrise
// (03:45 UT), III and IV after it.
TEST(AlmanacProgram, TheTableGivesEachSitesContacts) {
  const RunResult run = Almanac(
      {"--site", "21.307,-157.858", "--height", "20", "--site", "51.4779,-0.0015", "2012-06-06"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  const std::vector<std::string> lines = Lines(run.Out);
  const std::string height = "     height above the WGS84 ellipsoid";
  EXPECT_NE(run.Out.find(height + std::string(59 - height.size(), ' ') + "20            m\n"),
            std::string::npos);
  EXPECT_NE(run.Out.find(height + std::string(59 - height.size(), ' ') + "0             m\n"),
            std::string::npos);
  almanac::TransitEvent event;
  ASSERT_TRUE(almanac::TransitOnDate(almanac::Planet::Venus, {2012, 6, 6}, event));
  const almanac::Site sites[] = {{21.307, -157.858, 1.0, 20.0}, {51.4779, -0.0015, 1.0}};
  const char* const visible[] = {"yyyyy", "nnnyy"};
  const char* const labels[] = {"I, exterior ingress", "II, interior ingress", "greatest transit",
                                "III, interior egress", "IV, exterior egress"};
  constexpr double June5 = 56083.0;
  for (int s = 0; s < 2; ++s) {
    const std::string heading = "Contacts seen from site " + std::to_string(s + 1) + ", UT;";
    std::size_t at = 0;
    while (at < lines.size() && lines[at].rfind(heading, 0) != 0) ++at;
    ASSERT_LT(at + 7, lines.size()) << heading;
    const almanac::SiteContacts direct = almanac::DirectSiteContacts(event, sites[s], 1.0);
    for (int i = 0; i < 5; ++i) {
      const std::string& row = lines[at + 3 + i];
      SCOPED_TRACE(row);
      ASSERT_EQ(row.rfind(std::string("     ") + labels[i], 0), 0u);
      std::istringstream fields(row.substr(27));
      std::string first, clock, altitude, angle, zenith, up;
      fields >> first;
      const bool dated = first[4] == '-';  // 5 June, before the date asked for
      if (dated) {
        fields >> clock;
      } else {
        clock = first;
      }
      fields >> altitude >> angle >> zenith >> up;
      const double seconds = ClockSeconds(clock) + (dated ? 0.0 : 86400.0);
      EXPECT_NEAR(seconds, (direct.Events[i].UtMjd - June5) * 86400.0, 0.1);
      EXPECT_NEAR(std::stod(altitude), direct.Events[i].SunAltitudeDeg, 0.05);
      EXPECT_EQ(up, visible[s][i] == 'y' ? "yes" : "no");
    }
  }
}

// 1937: Mercury grazes the limb; from 60 N 0 E it misses the disc (see the
// unit tests).  In 2012 Rio de Janeiro is in its night from I to IV.
TEST(AlmanacProgram, ASiteThatSeesNoneOfTheTransit) {
  const RunResult misses = Almanac({"--site", "60,0", "1937-05-11"});
  ASSERT_EQ(misses.ExitStatus, 0) << misses.Err;
  EXPECT_NE(misses.Out.find("\nFrom site 1 the planet misses the Sun's disc: no contacts.\n"),
            std::string::npos);
  const RunResult night = Almanac({"--site", "-22.91,-43.17", "2012-06-06"});
  ASSERT_EQ(night.ExitStatus, 0) << night.Err;
  EXPECT_NE(night.Out.find(
                "\n     The Sun stays down from I to IV: the site sees none of the transit.\n"),
            std::string::npos);
}

// --sites: one row per site and event, in the file's order; names written
// back as CSV fields; a site that sees none of the transit named on
// standard error; an unknown column ignored with a warning.  The visible
// events by hand as above (Longyearbyen: the midnight Sun); the times
// within 0.1 s of the direct solution.
TEST(AlmanacProgram, SitesFromAFile) {
  const std::string csv =
      "Observer;Latitude;Longitude;Height;e-mail\n"
      "Honolulu;21,307;-157,858;20;a@b\n"
      "\"Rio; Brazil\";-22.91;-43.17;;\n"
      "\"#1 school\";78.22;15.65;;\n"
      "London;51.4779;-0.0015;45;\n";
  const RunResult run =
      RunProgram(ALMANAC_BINARY, {.Input = csv, .Arguments = {"--sites", "-", "2012-06-06"}});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(run.Err,
            "transit-almanac: standard input:1: unknown column 'e-mail' ignored\n"
            "transit-almanac: standard input:3: observer 'Rio; Brazil' sees no transit: the Sun "
            "stays below the horizon from contact I to IV\n");
  std::vector<std::string> lines = Lines(run.Out);
  // The ephemeris, the header, five events and sunrise and sunset for
  // Honolulu and London, the polar day's row for Longyearbyen.
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[0], "# Ephemeris: JPL DE405 (built in, 1959-12-10 to 2060-01-30)");
  lines.erase(lines.begin());
  EXPECT_EQ(
      lines[0],
      "observer,event,date,time,sun_altitude_deg,position_angle_deg,zenith_angle_deg,visible");
  almanac::TransitEvent event;
  ASSERT_TRUE(almanac::TransitOnDate(almanac::Planet::Venus, {2012, 6, 6}, event));
  struct Expected {
    const char* Field;
    almanac::Site Where;
    const char* Visible;
  };
  const Expected expected[] = {{"Honolulu", {21.307, -157.858, 1.0, 20.0}, "yyyyy"},
                               {"\"#1 school\"", {78.22, 15.65, 1.0}, "yyyyy"},
                               {"London", {51.4779, -0.0015, 1.0, 45.0}, "nnnyy"}};
  const char* const events[] = {"I", "II", "greatest", "III", "IV"};
  constexpr double June5 = 56083.0;
  const int firstRow[] = {1, 8, 14};
  for (int s = 0; s < 3; ++s) {
    const almanac::SiteContacts direct = almanac::DirectSiteContacts(event, expected[s].Where, 1.0);
    for (int i = 0; i < 5; ++i) {
      const std::string& line = lines[firstRow[s] + i];
      SCOPED_TRACE(line);
      const std::vector<std::string> f = Fields(line);
      ASSERT_EQ(f.size(), 8u);
      EXPECT_EQ(f[0], expected[s].Field);
      EXPECT_EQ(f[1], events[i]);
      EXPECT_TRUE(f[2] == "2012-06-05" || f[2] == "2012-06-06");
      EXPECT_TRUE(HasForm(f[3], "##:##:##.#"));
      const double seconds = ClockSeconds(f[3]) + (f[2] == "2012-06-06" ? 86400.0 : 0.0);
      EXPECT_NEAR(seconds, (direct.Events[i].UtMjd - June5) * 86400.0, 0.1);
      EXPECT_NEAR(std::stod(f[4]), direct.Events[i].SunAltitudeDeg, 0.05);
      EXPECT_NEAR(std::stod(f[5]), direct.Events[i].PositionAngleDeg, 0.05);
      EXPECT_EQ(f[7], expected[s].Visible[i] == 'y' ? "yes" : "no");
    }
  }
  // Sunrise and sunset against astropy on DE405 (sun_rise_set_test.cc's
  // table: Honolulu at 21.31, -157.86, London), within a minute.
  struct SunRow {
    int Line;
    const char* Start;
    double Mjd;
  };
  const SunRow sunRows[] = {{6, "Honolulu,sunrise,2012-06-05,", 56083.658798},
                            {7, "Honolulu,sunset,2012-06-06,", 56084.216393},
                            {19, "London,sunrise,2012-06-06,", 56084.156344},
                            {20, "London,sunset,2012-06-06,", 56084.842257}};
  for (const SunRow& row : sunRows) {
    const std::string& line = lines[row.Line];
    ASSERT_EQ(line.rfind(row.Start, 0), 0u) << line;
    const std::vector<std::string> f = Fields(line);
    ASSERT_EQ(f.size(), 8u) << line;
    const double day = f[2] == "2012-06-06" ? 56084.0 : 56083.0;
    EXPECT_NEAR(day * 86400.0 + ClockSeconds(f[3]), row.Mjd * 86400.0, 60.0) << line;
    EXPECT_EQ(f[4] + f[5] + f[6] + f[7], "-0.8") << line;
  }
  EXPECT_EQ(lines[13], "\"#1 school\",polar_day,2012-06-06,,,,,yes");
}

TEST(AlmanacProgram, ASiteFromWhichThePlanetMissesTheDisc) {
  const RunResult run = RunProgram(
      ALMANAC_BINARY, {.Input = "observer,latitude,longitude\n20 S 60 E,-20,60\n60 N 0 E,60,0\n",
                       .Arguments = {"--sites", "-", "1937-05-11"}});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(run.Err,
            "transit-almanac: standard input:3: observer '60 N 0 E' sees no transit: the planet "
            "misses the Sun's disc from there\n");
  std::vector<std::string> lines = Lines(run.Out);
  // 1937 lies before DE405: ERFA's models, named with their error.
  ASSERT_EQ(lines.size(), 7u);  // no contacts II and III: the planet grazes the limb
  EXPECT_EQ(lines[0].rfind("# Ephemeris: ERFA Plan94 and Epv00 (outside the built-in DE405's", 0),
            0u);
  lines.erase(lines.begin());
  EXPECT_EQ(lines[1].rfind("20 S 60 E,I,1937-05-11,", 0), 0u);
  EXPECT_EQ(lines[2].rfind("20 S 60 E,greatest,1937-05-11,", 0), 0u);
  EXPECT_EQ(lines[3].rfind("20 S 60 E,IV,1937-05-11,", 0), 0u);
  EXPECT_EQ(lines[4].rfind("20 S 60 E,sunrise,", 0), 0u);
  EXPECT_EQ(lines[5].rfind("20 S 60 E,sunset,", 0), 0u);
}

// Every error of the file, placed at its line, exit status 1 and nothing on
// standard output.
TEST(AlmanacProgram, AFileOfSitesWithAnError) {
  const std::string header = "observer,latitude,longitude,height\n";
  struct Case {
    std::string Csv;
    const char* Message;
  };
  const Case cases[] = {
      {header + "a,52,10,0\nb,95,10,0\n", "3: column 'latitude': \"95\" is beyond 90 degrees"},
      {header + "a,52,1O,0\n", "2: column 'longitude': \"1O\" is not a number"},
      {header + "a,52,10,200000\n",
       "2: column 'height': \"200000\" is a height outside -1000 to 100000 metres"},
      {header + "a,52,10\n", "2: 3 fields where the header names 4"},
      {header + "a,52,10,0\na,53,11,0\n", "3: observer 'a' twice (first on line 2)"},
      {header + ",52,10,0\n", "2: column 'observer': \"\" is no name"},
      {"observer,latitude\na,52\n", "1: column 'longitude' is missing"},
      {header, "no sites"},
      {"", "no header and no sites"},
      {header + "\"a,52,10,0\n", "2: a quoted field is not closed"},
  };
  for (const Case& c : cases) {
    const RunResult run =
        RunProgram(ALMANAC_BINARY, {.Input = c.Csv, .Arguments = {"--sites", "-", "2012-06-06"}});
    EXPECT_EQ(run.ExitStatus, 1) << c.Message;
    EXPECT_EQ(run.Out, "");
    const std::string place =
        std::string(c.Message).find(':') < 4 ? "standard input:" : "standard input: ";
    EXPECT_EQ(run.Err, "transit-almanac: " + place + c.Message + "\n");
  }
  const RunResult missing = Almanac({"--sites", "/nonexistent/sites.csv", "2012-06-06"});
  EXPECT_EQ(missing.ExitStatus, 1);
  EXPECT_EQ(missing.Err, "transit-almanac: /nonexistent/sites.csv: No such file or directory\n");
  const RunResult full =
      RunProgram(ALMANAC_BINARY, {.Input = header + "Honolulu,21.307,-157.858,0\n",
                                  .Arguments = {"--sites", "-", "2012-06-06"},
                                  .Out = OutputKind::DevFull});
  EXPECT_EQ(full.ExitStatus, 1);
  EXPECT_EQ(full.Err, "transit-almanac: standard output: No space left on device\n");
}

// --answers warns where transit's reduction will take site 2 to the
// geocentre, and transit, handed the answers, says that it did: the
// almanac applies the rule to the very texts transit reads.  Stockholm and
// Cape Town on 2003-05-07 at 07:52:22 are caught in either order (13015 RE
// from transit, 44% low); Tokyo with Cape Town only with Cape Town as site
// 2 (see the unit tests).  The answers themselves are the 17 lines as
// ever.
TEST(AlmanacProgram, TheAnswersWarnOfTheGeocentreRule) {
  struct Case {
    const char* Site1;
    const char* Site2;
    const char* Warning;  // after "transit-almanac: site 2 (SITE 2): transit takes ... deg); "
  };
  const Case cases[] = {
      {"59.33,18.07", "-33.92,18.42",
       "given the other way round, transit takes site 1 (59.33,18.07) there too"},
      {"-33.92,18.42", "59.33,18.07",
       "given the other way round, transit takes site 1 (-33.92,18.42) there too"},
      {"35.68,139.69", "-33.92,18.42", "giving the sites the other way round avoids it"},
      {"-33.92,18.42", "35.68,139.69", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Site1) + " " + c.Site2);
    const RunResult almanac =
        Almanac({"--answers", "--site", c.Site1, "--site", c.Site2, "2003-05-07", "07:52:22"});
    ASSERT_EQ(almanac.ExitStatus, 0);
    EXPECT_EQ(Lines(almanac.Out).size(), 17u);
    const std::string expected =
        c.Warning == nullptr
            ? ""
            : "transit-almanac: site 2 (" + std::string(c.Site2) +
                  "): transit takes it to the geocentre at 07:52:22 (|latitude x theta| <= 1 "
                  "deg); " +
                  c.Warning + "\n";
    EXPECT_EQ(almanac.Err, expected);
    const RunResult transit = RunProgram(TRANSIT_BINARY, {.Input = almanac.Out});
    EXPECT_EQ(transit.Out.find("Site 2 is taken at the geocentre") != std::string::npos,
              c.Warning != nullptr);
  }
  const RunResult night = Almanac({"--answers", "--site", "21.307,-157.858", "--site",
                                   "35.68,139.69", "2003-05-07", "07:52:22"});
  EXPECT_EQ(night.Err,
            "transit-almanac: site 1 (21.307,-157.858): the Sun is down there at 07:52:22 "
            "(altitude -36.1 deg): the site cannot observe\n");
}

}  // namespace TRANSIT_TEST_FILE

namespace TRANSIT_TEST_FILE {

// A folder of the test's own, removed with its files at the end.
struct TestFolder {
  std::string Path;
  TestFolder() {
    char name[] = "/tmp/almanac-test-XXXXXX";
    Path = mkdtemp(name) != nullptr ? name : "";
  }
  ~TestFolder() { std::system(("rm -rf '" + Path + "'").c_str()); }
  std::string File(const std::string& name) const { return Path + "/" + name; }
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Spill(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

// The built-in DE405 as the file it was assembled from.
std::string BuiltInFile() {
  const std::string here = __FILE__;
  return here.substr(0, here.rfind("tests/")) + "almanac/data/de405.bin";
}

// The same file in the other byte order: JPL's format is records of 4-byte
// integers and 8-byte doubles, and the header's fields are at fixed places
// (titles and names are text); every data record is doubles.
std::string ByteSwapped(const std::string& file, std::size_t recordBytes) {
  std::string out = file;
  auto swap = [&](std::size_t at, std::size_t width) {
    for (std::size_t i = 0; i < width / 2; ++i) std::swap(out[at + i], out[at + width - 1 - i]);
  };
  for (std::size_t at = 2652; at < 2676; at += 8) swap(at, 8);  // the span
  swap(2676, 4);                                                // the count of constants
  swap(2680, 8);                                                // AU
  swap(2688, 8);                                                // EMRAT
  for (std::size_t at = 2696; at < 2856; at += 4) swap(at, 4);  // the layout, DE number
  for (std::size_t at = recordBytes; at < file.size(); at += 8) swap(at, 8);
  return out;
}

// The table without its ephemeris line, which names the file.
std::string WithoutEphemerisLine(const std::string& table) {
  const std::size_t at = table.find("Ephemeris: ");
  if (at == std::string::npos) return table;
  return table.substr(0, at) + table.substr(table.find('\n', at) + 1);
}

// DE405 given as a file, in either byte order, or by TRANSIT_EPHEMERIS, gives
// the built-in's numbers, and the table names the file.
TEST(AlmanacProgram, AJplFileGivesTheSameNumbers) {
  const std::vector<std::string> request = {"--site", "47.07,15.44", "2032-11-13"};
  const RunResult builtIn = Almanac(request);
  ASSERT_EQ(builtIn.ExitStatus, 0) << builtIn.Err;
  EXPECT_NE(builtIn.Out.find("\nEphemeris: JPL DE405 (built in, 1959-12-10 to 2060-01-30)\n"),
            std::string::npos);
  TestFolder folder;
  const std::string little = BuiltInFile();
  const std::string big = folder.File("de405-big-endian.bin");
  constexpr std::size_t RecordBytes = 686 * 8;  // make-de405.py's record
  ASSERT_TRUE(Spill(big, ByteSwapped(Slurp(little), RecordBytes)));
  for (const std::string& file : {little, big}) {
    std::vector<std::string> arguments = {"--ephemeris", file};
    arguments.insert(arguments.end(), request.begin(), request.end());
    const RunResult run = Almanac(arguments);
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_NE(run.Out.find("\nEphemeris: JPL DE405 (" + file + ")\n"), std::string::npos);
    EXPECT_EQ(WithoutEphemerisLine(run.Out), WithoutEphemerisLine(builtIn.Out)) << file;
  }
  std::vector<std::string> viaEnvironment = {"TRANSIT_EPHEMERIS=" + big, ALMANAC_BINARY};
  viaEnvironment.insert(viaEnvironment.end(), request.begin(), request.end());
  const RunResult run = RunProgram("/usr/bin/env", {.Arguments = viaEnvironment});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(WithoutEphemerisLine(run.Out), WithoutEphemerisLine(builtIn.Out));
}

// A file that is not an ephemeris, one that is missing, and a date outside
// the file's span: one line naming the file (and the span), status 1.
TEST(AlmanacProgram, AFileThatIsNoEphemerisOrADateOutsideIt) {
  TestFolder folder;
  const std::string text = folder.File("notes.txt");
  ASSERT_TRUE(Spill(text, std::string(6000, 'x')));
  const std::string de405 = BuiltInFile();
  struct Case {
    std::vector<std::string> Arguments;
    std::string Err;
  };
  const Case cases[] = {
      {{"--ephemeris", text, "2032-11-13"},
       text + ": not a JPL binary ephemeris (no DE number in its header)"},
      {{"--ephemeris", folder.File("none.bin"), "2032-11-13"},
       folder.File("none.bin") + ": No such file or directory"},
      {{"--ephemeris", de405, "2117-12-11"},
       "2117-12-11: outside the ephemeris JPL DE405 (" + de405 +
           "), which spans 1959-12-10 to 2060-01-30"},
      {{"--ephemeris", de405, "--transits", "2050", "2070"},
       "2050 to 2070: outside the ephemeris JPL DE405 (" + de405 +
           "), which spans 1959-12-10 to 2060-01-30"},
  };
  for (const Case& c : cases) {
    const RunResult run = Almanac(c.Arguments);
    EXPECT_EQ(run.ExitStatus, 1) << c.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "transit-almanac: " + c.Err + "\n");
  }
  const RunResult environment = RunProgram(
      "/usr/bin/env", {.Arguments = {"TRANSIT_EPHEMERIS=" + text, ALMANAC_BINARY, "2032-11-13"}});
  EXPECT_EQ(environment.ExitStatus, 1);
  EXPECT_EQ(environment.Err, "transit-almanac: TRANSIT_EPHEMERIS=" + text +
                                 ": not a JPL binary ephemeris (no DE number in its header)\n");
}

// --zone: each event and sunrise and sunset in local time; Graz keeps CET
// (+01:00) in November, so each local time is its UT plus an hour, worked
// from the UT rows of the same table.  A zone that is none is refused.
TEST(AlmanacProgram, LocalTimesOfAZone) {
  const RunResult run = Almanac({"--zone", "Europe/Vienna", "--site", "47.07,15.44", "2032-11-13"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const std::vector<std::string> lines = Lines(run.Out);
  std::size_t at = 0;
  while (at < lines.size() && lines[at] != "Local time, Europe/Vienna:") ++at;
  ASSERT_EQ(at + 8, lines.size()) << run.Out;
  const char* const labels[] = {"I, exterior ingress",
                                "II, interior ingress",
                                "greatest transit",
                                "III, interior egress",
                                "IV, exterior egress",
                                "sunrise",
                                "sunset"};
  for (int i = 0; i < 7; ++i) {
    const std::string label = std::string("     ") + labels[i];
    const std::string& local = lines[at + 1 + i];
    SCOPED_TRACE(local);
    ASSERT_EQ(local.rfind(label, 0), 0u);
    std::size_t ut = 0;
    while (ut < at && lines[ut].rfind("Contacts seen from site 1", 0) != 0) ++ut;
    while (ut < at && lines[ut].rfind(label, 0) != 0) ++ut;
    ASSERT_LT(ut, at);
    const std::string utClock = lines[ut].substr(27, 10);
    const double seconds = ClockSeconds(utClock) + 3600.0;
    char expected[64];
    std::snprintf(expected, sizeof expected, "2032-11-13 %02d:%02d:%04.1f CET (+01:00)",
                  static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60) % 60,
                  std::fmod(seconds, 60.0));
    EXPECT_EQ(local.substr(27), expected);
  }
  const RunResult wrong = Almanac({"--zone", "Europe/Vienn", "--site", "47,15", "2032-11-13"});
  EXPECT_EQ(wrong.ExitStatus, 2);
  EXPECT_EQ(wrong.Err,
            "transit-almanac: --zone Europe/Vienn: no such time zone in /usr/share/zoneinfo\n"
            "Try 'transit-almanac --help'.\n");
}

// A zone column: its zone for each site, --zone for a site without one, and
// an error at the line of a zone that is none.  Tokyo keeps JST (+09:00),
// London is on BST (+01:00) in June.
TEST(AlmanacProgram, AZoneColumnInTheFileOfSites) {
  const std::string csv =
      "observer,latitude,longitude,zone\n"
      "Tokyo,35.68,139.69,Asia/Tokyo\n"
      "London,51.4779,-0.0015,\n";
  const RunResult run = RunProgram(
      ALMANAC_BINARY,
      {.Input = csv, .Arguments = {"--zone", "Europe/London", "--sites", "-", "2012-06-06"}});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  std::vector<std::string> lines = Lines(run.Out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "# Ephemeris: JPL DE405 (built in, 1959-12-10 to 2060-01-30)");
  lines.erase(lines.begin());
  EXPECT_EQ(lines[0],
            "observer,event,date,time,sun_altitude_deg,position_angle_deg,zenith_angle_deg,"
            "visible,local_date,local_time,zone");
  int checked = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = Fields(lines[i]);
    ASSERT_EQ(f.size(), 11u) << lines[i];
    const bool tokyo = f[0] == "Tokyo";
    EXPECT_EQ(f[10], tokyo ? "JST +09:00" : "BST +01:00") << lines[i];
    const double ut = (f[2] == "2012-06-06" ? 86400.0 : 0.0) + ClockSeconds(f[3]);
    const double local = (f[8] == "2012-06-06" ? 86400.0 : 0.0) +
                         (f[8] == "2012-06-07" ? 172800.0 : 0.0) + ClockSeconds(f[9]);
    EXPECT_NEAR(local - ut, tokyo ? 32400.0 : 3600.0, 1e-6) << lines[i];
    ++checked;
  }
  EXPECT_EQ(checked, 14);
  const RunResult wrong = RunProgram(
      ALMANAC_BINARY, {.Input = "observer,latitude,longitude,zone\nBase,10,20,Mars/Base\n",
                       .Arguments = {"--sites", "-", "2012-06-06"}});
  EXPECT_EQ(wrong.ExitStatus, 1);
  EXPECT_EQ(wrong.Out, "");
  EXPECT_EQ(wrong.Err,
            "transit-almanac: standard input:2: column 'zone': \"Mars/Base\" is no such time zone "
            "in /usr/share/zoneinfo\n");
}

// --svg: a well-formed picture that renders; each contact's planet stands at
// the zenith angle of the table (measured from the zenith towards the left
// on the picture, within 0.5 degree), and the contacts with the Sun down are
// drawn as such (London, 2012: I, II and the greatest transit before
// sunrise).
TEST(AlmanacProgram, APictureOfTheDiscAsTheSiteSeesIt) {
  TestFolder folder;
  const std::string svg = folder.File("london.svg");
  const RunResult run =
      Almanac({"--site", "51.4779,-0.0015", "--zone", "Europe/London", "--svg", svg, "2012-06-06"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const std::string picture = Slurp(svg);
  ASSERT_FALSE(picture.empty());
  if (std::system("command -v xmllint > /dev/null") == 0) {
    EXPECT_EQ(std::system(("xmllint --noout '" + svg + "'").c_str()), 0);
  }
  if (std::system("command -v rsvg-convert > /dev/null") == 0) {
    EXPECT_EQ(std::system(("rsvg-convert '" + svg + "' -o '" + folder.File("l.png") + "'").c_str()),
              0);
  }
  const std::vector<std::string> lines = Lines(run.Out);
  const char* const marks[] = {"I", "II", "G", "III", "IV"};
  const char* const labels[] = {"I, exterior ingress", "II, interior ingress", "greatest transit",
                                "III, interior egress", "IV, exterior egress"};
  const bool down[] = {true, true, true, false, false};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(marks[i]);
    const std::string id = std::string("<circle id=\"contact-") + marks[i] + "\" class=\"";
    const std::size_t at = picture.find(id);
    ASSERT_NE(at, std::string::npos);
    double cx = 0.0, cy = 0.0;
    const std::string tail = picture.substr(at + id.size());
    EXPECT_EQ(tail.rfind(down[i] ? "planet-below\"" : "planet\"", 0), 0u);
    ASSERT_EQ(std::sscanf(tail.c_str() + tail.find("cx="), "cx=\"%lf\" cy=\"%lf\"", &cx, &cy), 2);
    // The picture's disc: centre 320, 330.
    const double zenith =
        std::fmod(std::atan2(-(cx - 320.0), -(cy - 330.0)) * 180.0 / M_PI + 360.0, 360.0);
    std::size_t row = 0;
    while (row < lines.size() && lines[row].rfind("Contacts seen from site 1", 0) != 0) ++row;
    while (row < lines.size() && lines[row].rfind(std::string("     ") + labels[i], 0) != 0) ++row;
    ASSERT_LT(row, lines.size());
    std::istringstream fields(lines[row].substr(27));
    std::string first, clock, altitude, angle, table;
    fields >> first;
    if (first[4] == '-') fields >> clock;  // a date before the clock
    fields >> altitude >> angle >> table;
    const double gap = std::fabs(std::remainder(zenith - std::stod(table), 360.0));
    // The greatest transit lies inside the disc, where 0.1 px is a wider angle.
    EXPECT_LE(gap, i == 2 ? 1.0 : 0.5) << zenith << " " << table;
  }
  const RunResult two = Almanac({"--site", "1,2", "--site", "3,4", "--svg", svg, "2012-06-06"});
  EXPECT_EQ(two.ExitStatus, 2);
  EXPECT_EQ(two.Err, "transit-almanac: --svg " + svg +
                         ": needs one --site, on the Earth\n"
                         "Try 'transit-almanac --help'.\n");
}

}  // namespace TRANSIT_TEST_FILE
