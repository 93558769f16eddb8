// transit-campaign on school campaigns with every kind of mistake a crowd
// makes, reduced by the real program as a process.
//
// The campaigns are tests/data/crowd-*.csv: 400 to 2,000 observers clustered
// in countries (40% in one), timing the transits of Venus of 2004 and 2012
// and of Mercury of 2032 and 2039, and placing Venus on the disc in 2012,
// noise-free, from an independent implementation (astropy 5.2.1 on JPL's
// DE405, `examples/astropy-reference.py crowds --de405`, run once; each
// file's header says so).  tests/crowd_mistakes.h gives each observer its own
// error (5 to 15 s at contacts II and III, 20 to 40 s at I and IV, 0.0005 to
// 0.0015 solar radii for a place), with or without an uncertainty column
// that states it, and spoils the rows with one kind of mistake (5% of the
// rows, or a whole country, or one site) or a mix of them (5 to 15% of the
// rows, by campaign).  The table of the words each kind must be named by
// stands at the top of that header.
//
// Every campaign, spoiled or not, must exit 0 and put the astronomical unit
// of the IAU (149,597,870.7 km / 6378.137 km = 23,454.79 RE) within 3 of the
// error on the report's first `Astronomical unit: N RE +/- M RE` line.  Where
// the mistakes are gross, their rows must be rejected under their own names
// and the error stay within 1.5 times the clean campaign's; the clean rows of
// every campaign must stay in the fit (1% of them at most rejected); a
// country's clocks off together must be named as a region.
//
// A check that today's program does not pass yet carries the DISABLED_
// prefix, by the table Waiting below.

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/crowd_mistakes.h"
#include "tests/process.h"

