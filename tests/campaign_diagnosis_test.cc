// How well the fit names the mistakes of a school campaign: the noise-free
// campaigns of tests/data (astropy, see campaign_simulation_test.cc), given
// normal noise, each kind of mistake made on 5% of the timings (or of the
// sites, for the kinds that move all of a site's timings) in a draw of its
// own, and the verdicts counted: named right, named wrong, "beyond 4 sigma",
// used, and on the clean rows the specific names given (the false names).
//
// What is expected of each mistake is what it is: the test makes it, from
// the clean timing, by hand-worked shifts and retyped coordinates.  The
// table of counts is printed for the record.  Last, the program itself on
// the example campaign of 2004, whose comment lists its mistakes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "almanac/ephemeris.h"
#include "almanac/transit_search.h"
#include "campaign/tables/timing_table.h"
#include "campaign/timings/fit.h"
#include "tests/process.h"
#include "toolkit/csv_reader.h"

namespace TRANSIT_TEST_FILE {

using campaign::SiteReading;
using campaign::Timing;
using campaign::TimingVerdict;

constexpr double SecondsPerDay = 86400.0;
constexpr double GrossShare = 0.05;
constexpr double NoiseLimit = 3.5;  // sigma: a clean row stays within the rejection limit
// What each kind must reach.  Degrees and minutes typed as decimals move a
// site by 0.4 degrees at most and its contacts by 4 s at most (2012, where
// most): within the noise here, so they are used, and harmless.
constexpr double ToldRightShare = 0.95;  // of the mistakes not used and not only not seen
constexpr double WrongShare = 0.02;      // of the mistakes made
constexpr double WithSiteShare = 0.7;    // of a site's mistakes named right
constexpr double FalseNameShare = 1e-3;  // of the clean timings

struct Campaign {
  const char* Name;
  almanac::Planet Body;
  almanac::CivilDate Date;
  double Sigma;  // s
};

const Campaign Campaigns[] = {
    {"2004-venus", almanac::Planet::Venus, {2004, 6, 8}, 3.0},
    {"2012-venus", almanac::Planet::Venus, {2012, 6, 6}, 3.0},
    {"2016-mercury", almanac::Planet::Mercury, {2016, 5, 9}, 1.0},
    {"2019-mercury", almanac::Planet::Mercury, {2019, 11, 11}, 1.0},
    {"2032-mercury", almanac::Planet::Mercury, {2032, 11, 13}, 1.0},
};

// splitmix64 and Box-Muller, as the simulated campaigns draw.
struct SplitMix64 {
  std::uint64_t State;
  std::uint64_t Next() {
    std::uint64_t z = (State += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  double Uniform() { return static_cast<double>((Next() >> 11) + 1) * 0x1.0p-53; }
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
  double Normal() {
    for (;;) {
      const double r = std::sqrt(-2.0 * std::log(Uniform()));
      const double z = r * std::cos(2.0 * std::numbers::pi * Uniform());
      if (std::fabs(z) <= NoiseLimit) return z;
    }
  }
};

campaign::TimingTable ReadCampaign(const Campaign& c) {
  const std::string path = std::string(TRANSIT_TEST_DATA) + "/campaign-" + c.Name + "-timings.csv";
  toolkit::CsvTable csv;
  std::string error;
  EXPECT_TRUE(toolkit::ParseCsv(ReadFile(path), csv, error)) << path << ": " << error;
  campaign::TimingTable table;
  EXPECT_TRUE(campaign::BuildTimingTable(csv, table, error)) << path << ": " << error;
  return table;
}

// A timing moved on its clock, its date kept right: the date of the
// instant moved.
void ShiftClock(Timing& t, const almanac::CivilDate& campaignDate, double seconds) {
  const almanac::CivilDate day = t.Dated ? t.Date : campaignDate;
  const long double total = t.Seconds + seconds;
  const long double days = std::floor(total / SecondsPerDay);
  t.Seconds = total - days * SecondsPerDay;
  if (days != 0.0L || t.Dated) {
    int whole = 0;
    almanac::UtDateAndSeconds(almanac::UtMjdOf(day, 0.0) + static_cast<double>(days), t.Date,
                              whole);
    t.Dated = true;
  }
}

// A coordinate in decimal degrees typed as degrees and minutes: 52.5 as
// 52.30.
long double AsDegreesMinutes(long double degrees) {
  const long double whole = std::floor(std::fabs(degrees));
  const long double minutes = (std::fabs(degrees) - whole) * 60.0L;
  const long double typed = whole + std::round(minutes * 10.0L) / 1000.0L;
  return degrees < 0.0L ? -typed : typed;
}

enum class Kind {
  HourOff,
  ZoneOff,
  TenMinutes,
  SomeMinutes,
  DayOff,
  ContactIAsIII,
  ContactIIAsIII,
  ContactIVAsI,
  RowLongitudeSign,
  RowLatitudeSign,
  SiteLongitudeSign,
  SiteLatitudeSign,
  SiteSwapped,
  SiteDegreesMinutes,
};
constexpr Kind Kinds[] = {Kind::HourOff,
                          Kind::ZoneOff,
                          Kind::TenMinutes,
                          Kind::SomeMinutes,
                          Kind::DayOff,
                          Kind::ContactIAsIII,
                          Kind::ContactIIAsIII,
                          Kind::ContactIVAsI,
                          Kind::RowLongitudeSign,
                          Kind::RowLatitudeSign,
                          Kind::SiteLongitudeSign,
                          Kind::SiteLatitudeSign,
                          Kind::SiteSwapped,
                          Kind::SiteDegreesMinutes};
const char* const KindNames[] = {
    "an hour off",       "5.5 or 5.75 hours", "10 minutes",         "1 to 59 minutes",
    "a day off",         "I as III",          "II as III",          "IV as I",
    "a row's longitude", "a row's latitude",  "a site's longitude", "a site's latitude",
    "a site swapped",    "a site's minutes"};

bool PerSite(Kind k) { return k >= Kind::SiteLongitudeSign; }

// What the fit must call a row so made: a site's fault named on the row
// alone (its verdict), or with every timing of the site (SiteMisread and
// the reading).
struct Expected {
  TimingVerdict Verdict;
  SiteReading Reading = SiteReading::AsGiven;
};

// Makes the mistake on a timing; false when it cannot be made there.
bool Make(Kind kind, Timing& t, const almanac::CivilDate& date, SplitMix64& random,
          Expected& expected) {
  constexpr std::size_t I = 0, II = 1, III = 2, IV = 3;
  const double sign = random.Below(2) == 0 ? 1.0 : -1.0;
  switch (kind) {
    case Kind::HourOff:
      ShiftClock(t, date, sign * 3600.0);
      expected = {TimingVerdict::HoursOff};
      return true;
    case Kind::ZoneOff:
      ShiftClock(t, date, (random.Below(2) == 0 ? 5.5 : 5.75) * 3600.0);
      expected = {TimingVerdict::ZoneOff};
      return true;
    case Kind::TenMinutes:
      ShiftClock(t, date, sign * 600.0);
      expected = {TimingVerdict::MinutesOff};
      return true;
    case Kind::SomeMinutes:
      ShiftClock(t, date, sign * 60.0 * static_cast<double>(1 + random.Below(59)));
      expected = {TimingVerdict::MinutesOff};
      return true;
    case Kind::DayOff:
      if (!t.Dated) t.Date = date;
      t.Dated = true;
      t.Date = {t.Date.Year, t.Date.Month, t.Date.Day + 1};  // mid-month, no month's end
      expected = {TimingVerdict::HoursOff};
      return true;
    case Kind::ContactIAsIII:
    case Kind::ContactIIAsIII:
    case Kind::ContactIVAsI: {
      const std::size_t from = kind == Kind::ContactIAsIII    ? I
                               : kind == Kind::ContactIIAsIII ? II
                                                              : IV;
      if (t.Contact != from) return false;
      t.Contact = kind == Kind::ContactIVAsI ? I : III;
      expected = {TimingVerdict::ContactSwapped};
      return true;
    }
    case Kind::RowLongitudeSign:
    case Kind::SiteLongitudeSign:
      if (t.LongitudeDeg == 0.0L) return false;
      t.LongitudeDeg = -t.LongitudeDeg;
      expected = kind == Kind::RowLongitudeSign
                     ? Expected{TimingVerdict::LongitudeSign, SiteReading::LongitudeSign}
                     : Expected{TimingVerdict::LongitudeSign, SiteReading::LongitudeSign};
      return true;
    case Kind::RowLatitudeSign:
    case Kind::SiteLatitudeSign:
      if (t.LatitudeDeg == 0.0L) return false;
      t.LatitudeDeg = -t.LatitudeDeg;
      expected = kind == Kind::RowLatitudeSign
                     ? Expected{TimingVerdict::LatitudeSign, SiteReading::LatitudeSign}
                     : Expected{TimingVerdict::LatitudeSign, SiteReading::LatitudeSign};
      return true;
    case Kind::SiteSwapped:
      if (std::fabs(t.LongitudeDeg) > 90.0L) return false;
      std::swap(t.LatitudeDeg, t.LongitudeDeg);
      expected = {TimingVerdict::SiteSwapped, SiteReading::Swapped};
      return true;
    case Kind::SiteDegreesMinutes:
      t.LatitudeDeg = AsDegreesMinutes(t.LatitudeDeg);
      t.LongitudeDeg = AsDegreesMinutes(t.LongitudeDeg);
      expected = {TimingVerdict::DegreesMinutes, SiteReading::DegreesMinutes};
      return true;
  }
  return false;
}

struct Counts {
  std::size_t Made = 0, Right = 0, WithSite = 0, Wrong = 0, Beyond = 0, Used = 0, Unseen = 0;
  std::size_t Clean = 0, FalseNames = 0, CleanBeyond = 0;
  std::map<std::size_t, std::size_t> WrongAs;  // verdict * 8 + reading: how many
};

bool Specific(TimingVerdict v) {
  return v != TimingVerdict::Used && v != TimingVerdict::NotSeen &&
         v != TimingVerdict::BeyondSigmas;
}

// One draw of a campaign with one kind of mistake, counted.
void Draw(const Campaign& c, const almanac::TransitEvent& event, const campaign::TimingTable& clean,
          Kind kind, std::uint64_t seed, Counts& counts) {
  SplitMix64 random{seed};
  campaign::TimingTable table = clean;
  for (Timing& t : table.Rows) t.Seconds += c.Sigma * random.Normal();
  std::vector<bool> made(table.Rows.size(), false);
  std::vector<Expected> expected(table.Rows.size(), {TimingVerdict::Used});
  if (PerSite(kind)) {
    std::vector<std::size_t> observers(table.Observers.size());
    for (std::size_t i = 0; i < observers.size(); ++i) observers[i] = i;
    const std::size_t wanted = static_cast<std::size_t>(std::ceil(GrossShare * observers.size()));
    std::set<std::size_t> chosen;
    while (chosen.size() < wanted) chosen.insert(random.Below(observers.size()));
    for (std::size_t i = 0; i < table.Rows.size(); ++i) {
      if (chosen.count(table.Rows[i].Observer) == 0) continue;
      SplitMix64 same{seed + table.Rows[i].Observer};  // each row of a site alike
      made[i] = Make(kind, table.Rows[i], c.Date, same, expected[i]);
    }
  } else {
    const std::size_t wanted = static_cast<std::size_t>(std::ceil(GrossShare * table.Rows.size()));
    for (std::size_t n = 0, tries = 0; n < wanted && tries < 50 * wanted; ++tries) {
      const std::size_t i = random.Below(table.Rows.size());
      if (made[i] || !Make(kind, table.Rows[i], c.Date, random, expected[i])) continue;
      made[i] = true;
      ++n;
    }
  }
  const campaign::TimingFit fit = campaign::FitTimings(table, event, c.Date);
  ASSERT_TRUE(fit.Fit.Defined) << c.Name << " " << KindNames[static_cast<int>(kind)];
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    const TimingVerdict v = fit.Rows[i].Verdict;
    if (!made[i]) {
      ++counts.Clean;
      counts.FalseNames += Specific(v);
      counts.CleanBeyond += v == TimingVerdict::BeyondSigmas;
      continue;
    }
    ++counts.Made;
    const bool right = v == TimingVerdict::SiteMisread
                           ? expected[i].Reading != SiteReading::AsGiven &&
                                 fit.Rows[i].Reading == expected[i].Reading
                           : v == expected[i].Verdict;
    if (right) {
      ++counts.Right;
      counts.WithSite += v == TimingVerdict::SiteMisread;
    } else if (Specific(v)) {
      ++counts.Wrong;
      ++counts.WrongAs[static_cast<std::size_t>(v) * 8 +
                       static_cast<std::size_t>(fit.Rows[i].Reading)];
    } else if (v == TimingVerdict::BeyondSigmas) {
      ++counts.Beyond;
    } else if (v == TimingVerdict::Used) {
      ++counts.Used;
    } else {
      ++counts.Unseen;
    }
  }
}

TEST(CampaignDiagnosisTest, EachKindOfMistakeIsNamedAndCleanTimingsDrawNoName) {
  std::vector<Counts> all(std::size(Kinds));
  for (std::size_t ci = 0; ci < std::size(Campaigns); ++ci) {
    const Campaign& c = Campaigns[ci];
    almanac::TransitEvent event{};
    ASSERT_TRUE(almanac::TransitOnDate(c.Body, c.Date, event)) << c.Name;
    const campaign::TimingTable clean = ReadCampaign(c);
    for (std::size_t k = 0; k < std::size(Kinds); ++k) {
      Draw(c, event, clean, Kinds[k], 0x6469'6167'0000ULL + 1009ULL * ci + 17ULL * k, all[k]);
    }
  }
  std::printf("%-20s %6s %6s %6s %6s %6s %6s %6s | %6s %6s %6s\n", "mistake", "made", "right",
              "site", "wrong", "beyond", "used", "unseen", "clean", "false", "beyond");
  for (std::size_t k = 0; k < std::size(Kinds); ++k) {
    const Counts& n = all[k];
    std::printf("%-20s %6zu %6zu %6zu %6zu %6zu %6zu %6zu | %6zu %6zu %6zu\n", KindNames[k], n.Made,
                n.Right, n.WithSite, n.Wrong, n.Beyond, n.Used, n.Unseen, n.Clean, n.FalseNames,
                n.CleanBeyond);
  }
  for (std::size_t k = 0; k < std::size(Kinds); ++k) {
    SCOPED_TRACE(KindNames[k]);
    const Counts& n = all[k];
    ASSERT_GT(n.Made, 150u);
    // Of the mistakes the fit tells from the timings (not used, and not
    // merely not seen), nearly all named right; hardly any named wrong.
    const std::size_t told = n.Made - n.Used - n.Unseen;
    EXPECT_GE(static_cast<double>(n.Right), ToldRightShare * static_cast<double>(told));
    EXPECT_LE(static_cast<double>(n.Wrong), WrongShare * static_cast<double>(n.Made));
    // A site's timings together name the site, most of them.
    if (PerSite(Kinds[k]) && told > 0) {
      EXPECT_GE(static_cast<double>(n.WithSite), WithSiteShare * static_cast<double>(n.Right));
    }
    // No clean timing draws a name.
    EXPECT_LE(static_cast<double>(n.FalseNames), FalseNameShare * static_cast<double>(n.Clean));
  }
  for (std::size_t k = 0; k < std::size(Kinds); ++k) {
    for (const auto& [as, count] : all[k].WrongAs) {
      std::printf("%-20s named wrong: verdict %zu reading %zu: %zu\n", KindNames[k], as / 8, as % 8,
                  count);
    }
  }
}

// The example campaign of 2004, reduced by the program: every gross error
// its comment lists (by line: "40: contact I reported as III; 43: the
// longitude's sign; 46: an hour off; ...", made by the astropy script) has
// the status of its kind in --csv, and every other timing is used.
TEST(CampaignDiagnosisTest, TheExampleCampaignsMistakesAreNamedByTheProgram) {
  const std::string path = std::string(CAMPAIGN_EXAMPLES) + "/campaign-2004-venus-timings.csv";
  const std::string text = ReadFile(path);
  // The comment's list, one text: "40: contact I reported as III; 43: ...".
  std::string comment;
  std::vector<std::size_t> dataLines;
  std::map<std::size_t, std::string>
      observerAt;  // by line  // the file's line of each record, in order
  {
    std::size_t line = 0;
    bool header = true;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = std::min(text.find('\n', at), text.size());
      const std::string l = text.substr(at, end - at);
      ++line;
      if (!l.empty() && l[0] == '#') {
        comment += " " + l.substr(1);
      } else if (!l.empty()) {
        if (!header) {
          dataLines.push_back(line);
          observerAt[line] = l.substr(0, l.find(','));
        }
        header = false;
      }
      at = end + 1;
    }
  }
  std::map<std::size_t, std::vector<std::string>> expected;  // by line: the statuses allowed
  const std::size_t list = comment.find("by line:");
  ASSERT_NE(list, std::string::npos);
  for (std::size_t at = list + 8; at < comment.size();) {
    const std::size_t colon = comment.find(':', at);
    if (colon == std::string::npos) break;
    const std::size_t line = std::stoul(comment.substr(at, colon - at));
    std::size_t end = comment.find_first_of(";.", colon);
    if (end == std::string::npos) end = comment.size();
    std::string kind = comment.substr(colon + 1, end - colon - 1);
    std::string collapsed;
    for (char c : kind) {
      if (c != ' ' || (!collapsed.empty() && collapsed.back() != ' ')) collapsed += c;
    }
    while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    if (collapsed == "an hour off") {
      expected[line] = {"rejected: an hour off?"};
    } else if (collapsed == "the longitude's sign") {
      expected[line] = {
          "rejected: a longitude's sign?",
          "rejected: the site's coordinates wrong? the longitude's sign changed fits"};
    } else if (collapsed.rfind("contact ", 0) == 0 &&
               collapsed.find(" reported as ") != std::string::npos) {
      const std::size_t as = collapsed.find(" reported as ");
      expected[line] = {"rejected: " + collapsed.substr(0, as) + " typed as " +
                        collapsed.substr(as + 13) + "?"};
    } else {
      ADD_FAILURE() << "line " << line << ": a kind the test does not know: " << collapsed;
    }
    at = end + 1;
  }
  ASSERT_EQ(expected.size(), 27u);  // as the comment says: 27 gross errors
  struct Scratch {
    ScratchFolder Folder = MakeScratchFolder();
    ~Scratch() { RemoveScratchFolder(Folder); }
  } scratch;
  const std::string csv = scratch.Folder.Path + "/rows.csv";
  const RunResult run =
      RunProgram(CAMPAIGN_BINARY, {.Arguments = {"--date", "2004-06-08", path, "--csv", csv}});
  EXPECT_EQ(run.ExitStatus, 0);
  // A longitude's sign typed wrong in one of an observer's timings gives
  // that observer two sites, which the reader says in one line.
  std::map<std::string, std::size_t> timingsOf;
  for (const auto& [line, observer] : observerAt) ++timingsOf[observer];
  std::set<std::string> twoSites;
  for (const auto& [line, kinds] : expected) {
    if (kinds.front() == "rejected: a longitude's sign?" && timingsOf[observerAt[line]] > 1) {
      twoSites.insert(observerAt[line]);
    }
  }
  const std::string warned = "transit-campaign: " + path + ": " + std::to_string(twoSites.size()) +
                             " observers give more than one site under one name: lines ";
  EXPECT_TRUE(run.Err.starts_with(warned)) << run.Err;
  EXPECT_TRUE(run.Err.ends_with(", ... (see --csv)\n")) << run.Err;
  EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
  const std::string rows = ReadFile(csv);
  std::vector<std::string> statuses;
  for (std::size_t at = rows.find('\n') + 1; at < rows.size();) {
    const std::size_t end = std::min(rows.find('\n', at), rows.size());
    const std::string l = rows.substr(at, end - at);
    statuses.push_back(l.substr(l.rfind(',') + 1));
    at = end + 1;
  }
  ASSERT_EQ(statuses.size(), dataLines.size());
  for (std::size_t i = 0; i < statuses.size(); ++i) {
    const auto found = expected.find(dataLines[i]);
    const std::vector<std::string> allowed =
        found == expected.end() ? std::vector<std::string>{"used"} : found->second;
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), statuses[i]), allowed.end())
        << "line " << dataLines[i] << ": " << statuses[i];
  }
}

}  // namespace TRANSIT_TEST_FILE
