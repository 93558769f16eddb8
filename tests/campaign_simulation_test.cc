// transit-campaign on simulated campaigns: contact timings and positions of
// the transits of Venus of 2004 (observers mostly in Europe) and 2012
// (around the Pacific) and of Mercury of 2016, 2019 and 2032, each with
// measuring noise and 5% gross errors, reduced by the real program.
//
// The noise-free campaigns in tests/data come from an independent
// implementation: astropy 5.2.1 with its builtin ephemeris (ERFA's epv00 and
// plan94), by `examples/astropy-reference.py campaigns`, run once (it needs
// python3-astropy; each file's header says how it was made and how well it
// fixes the parallax).  Each observer's timings are the contacts seen from
// its site with the Sun at least 5 degrees high; its positions, x and y on
// the disc at even minutes.  Their sign_slip columns say how far the contact
// or the place moves when the site's longitude changes sign, so that only a
// slip that is a gross error is made one.
//
// Each draw adds normal noise (splitmix64 and Box-Muller, seeded per
// campaign, kind and draw) and turns 5% of the rows into gross errors of the
// kinds campaigns have: a contact I reported as III (or II as IV, and back),
// a time an hour off, a longitude's sign, a forgotten "0." in a coordinate
// (x = 2675 for 0.2675), a digit moved (y = 0.05565 for 0.5565).  The least-
// squares astronomical unit of each draw must lie within 3 of its own errors
// of the IAU value, the mean of 20 draws within 0.1% of it, and the rows that
// are not used must be exactly the gross errors.
//
// Then errors that one row does not show: 40% of one country's observers
// with clocks 20 s fast, contact II timings named I with small stated
// uncertainties, one site's 50 positions from an off-centre camera; and the
// error with gross errors against the same noise without them.  The truth
// is the astropy campaigns' own, 23,454.79 RE.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numbers>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/campaign_simulation.h"
#include "tests/process.h"