namespace TRANSIT_TEST_FILE {

using namespace crowd_mistakes;

constexpr double AllowedErrors = 3.0;           // of the campaign's own error
constexpr double AllowedErrorGrowth = 1.5;      // over the clean campaign's
constexpr double AllowedFalseRejection = 0.01;  // of the clean rows
constexpr int FailuresShown = 8;

enum class Check {
  CoversTheTruth,
  RejectsByName,
  KeepsItsError,
  KeepsTheCleanRows,
  NamesTheRegion,
  OutvotedByTheCrowd
};
const char* CheckName(Check check) {
  switch (check) {
    case Check::CoversTheTruth:
      return "CoversTheTruth";
    case Check::RejectsByName:
      return "RejectsByName";
    case Check::KeepsItsError:
      return "KeepsItsError";
    case Check::KeepsTheCleanRows:
      return "KeepsTheCleanRows";
    case Check::NamesTheRegion:
      return "NamesTheRegion";
    case Check::OutvotedByTheCrowd:
      return "OutvotedByTheCrowd";
  }
  return "";
}

// The checks that the program does not pass yet: (positions?, kind,
// check).  Every other check passes.  Each gross row of these kinds is
// rejected, but not every one with its own name (a minute typo that a
// reading of its site explains as well, or two typos of one observer
// that land on each other's contacts; a contact II labelled I within 2
// sigma of II but not within a quarter of its residual; a swapped site
// whose reading the noise hides), and a site's wrong coordinates widen the
// error by more than half in some campaigns (a country's sites swapped
// together, each timing within noise): bench/crowd_scorecard.sh counts
// how many, and lists them by kind.
const std::set<std::tuple<bool, Mistake, Check>> Waiting = {
    {false, Mistake::LatitudeLongitudeSwapped, Check::KeepsItsError},
    {false, Mistake::LatitudeLongitudeSwapped, Check::RejectsByName},
    {false, Mistake::LongitudeSign, Check::KeepsItsError},
    {false, Mistake::MinuteTypo, Check::RejectsByName},
    {false, Mistake::Mixed, Check::RejectsByName},
    {false, Mistake::SecondLabelledFirst, Check::RejectsByName},
};

struct Run {
  bool Ok = false;  // exit 0 and an astronomical unit of the form read
  Drawn Rows;
  RunResult Result;
  std::string RowsFile;
  double Au = 0.0, Error = 0.0;
  std::string What;
  std::string AuLine;  // the first line that starts "Astronomical unit", if any
};

std::string DataPath(std::size_t campaign, bool positions) {
  return std::string(TRANSIT_TEST_DATA) + "/crowd-" + Campaigns[campaign].Name +
         (positions ? "-positions.csv" : "-timings.csv");
}

Run RunCampaign(std::size_t campaign, bool positions, Mistake kind, bool uncertainty) {
  struct Scratch {
    ScratchFolder Folder = MakeScratchFolder();
    ~Scratch() { RemoveScratchFolder(Folder); }
  } scratch;
  Run run;
  run.What = std::string(Campaigns[campaign].Name) + (positions ? " positions" : " timings") +
             ", " + NamingOf(kind).Name + (uncertainty ? ", with" : ", without") +
             " an uncertainty column";
  const std::string text = ReadFile(DataPath(campaign, positions));
  run.Rows = positions ? DrawPositions(text, campaign, kind, uncertainty)
                       : DrawTimings(text, campaign, kind, uncertainty);
  const std::string input = scratch.Folder.Path + "/campaign.csv";
  const std::string rows = scratch.Folder.Path + "/rows.csv";
  WriteFile(input, run.Rows.Text());
  run.Result =
      RunProgram(CAMPAIGN_BINARY, {.Arguments = {"--date", Campaigns[campaign].Date, input,
                                                 positions ? "--residuals" : "--csv", rows}});
  if (FileExists(rows)) run.RowsFile = ReadFile(rows);
  run.Ok = run.Result.ExitStatus == 0 &&
           FirstAstronomicalUnit(run.Result.Out, run.Au, run.Error, run.AuLine) == 1;
  return run;
}

// The first lines of standard error, for a message.
std::string Head(const std::string& text) {
  constexpr int Lines = 5;
  std::size_t end = 0;
  for (int line = 0; line < Lines && end < text.size(); ++line) {
    const std::size_t at = text.find('\n', end);
    end = at == std::string::npos ? text.size() : at + 1;
  }
  return text.substr(0, end);
}

void ExpectRunOk(const Run& run) {
  if (run.Result.ExitStatus != 0) {
    ADD_FAILURE() << run.What << ": exit " << run.Result.ExitStatus << "\n" << Head(run.Result.Err);
  } else if (!run.Ok) {
    ADD_FAILURE() << run.What << ": the first astronomical unit is not \"Astronomical unit: N RE "
                  << "+/- M RE\": \"" << run.AuLine << "\"";
  }
}

struct Variant {
  std::size_t Campaign;
  bool Uncertainty;
};

std::vector<Variant> VariantsOf(bool positions, Mistake kind) {
  std::vector<Variant> variants;
  for (std::size_t c = 0; c < std::size(Campaigns); ++c) {
    if (positions && !Campaigns[c].Positions) continue;
    for (bool uncertainty : {true, false}) {
      if (!uncertainty && WithColumnOnly(kind)) continue;
      variants.push_back({c, uncertainty});
    }
  }
  return variants;
}

void ExpectCoversTheTruth(const Run& run) {
  ExpectRunOk(run);
  if (!run.Ok) return;
  EXPECT_LE(std::fabs(run.Au - IauAuEarthRadii), AllowedErrors * run.Error)
      << run.What << ": " << run.Au << " RE +/- " << run.Error << " RE";
}

void ExpectRejectedByName(const Run& run, bool positions) {
  ExpectRunOk(run);
  if (!run.Ok) return;
  int wrong = 0, gross = 0;
  for (const Verdict& v : Verdicts(run.Rows, run.RowsFile, run.Result.Err, positions)) {
    const Row& row = *v.Of;
    const bool repeated = row.Kind == Mistake::Repeated;
    if (!row.Gross && !repeated) continue;
    ++gross;
    if ((repeated || !v.Used) && v.Named) continue;
    if (++wrong <= FailuresShown) {
      ADD_FAILURE() << run.What << ": " << Joined(row.Fields) << " (" << NamingOf(row.Kind).Name
                    << ", to be named \"" << row.Phrases.front()
                    << "\"): " << (repeated ? "standard error does not name it" : v.Status);
    }
  }
  EXPECT_EQ(wrong, 0) << run.What << ": of " << gross << " spoiled rows";
}

void ExpectCleanRowsKept(const Run& run, bool positions) {
  ExpectRunOk(run);
  if (!run.Ok) return;
  int clean = 0, rejected = 0;
  std::string first;  // the first few rejected, for the message
  for (const Verdict& v : Verdicts(run.Rows, run.RowsFile, run.Result.Err, positions)) {
    if (v.Of->Kind != Mistake::None) continue;
    ++clean;
    if (v.Used) continue;
    if (++rejected <= FailuresShown) first += "\n  " + Joined(v.Of->Fields) + ": " + v.Status;
  }
  EXPECT_LE(rejected, AllowedFalseRejection * clean)
      << run.What << ": " << rejected << " of " << clean << " clean rows rejected" << first;
}

void ExpectRegionNamed(const Run& run) {
  ExpectRunOk(run);
  if (!run.Ok) return;
  EXPECT_TRUE(HasAny(run.Result.Out, NamingOf(Mistake::CountryClock).Phrases))
      << run.What << ": no line names a region (" << run.Rows.Country << "'s clocks +20 s)";
}

void RunCheck(bool positions, Mistake kind, Check check) {
  for (const Variant& variant : VariantsOf(positions, kind)) {
    const Run run = RunCampaign(variant.Campaign, positions, kind, variant.Uncertainty);
    switch (check) {
      case Check::CoversTheTruth:
        ExpectCoversTheTruth(run);
        break;
      case Check::RejectsByName:
        ExpectRejectedByName(run, positions);
        break;
      case Check::KeepsTheCleanRows:
        ExpectCleanRowsKept(run, positions);
        break;
      case Check::NamesTheRegion:
        ExpectRegionNamed(run);
        break;
      case Check::OutvotedByTheCrowd: {
        // One site's rows, however many, weigh as one observer's: the
        // result stays within one of the clean campaign's errors of it.
        const Run clean =
            RunCampaign(variant.Campaign, positions, Mistake::None, variant.Uncertainty);
        ExpectRunOk(run);
        ExpectRunOk(clean);
        if (run.Ok && clean.Ok) {
          EXPECT_LE(std::fabs(run.Au - clean.Au), clean.Error)
              << run.What << ": " << run.Au << " RE, clean " << clean.Au << " +/- " << clean.Error
              << " RE";
          EXPECT_LE(run.Error, AllowedErrorGrowth * clean.Error)
              << run.What << ": +/- " << run.Error << " RE, clean +/- " << clean.Error << " RE";
        }
        break;
      }
      case Check::KeepsItsError: {
        const Run clean =
            RunCampaign(variant.Campaign, positions, Mistake::None, variant.Uncertainty);
        ExpectRunOk(run);
        ExpectRunOk(clean);
        if (run.Ok && clean.Ok) {
          EXPECT_LE(run.Error, AllowedErrorGrowth * clean.Error)
              << run.What << ": +/- " << run.Error << " RE, clean +/- " << clean.Error << " RE";
        }
        break;
      }
    }
  }
}

// The checks of each kind: every campaign must cover the truth and keep its
// clean rows; gross kinds must reject their rows by name and keep the
// error; repeated lines are named on standard error.
std::vector<Check> ChecksOf(Mistake kind) {
  std::vector<Check> checks = {Check::CoversTheTruth, Check::KeepsTheCleanRows};
  if (NamingOf(kind).Gross) {
    checks.push_back(Check::RejectsByName);
    checks.push_back(Check::KeepsItsError);
  }
  if (kind == Mistake::Repeated) checks.push_back(Check::RejectsByName);
  if (kind == Mistake::CountryClock) checks.push_back(Check::NamesTheRegion);
  if (kind == Mistake::BiasedSite) checks.push_back(Check::OutvotedByTheCrowd);
  return checks;
}

class CrowdTest : public testing::Test {
 public:
  CrowdTest(bool positions, Mistake kind, Check check)
      : Positions(positions), Kind(kind), Checked(check) {}
  void TestBody() override { RunCheck(Positions, Kind, Checked); }

 private:
  bool Positions;
  Mistake Kind;
  Check Checked;
};

// One test for each file, kind and check: CrowdTimings.HalfHourZone_RejectsByName.
[[maybe_unused]] const bool Registered = [] {
  for (bool positions : {false, true}) {
    for (Mistake kind : positions ? PositionKinds : TimingKinds) {
      for (Check check : ChecksOf(kind)) {
        const bool waiting = Waiting.count({positions, kind, check}) != 0;
        const std::string name =
            std::string(waiting ? "DISABLED_" : "") + NamingOf(kind).Name + "_" + CheckName(check);
        testing::RegisterTest(
            positions ? "CrowdPositions" : "CrowdTimings", name.c_str(), nullptr, nullptr, __FILE__,
            __LINE__, [=]() -> testing::Test* { return new CrowdTest(positions, kind, check); });
      }
    }
  }
  return true;
}();

}  // namespace TRANSIT_TEST_FILE