namespace TRANSIT_TEST_FILE {

using namespace campaign_simulation;

constexpr double AllowedErrors = 3.0;       // of a draw's own error
constexpr double AllowedMeanShare = 0.001;  // of the mean of the draws
constexpr int Draws = 20;
constexpr double GrossShare = 0.05;
// A draw's noise stays within this many sigma.  A clean row beyond the
// rejection limit (4 sigma of the robust scatter) would be rejected rightly,
// and would spoil the check that the rows rejected are the gross errors.
constexpr double NoiseLimit = 3.5;
// A longitude's sign slip is made only where it moves the timing or the
// place by this many sigma or more: elsewhere it is no gross error.
constexpr double SlipSigmas = 12.0;
// The digit moved (0.5565 to 0.05565) only in a coordinate this large.
constexpr double LeastMovedCoordinate = 0.2;
// A time an hour off stays this far inside the geocentric transit.
constexpr double TransitMarginSeconds = 120.0;

struct Campaign {
  const char* Name;  // the data files are campaign-NAME-timings.csv, -positions.csv
  const char* Date;  // --date
  double TimingSigmaSeconds;
  double PositionSigma;   // solar radii, in x and in y
  const char* ContactI;   // geocentric, UT, from astropy: YYYY-MM-DD hh:mm:ss
  const char* ContactIV;  //
};

// The measuring errors: Venus's limb, blurred by its atmosphere and the black
// drop, timed to a few seconds and its centre placed to 0.5"; Mercury's small
// sharp disc to 1 s and 0.1".  Geocentric contacts from astropy 5.2.1, by
// examples/astropy-reference.py.
const Campaign Campaigns[] = {
    {"2004-venus", "2004-06-08", 3.0, 0.0005, "2004-06-08 05:14:20", "2004-06-08 11:26:36"},
    {"2012-venus", "2012-06-06", 3.0, 0.0005, "2012-06-05 22:10:30", "2012-06-06 04:50:21"},
    {"2016-mercury", "2016-05-09", 1.0, 0.0001, "2016-05-09 11:12:13", "2016-05-09 18:42:22"},
    {"2019-mercury", "2019-11-11", 1.0, 0.0001, "2019-11-11 12:35:27", "2019-11-11 18:04:14"},
    {"2032-mercury", "2032-11-13", 1.0, 0.0001, "2032-11-13 06:40:58", "2032-11-13 11:07:11"},
};

// ---------------------------------------------------------------------------
// The noise.

SplitMix64 DrawGenerator(std::size_t campaign, int kind, int draw) {
  return {0x7261'6e73'6974'0000ULL + 1'000'003ULL * campaign + 7919ULL * kind +
          static_cast<std::uint64_t>(draw)};
}

// ---------------------------------------------------------------------------
// Dates and times, as seconds from 0 h UT of the campaign's date.

long DaysOf(const std::string& date) {
  long days = 0;
  EXPECT_TRUE(ParseDays(date, days)) << date;
  return days;
}

double SecondsOfClock(const std::string& clock) {
  double seconds = 0.0;
  EXPECT_TRUE(ParseClock(clock, seconds)) << clock;
  return seconds;
}

// An instant from its date and clock time, seconds from 0 h of day0.
double InstantOf(const std::string& date, const std::string& clock, long day0) {
  return static_cast<double>(DaysOf(date) - day0) * SecondsPerDay + SecondsOfClock(clock);
}

// ---------------------------------------------------------------------------
// The tables.

Table ReadData(const Campaign& campaign, const std::string& kind) {
  const std::string path =
      std::string(TRANSIT_TEST_DATA) + "/campaign-" + campaign.Name + "-" + kind + ".csv";
  const Table table = ParseTable(ReadFile(path));
  EXPECT_GT(table.Records.size(), 100u) << path;
  return table;
}

// One row as the test writes it, and whether it was made a gross error.
struct Row {
  std::vector<std::string> Fields;  // in the order of the header written
  std::string Key;                  // how the program's CSV names the row
  const char* Gross = nullptr;      // the kind of gross error, or none
};

// ---------------------------------------------------------------------------
// A draw of contact timings.

const std::string TimingsHeader = "observer,latitude,longitude,height,contact,date,time";
const std::array<std::string, 4> ContactNames = {"I", "II", "III", "IV"};

// The contact an observer might mistake this one for: I for III, II for IV.
std::string SwappedContact(const std::string& contact) {
  for (std::size_t i = 0; i < ContactNames.size(); ++i) {
    if (ContactNames[i] == contact) return ContactNames[(i + 2) % ContactNames.size()];
  }
  ADD_FAILURE() << "contact " << contact;
  return contact;
}

struct TimingRecord {
  std::string Observer, Latitude, Longitude, Height, Contact;
  double Instant;  // UT, seconds from 0 h of the campaign's date
  double SignSlipSeconds;
};

std::vector<TimingRecord> TimingRecords(const Campaign& campaign) {
  const Table table = ReadData(campaign, "timings");
  const long day0 = DaysOf(campaign.Date);
  std::vector<TimingRecord> records;
  for (std::size_t r = 0; r < table.Records.size(); ++r) {
    const std::string date = table.Has("date") ? table.At(r, "date") : campaign.Date;
    records.push_back({table.At(r, "observer"), table.At(r, "latitude"), table.At(r, "longitude"),
                       table.At(r, "height"), table.At(r, "contact"),
                       InstantOf(date, table.At(r, "time"), day0),
                       std::stod(table.At(r, "sign_slip_s"))});
  }
  return records;
}

std::vector<Row> DrawTimings(const Campaign& campaign, const std::vector<TimingRecord>& records,
                             SplitMix64& random, double grossShare = GrossShare) {
  const long day0 = DaysOf(campaign.Date);
  const double sigma = campaign.TimingSigmaSeconds;
  std::vector<Row> rows;
  std::set<std::string> timed;  // observer and contact, each once
  for (const TimingRecord& t : records) timed.insert(t.Observer + "|" + t.Contact);
  std::vector<double> instants;
  for (const TimingRecord& t : records)
    instants.push_back(t.Instant + sigma * random.Normal(NoiseLimit));
  std::vector<std::string> contacts, longitudes;
  for (const TimingRecord& t : records) {
    contacts.push_back(t.Contact);
    longitudes.push_back(t.Longitude);
  }
  std::vector<const char*> gross(records.size(), nullptr);
  const std::size_t wanted = static_cast<std::size_t>(std::ceil(grossShare * records.size()));
  for (std::size_t made = 0, tries = 0; made < wanted && tries < 20 * records.size(); ++tries) {
    const std::size_t i = random.Below(records.size());
    if (gross[i] != nullptr) continue;
    const TimingRecord& t = records[i];
    switch (random.Below(3)) {
      case 0: {
        const std::string other = SwappedContact(t.Contact);
        if (!timed.insert(t.Observer + "|" + other).second) continue;
        contacts[i] = other;
        gross[i] = "contact swapped";
        break;
      }
      case 1: {
        // An hour either way that keeps the date: a clock set to a time zone.
        const DateAndClock now = ClockOf(instants[i], day0, 1);
        const double sign = random.Below(2) == 0 ? 1.0 : -1.0;
        double moved = instants[i] + sign * SecondsPerHour;
        if (ClockOf(moved, day0, 1).Date != now.Date) moved = instants[i] - sign * SecondsPerHour;
        instants[i] = moved;
        gross[i] = "an hour off";
        break;
      }
      default:
        if (std::fabs(t.SignSlipSeconds) < SlipSigmas * sigma) continue;
        longitudes[i] = FlippedSign(t.Longitude);
        gross[i] = "longitude's sign";
        break;
    }
    ++made;
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    const TimingRecord& t = records[i];
    const DateAndClock at = ClockOf(instants[i], day0, 1);
    Row row;
    row.Fields = {t.Observer, t.Latitude, longitudes[i], t.Height, contacts[i], at.Date, at.Clock};
    row.Key = t.Observer + "|" + contacts[i] + "|" + at.Date + "|" + at.Clock;
    row.Gross = gross[i];
    rows.push_back(row);
  }
  return rows;
}

// ---------------------------------------------------------------------------
// A draw of positions.

const std::string PositionsHeader = "observer,latitude,longitude,height,date,time,x,y";
constexpr int DiscDecimals = 6;

struct PositionRecord {
  std::string Observer, Latitude, Longitude, Height;
  double Instant;  // UT, whole seconds from 0 h of the campaign's date
  double X, Y;     // solar radii
  double SignSlip;
};

std::vector<PositionRecord> PositionRecords(const Campaign& campaign) {
  const Table table = ReadData(campaign, "positions");
  const long day0 = DaysOf(campaign.Date);
  std::vector<PositionRecord> records;
  for (std::size_t r = 0; r < table.Records.size(); ++r) {
    const std::string date = table.Has("date") ? table.At(r, "date") : campaign.Date;
    records.push_back({table.At(r, "observer"), table.At(r, "latitude"), table.At(r, "longitude"),
                       table.At(r, "height"), InstantOf(date, table.At(r, "time"), day0),
                       std::stod(table.At(r, "x")), std::stod(table.At(r, "y")),
                       std::stod(table.At(r, "sign_slip"))});
  }
  return records;
}

// A forgotten "0.": 0.2675 written 2675, -0.0123 written -0123.
std::string WithoutZeroPoint(const std::string& number) {
  const std::size_t at = number.find("0.");
  return number.substr(0, at) + number.substr(at + 2);
}

// A digit moved: 0.5565 written 0.05565.
std::string WithDigitMoved(const std::string& number) {
  const std::size_t at = number.find('.');
  return number.substr(0, at + 1) + "0" + number.substr(at + 1);
}

std::vector<Row> DrawPositions(const Campaign& campaign, const std::vector<PositionRecord>& records,
                               SplitMix64& random, double grossShare = GrossShare) {
  const long day0 = DaysOf(campaign.Date);
  const double sigma = campaign.PositionSigma;
  const std::string contactI = campaign.ContactI, contactIV = campaign.ContactIV;
  const double first = InstantOf(contactI.substr(0, 10), contactI.substr(11), day0);
  const double last = InstantOf(contactIV.substr(0, 10), contactIV.substr(11), day0);
  std::set<std::string> seen;  // observer and instant, each once
  for (const PositionRecord& p : records) seen.insert(p.Observer + "|" + Fixed(p.Instant, 0));
  std::vector<double> instants;
  std::vector<std::string> xs, ys, longitudes;
  for (const PositionRecord& p : records) {
    instants.push_back(p.Instant);
    xs.push_back(Fixed(p.X + sigma * random.Normal(NoiseLimit), DiscDecimals));
    ys.push_back(Fixed(p.Y + sigma * random.Normal(NoiseLimit), DiscDecimals));
    longitudes.push_back(p.Longitude);
  }
  std::vector<const char*> gross(records.size(), nullptr);
  const std::size_t wanted = static_cast<std::size_t>(std::ceil(grossShare * records.size()));
  for (std::size_t made = 0, tries = 0; made < wanted && tries < 20 * records.size(); ++tries) {
    const std::size_t i = random.Below(records.size());
    if (gross[i] != nullptr) continue;
    const PositionRecord& p = records[i];
    const bool inX = random.Below(2) == 0;
    std::string& coordinate = inX ? xs[i] : ys[i];
    switch (random.Below(4)) {
      case 0:
        coordinate = WithoutZeroPoint(coordinate);
        gross[i] = "a forgotten 0.";
        break;
      case 1:
        if (std::fabs(inX ? p.X : p.Y) < LeastMovedCoordinate) continue;
        coordinate = WithDigitMoved(coordinate);
        gross[i] = "a digit moved";
        break;
      case 2: {
        const double moved = p.Instant + (random.Below(2) == 0 ? SecondsPerHour : -SecondsPerHour);
        if (moved < first + TransitMarginSeconds || moved > last - TransitMarginSeconds) continue;
        if (!seen.insert(p.Observer + "|" + Fixed(moved, 0)).second) continue;
        instants[i] = moved;
        gross[i] = "an hour off";
        break;
      }
      default:
        if (p.SignSlip < SlipSigmas * sigma) continue;
        longitudes[i] = FlippedSign(p.Longitude);
        gross[i] = "longitude's sign";
        break;
    }
    ++made;
  }
  std::vector<Row> rows;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const PositionRecord& p = records[i];
    const DateAndClock at = ClockOf(instants[i], day0, 0);
    Row row;
    row.Fields = {p.Observer, p.Latitude, longitudes[i], p.Height, at.Date, at.Clock, xs[i], ys[i]};
    row.Key = p.Observer + "|" + at.Date + "|" + at.Clock;
    row.Gross = gross[i];
    rows.push_back(row);
  }
  return rows;
}

// ---------------------------------------------------------------------------
// The program's answers.

// The first line of the report that starts "Astronomical unit", as N and M of
// "Astronomical unit: N RE +/- M RE"; false when there is none of that form.
bool LeastSquaresAu(const std::string& out, double& au, double& error) {
  std::string line;
  const int found = FirstAstronomicalUnit(out, au, error, line);
  if (found < 0) ADD_FAILURE() << "the first line of the astronomical unit: " << line;
  if (found == 0) ADD_FAILURE() << "no line starts \"Astronomical unit\"";
  return found > 0;
}

// The program's row statuses against the gross errors made: every row
// written appears once, and the rows not used are the gross ones.
void ExpectRejectedAreGross(const std::vector<Row>& rows, const std::string& csv,
                            const std::string& header, const std::vector<std::string>& keyColumns,
                            const std::string& what) {
  const Table table = ParseTable(csv);
  ASSERT_EQ(table.Header, header) << what;
  ASSERT_EQ(table.Records.size(), rows.size()) << what;
  std::map<std::string, std::string> status;
  for (std::size_t r = 0; r < table.Records.size(); ++r) {
    std::string key;
    for (const std::string& column : keyColumns) {
      key += (key.empty() ? "" : "|") + table.At(r, column);
    }
    status[key] = table.At(r, "status");
  }
  int wrong = 0;
  for (const Row& row : rows) {
    const auto found = status.find(row.Key);
    if (found == status.end()) {
      ADD_FAILURE() << what << ": no row " << row.Key;
      continue;
    }
    const bool used = found->second == "used";
    if (used == (row.Gross == nullptr)) continue;
    if (++wrong <= 10) {
      ADD_FAILURE() << what << ": " << Joined(row.Fields) << " ("
                    << (row.Gross ? row.Gross : "no gross error") << "): " << found->second;
    }
  }
  EXPECT_EQ(wrong, 0) << what << ": rows whose status is not what was made";
}

struct DrawResult {
  bool Ok = false;
  double Au = 0.0, Error = 0.0;
};

DrawResult RunDraw(const Campaign& campaign, const std::vector<Row>& rows,
                   const std::string& header, bool timings, const std::string& what) {
  struct Scratch {
    ScratchFolder Folder = MakeScratchFolder();
    ~Scratch() { RemoveScratchFolder(Folder); }
  } scratch;
  std::string text = header + "\n";
  for (const Row& row : rows) text += Joined(row.Fields) + "\n";
  const std::string input = scratch.Folder.Path + "/campaign.csv";
  const std::string output = scratch.Folder.Path + "/rows.csv";
  WriteFile(input, text);
  const RunResult run = RunProgram(
      CAMPAIGN_BINARY,
      {.Arguments = {"--date", campaign.Date, input, timings ? "--csv" : "--residuals", output}});
  DrawResult result;
  EXPECT_EQ(run.ExitStatus, 0) << what << "\n" << run.Err;
  if (run.ExitStatus != 0 || !LeastSquaresAu(run.Out, result.Au, result.Error)) return result;
  if (timings) {
    ExpectRejectedAreGross(rows, ReadFile(output),
                           "observer,contact,date,time,predicted_iau,predicted_fit,residual_s,"
                           "sensitivity_s_per_arcsec,status",
                           {"observer", "contact", "date", "time"}, what);
  } else {
    ExpectRejectedAreGross(rows, ReadFile(output),
                           "observer,date,time,x,y,predicted_x,predicted_y,residual_x,residual_"
                           "y,status",
                           {"observer", "date", "time"}, what);
  }
  result.Ok = true;
  return result;
}

// ---------------------------------------------------------------------------

enum class Kind { Timings, Positions };

struct Case {
  std::size_t Campaign;
  Kind Observed;
};

// How GoogleTest names a case in its messages.
void PrintTo(const Case& c, std::ostream* out) {
  *out << Campaigns[c.Campaign].Name << (c.Observed == Kind::Timings ? " timings" : " positions");
}

class SimulatedCampaign : public testing::TestWithParam<Case> {};

TEST_P(SimulatedCampaign, LeastSquaresFindsTheAuAndTheGrossErrors) {
  const Case c = GetParam();
  const Campaign& campaign = Campaigns[c.Campaign];
  const bool timings = c.Observed == Kind::Timings;
  const std::vector<TimingRecord> timingRecords =
      timings ? TimingRecords(campaign) : std::vector<TimingRecord>{};
  const std::vector<PositionRecord> positionRecords =
      timings ? std::vector<PositionRecord>{} : PositionRecords(campaign);
  double sum = 0.0;
  int counted = 0;
  for (int draw = 0; draw < Draws; ++draw) {
    SplitMix64 random = DrawGenerator(c.Campaign, static_cast<int>(c.Observed), draw);
    const std::vector<Row> rows = timings ? DrawTimings(campaign, timingRecords, random)
                                          : DrawPositions(campaign, positionRecords, random);
    const std::string what = std::string(campaign.Name) + (timings ? " timings" : " positions") +
                             ", draw " + std::to_string(draw);
    const DrawResult r =
        RunDraw(campaign, rows, timings ? TimingsHeader : PositionsHeader, timings, what);
    if (!r.Ok) continue;
    EXPECT_LE(std::fabs(r.Au - IauAuEarthRadii), AllowedErrors * r.Error)
        << what << ": " << r.Au << " RE +/- " << r.Error << " RE";
    sum += r.Au;
    ++counted;
  }
  ASSERT_EQ(counted, Draws);
  const double mean = sum / counted;
  EXPECT_LE(std::fabs(mean / IauAuEarthRadii - 1.0), AllowedMeanShare)
      << campaign.Name << ": the mean of " << Draws << " draws is " << mean << " RE";
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (std::size_t i = 0; i < std::size(Campaigns); ++i) {
    cases.push_back({i, Kind::Timings});
    cases.push_back({i, Kind::Positions});
  }
  return cases;
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  std::string name = Campaigns[info.param.Campaign].Name;
  name += info.param.Observed == Kind::Timings ? "-timings" : "-positions";
  for (char& ch : name) {
    if (ch == '-') ch = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Campaigns, SimulatedCampaign, testing::ValuesIn(AllCases()), CaseName);

// ---------------------------------------------------------------------------
// Errors that many rows share, and errors that weigh too much.

// A run of the program on rows, its report and its rows' CSV.
struct Reduced {
  RunResult Run;
  std::string Csv;
  double Au = 0.0, Error = 0.0;
  bool Ok = false;
};

Reduced Reduce(const Campaign& campaign, const std::string& header, const std::vector<Row>& rows,
               bool timings, const std::string& what) {
  struct Scratch {
    ScratchFolder Folder = MakeScratchFolder();
    ~Scratch() { RemoveScratchFolder(Folder); }
  } scratch;
  std::string text = header + "\n";
  for (const Row& row : rows) text += Joined(row.Fields) + "\n";
  const std::string input = scratch.Folder.Path + "/campaign.csv";
  const std::string output = scratch.Folder.Path + "/rows.csv";
  WriteFile(input, text);
  Reduced r;
  r.Run = RunProgram(CAMPAIGN_BINARY, {.Arguments = {"--date", campaign.Date, input,
                                                     timings ? "--csv" : "--residuals", output}});
  EXPECT_EQ(r.Run.ExitStatus, 0) << what << "\n" << r.Run.Err;
  if (r.Run.ExitStatus != 0) return r;
  r.Csv = ReadFile(output);
  r.Ok = LeastSquaresAu(r.Run.Out, r.Au, r.Error);
  return r;
}

// The observers of the most crowded box.
// A country, as the test groups sites: a box of 20 degrees of latitude by
// 30 of longitude (the program's regions are cells of about 10 degrees).
constexpr double BoxLat = 20.0, BoxLon = 30.0;
std::set<std::string> CrowdedBox(const std::vector<std::string>& observers,
                                 const std::vector<std::string>& latitudes,
                                 const std::vector<std::string>& longitudes) {
  std::map<std::pair<int, int>, std::set<std::string>> boxes;
  for (std::size_t i = 0; i < observers.size(); ++i) {
    const int lat = static_cast<int>(std::floor(std::stod(latitudes[i]) / BoxLat));
    const int lon = static_cast<int>(std::floor(std::stod(longitudes[i]) / BoxLon));
    boxes[{lat, lon}].insert(observers[i]);
  }
  std::set<std::string> most;
  for (const auto& [box, members] : boxes) {
    if (members.size() > most.size()) most = members;
  }
  return most;
}

// Two of every five observers of a set, in the order of their names: 40%.
std::set<std::string> TwoInFive(const std::set<std::string>& observers) {
  std::set<std::string> chosen;
  std::size_t i = 0;
  for (const std::string& o : observers) {
    if (i++ % 5 < 2) chosen.insert(o);
  }
  return chosen;
}

constexpr double SharedClockSeconds = 20.0;

// 40% of the observers of the most crowded country share a clock 20 s fast:
// every timing of theirs, every position's time, 20 s late.  No row of
// theirs is wrong by itself; the truth must lie within 3 stated errors.
TEST_P(SimulatedCampaign, AClockErrorSharedInARegionIsCoveredByTheError) {
  const Case c = GetParam();
  const Campaign& campaign = Campaigns[c.Campaign];
  const bool timings = c.Observed == Kind::Timings;
  SplitMix64 random = DrawGenerator(c.Campaign, 10 + static_cast<int>(c.Observed), 0);
  std::vector<Row> rows;
  std::vector<std::string> observers, latitudes, longitudes;
  if (timings) {
    const std::vector<TimingRecord> records = TimingRecords(campaign);
    rows = DrawTimings(campaign, records, random, 0.0);
    for (const TimingRecord& t : records) {
      observers.push_back(t.Observer);
      latitudes.push_back(t.Latitude);
      longitudes.push_back(t.Longitude);
    }
  } else {
    const std::vector<PositionRecord> records = PositionRecords(campaign);
    rows = DrawPositions(campaign, records, random, 0.0);
    for (const PositionRecord& p : records) {
      observers.push_back(p.Observer);
      latitudes.push_back(p.Latitude);
      longitudes.push_back(p.Longitude);
    }
  }
  const std::set<std::string> late = TwoInFive(CrowdedBox(observers, latitudes, longitudes));
  ASSERT_GE(late.size(), 2u);
  const long day0 = DaysOf(campaign.Date);
  // The date and time are the fields before the last one (timings) or the
  // two before x and y (positions).
  const std::size_t dateField = timings ? 5 : 4;
  std::size_t moved = 0;
  for (Row& row : rows) {
    if (late.count(row.Fields[0]) == 0) continue;
    const double instant =
        InstantOf(row.Fields[dateField], row.Fields[dateField + 1], day0) + SharedClockSeconds;
    const DateAndClock at = ClockOf(instant, day0, timings ? 1 : 0);
    row.Fields[dateField] = at.Date;
    row.Fields[dateField + 1] = at.Clock;
    ++moved;
  }
  const std::string what = std::string(campaign.Name) + (timings ? " timings" : " positions") +
                           ", " + std::to_string(late.size()) + " observers' clocks 20 s fast";
  const Reduced r =
      Reduce(campaign, timings ? TimingsHeader : PositionsHeader, rows, timings, what);
  ASSERT_TRUE(r.Ok) << what;
  EXPECT_LE(std::fabs(r.Au - IauAuEarthRadii), AllowedErrors * r.Error)
      << what << " (" << moved << " rows): " << r.Au << " RE +/- " << r.Error << " RE";
}

// With gross errors alone, rejected rather than absorbed, the error stays
// close to the clean campaign's (the same noise without them): within a
// quarter, for 5% of the rows lost.
TEST_P(SimulatedCampaign, GrossErrorsLeaveTheErrorAsTheCleanCampaigns) {
  const Case c = GetParam();
  const Campaign& campaign = Campaigns[c.Campaign];
  const bool timings = c.Observed == Kind::Timings;
  std::vector<Row> clean, gross;
  for (double share : {0.0, GrossShare}) {
    SplitMix64 random = DrawGenerator(c.Campaign, static_cast<int>(c.Observed), 0);
    std::vector<Row>& rows = share == 0.0 ? clean : gross;
    rows = timings ? DrawTimings(campaign, TimingRecords(campaign), random, share)
                   : DrawPositions(campaign, PositionRecords(campaign), random, share);
  }
  const std::string header = timings ? TimingsHeader : PositionsHeader;
  const Reduced a = Reduce(campaign, header, clean, timings, std::string(campaign.Name) + " clean");
  const Reduced b = Reduce(campaign, header, gross, timings, std::string(campaign.Name) + " gross");
  ASSERT_TRUE(a.Ok && b.Ok);
  EXPECT_LE(b.Error, 1.25 * a.Error + 1.0)
      << campaign.Name << ": clean " << a.Au << " +/- " << a.Error << " RE, with gross errors "
      << b.Au << " +/- " << b.Error << " RE";
  EXPECT_LE(std::fabs(b.Au - IauAuEarthRadii), AllowedErrors * b.Error) << campaign.Name;
}

// The offset of contact I in a report: "Offsets, observed less predicted:
// I +1.3 s, ...".
double ContactIOffset(const std::string& out) {
  const std::string label = "Offsets, observed less predicted: I ";
  const std::size_t at = out.find(label);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no offsets";
    return NAN;
  }
  return std::stod(out.substr(at + label.size()));
}

// Contact II timed but named I, with an uncertainty 6 times smaller than
// the rest's: as many rows as a third of contact I's, each under an
// observer of its own at a site that timed II.  Contact I's offset stays
// where the true rows put it, every true row is used, every mislabelled
// one rejected, and the truth lies within 3 errors.
TEST(SimulatedCampaignErrors, ContactIITimingsNamedIDoNotCaptureItsOffset) {
  const Campaign& campaign = Campaigns[0];  // 2004, Venus
  const std::vector<TimingRecord> records = TimingRecords(campaign);
  SplitMix64 random = DrawGenerator(0, 20, 0);
  std::vector<Row> rows = DrawTimings(campaign, records, random, 0.0);
  const std::string header = TimingsHeader + ",uncertainty";
  const std::string stated = Fixed(campaign.TimingSigmaSeconds, 1);
  for (Row& row : rows) row.Fields.push_back(stated);
  const Reduced clean = Reduce(campaign, header, rows, true, "2004 with uncertainties");
  ASSERT_TRUE(clean.Ok);
  std::size_t contactI = 0;
  for (const Row& row : rows) contactI += row.Fields[4] == "I" ? 1 : 0;
  std::set<std::string> wrongKeys;
  const std::size_t original = rows.size();
  for (std::size_t i = 0; i < original && wrongKeys.size() < contactI / 3; ++i) {
    if (rows[i].Fields[4] != "II") continue;
    Row wrong = rows[i];
    wrong.Fields[0] += " b";
    wrong.Fields[4] = "I";
    wrong.Fields.back() = "0.5";
    wrong.Key = wrong.Fields[0] + "|I|" + wrong.Fields[5] + "|" + wrong.Fields[6];
    wrongKeys.insert(wrong.Key);
    rows.push_back(wrong);
  }
  ASSERT_EQ(wrongKeys.size(), contactI / 3);
  const Reduced r = Reduce(campaign, header, rows, true, "2004 with contact II named I");
  ASSERT_TRUE(r.Ok);
  EXPECT_NEAR(ContactIOffset(r.Run.Out), ContactIOffset(clean.Run.Out), 1.0) << r.Run.Out;
  const Table table = ParseTable(r.Csv);
  std::size_t trueUsed = 0, wrongRejected = 0, trueI = 0;
  for (std::size_t i = 0; i < table.Records.size(); ++i) {
    if (table.At(i, "contact") != "I") continue;
    const std::string key =
        table.At(i, "observer") + "|I|" + table.At(i, "date") + "|" + table.At(i, "time");
    const bool used = table.At(i, "status") == "used";
    if (wrongKeys.count(key) != 0) {
      wrongRejected += used ? 0 : 1;
    } else {
      ++trueI;
      trueUsed += used ? 1 : 0;
    }
  }
  EXPECT_EQ(trueI, contactI);
  EXPECT_EQ(trueUsed, contactI);
  EXPECT_EQ(wrongRejected, wrongKeys.size());
  EXPECT_LE(std::fabs(r.Au - IauAuEarthRadii), AllowedErrors * r.Error)
      << r.Au << " RE +/- " << r.Error << " RE";
}

// The place of an observer's planet between two of its noise-free rows,
// by a straight line: the path and the parallax bend by far less than the
// noise over minutes.
double Between(double a, double b, double share) { return a + (b - a) * share; }

constexpr double CameraOffset = 0.0015;  // solar radii

// One site sends 50 more positions, its camera's centre off by 0.0015
// solar radii in x and in y (3 sigma each: hardly one a gross error).  Its
// rows together weigh as the median observer's: the AU moves by less than
// one error of the campaign without them.  (Uncapped they move it by 91 RE
// of its 26, 3.5 errors; capped by 8 RE, in one run of each.)
TEST(SimulatedCampaignErrors, FiftyBiasedPositionsFromOneSiteDoNotMoveTheAu) {
  const Campaign& campaign = Campaigns[1];  // 2012, Venus
  const std::vector<PositionRecord> records = PositionRecords(campaign);
  SplitMix64 random = DrawGenerator(1, 21, 0);
  std::vector<Row> rows = DrawPositions(campaign, records, random, 0.0);
  const Reduced clean = Reduce(campaign, PositionsHeader, rows, false, "2012 positions");
  ASSERT_TRUE(clean.Ok);
  // The observer with the longest span of rows.
  std::map<std::string, std::vector<const PositionRecord*>> byObserver;
  for (const PositionRecord& p : records) byObserver[p.Observer].push_back(&p);
  const std::vector<const PositionRecord*>* site = nullptr;
  for (const auto& [name, own] : byObserver) {
    if (site == nullptr || own.back()->Instant - own.front()->Instant >
                               site->back()->Instant - site->front()->Instant) {
      site = &own;
    }
  }
  ASSERT_GE(site->size(), 2u);
  const long day0 = DaysOf(campaign.Date);
  std::set<double> taken;
  for (const PositionRecord* p : *site) taken.insert(p->Instant);
  std::size_t added = 0;
  for (std::size_t k = 1; added < 50; ++k) {
    const double instant = site->front()->Instant +
                           std::round((site->back()->Instant - site->front()->Instant) * k / 52.0);
    ASSERT_LT(k, 52u);
    if (!taken.insert(instant).second) continue;
    std::size_t j = 0;
    while (j + 2 < site->size() && (*site)[j + 1]->Instant < instant) ++j;
    const PositionRecord& a = *(*site)[j];
    const PositionRecord& b = *(*site)[j + 1];
    const double share = (instant - a.Instant) / (b.Instant - a.Instant);
    const double x = Between(a.X, b.X, share) + campaign.PositionSigma * random.Normal(NoiseLimit);
    const double y = Between(a.Y, b.Y, share) + campaign.PositionSigma * random.Normal(NoiseLimit);
    const DateAndClock at = ClockOf(instant, day0, 0);
    Row row;
    row.Fields = {a.Observer,
                  a.Latitude,
                  a.Longitude,
                  a.Height,
                  at.Date,
                  at.Clock,
                  Fixed(x + CameraOffset, DiscDecimals),
                  Fixed(y + CameraOffset, DiscDecimals)};
    rows.push_back(row);
    ++added;
  }
  const Reduced r = Reduce(campaign, PositionsHeader, rows, false, "2012 positions, one site 50");
  ASSERT_TRUE(r.Ok);
  EXPECT_LE(std::fabs(r.Au - clean.Au), clean.Error)
      << "clean " << clean.Au << " +/- " << clean.Error << " RE, with the site's 50: " << r.Au
      << " +/- " << r.Error << " RE";
  EXPECT_NE(r.Run.Out.find(" weights capped at the median observer's\n"), std::string::npos);
}

}  // namespace TRANSIT_TEST_FILE
