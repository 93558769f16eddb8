#include "campaign/timings/report.h"

#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "almanac/ephemeris.h"
#include "campaign/common/site_regions.h"

namespace campaign {

namespace TRANSIT_TEST_FILE {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct Row {
  std::size_t Observer;
  std::size_t Contact;
  const char* Time;
  TimingVerdict Verdict;
  double Residual = 0.0;
};

// Six timings of three observers and what became of them; the numbers are
// chosen, not reduced.
struct Reduced {
  TimingTable Table;
  TimingFit Fit;
  HalleyResult Halley;
  std::array<DelisleResult, ContactCount> Delisle;
};

Reduced Make() {
  Reduced r;
  r.Table.Observers = {"Ann", "Bob", "Cy"};
  const Row rows[] = {
      {0, 0, "22:10:01", TimingVerdict::Used},
      {0, 1, "22:28:00.5", TimingVerdict::Used},
      {1, 2, "05:32:00", TimingVerdict::HoursOff, 3600.44},
      {2, 0, "22:15:00", TimingVerdict::NotSeen},
      {2, 3, "04:50:00", TimingVerdict::ContactSwapped, -1080.0},
      {1, 1, "22:27:00", TimingVerdict::Used},
  };
  for (const Row& row : rows) {
    Timing t;
    t.Line = r.Table.Rows.size() + 2;
    t.Observer = row.Observer;
    t.Contact = row.Contact;
    t.Time = row.Time;
    r.Table.Rows.push_back(t);
    TimingPrediction p;
    p.Contact = row.Contact;
    p.Sight = row.Verdict == TimingVerdict::NotSeen ? TimingSight::SunDown : TimingSight::Seen;
    p.SunAltitudeDeg = -3.25;
    r.Fit.Model.Rows.push_back(p);
    TimingOutcome o;
    o.Verdict = row.Verdict;
    o.Residual = row.Residual;
    o.HoursOff = 1;
    o.TimeOf = 2;
    r.Fit.Rows.push_back(o);
  }
  TimingModel& m = r.Fit.Model;
  m.Event.Body = almanac::Planet::Venus;
  m.Event.Greatest = almanac::UtMjdOf({2012, 6, 6}, 5370.0);
  m.GeocentricMjd = {
      almanac::UtMjdOf({2012, 6, 5}, 79778.0), almanac::UtMjdOf({2012, 6, 5}, 80854.0),
      almanac::UtMjdOf({2012, 6, 6}, 16318.0), almanac::UtMjdOf({2012, 6, 6}, 17394.0)};
  SlopeFit& f = r.Fit.Fit;
  f.Defined = true;
  f.Slope = 1.001;
  f.SlopeError = 0.0004;
  f.JackknifeError = 0.0005;
  f.UnitSigma = 2.345;
  f.BirgeFactor = 1.42;
  f.Scatters = {21.34, 5.26};
  f.RegionJackknifeError = 0.0003;
  f.Offsets = {1.25, -0.04, 3.0, NaN};
  f.Used = 3;
  f.ObserversUsed = 2;
  f.RegionsUsed = 2;
  f.WideRegionsUsed = 1;
  f.WideRegionJackknifeError = NaN;
  f.CappedObservers = 1;
  f.RegionResiduals = {
      {.Key = RegionOf(45.0, 7.5),
       .Rows = 3,
       .Observers = 2,
       .Mean = {19.84, NaN},
       .Z = 12.34,
       .AstronomicalUnitWithout = 23460.4L,
       .AstronomicalUnitWithoutError = 19.6L},
      {.Key = RegionOf(-33.9, 151.2), .Rows = 1, .Observers = 1, .Mean = {0.5, NaN}, .Z = 1.0}};
  f.ObserverResiduals = {{.Key = 0, .Rows = 2, .Observers = 1, .Mean = {-0.2, NaN}, .Z = -0.5},
                         {.Key = 1, .Rows = 1, .Observers = 1, .Mean = {12.04, NaN}, .Z = 5.12}};
  r.Halley.Observers = {0, 1};
  r.Halley.Result = {.Defined = true, .Slope = 1.002, .Error = 0.003};
  r.Delisle[1] = {
      .First = 1, .Second = 5, .Result = {.Defined = true, .Slope = 0.999, .Error = 0.01}};
  return r;
}

// The parallaxes and units of the expected lines are worked out to 30
// digits (mpmath) from k times 8.794143" and AU = 206264.806..." / piS:
// k = 1.001 gives 8.80294", 23431.36 RE, 149448436.5 km; its error 0.0005,
// 0.0043971", 11.704 RE, 74649.6 km, 2.00 errors of the fit; the formal
// 0.0004, 0.0035177"; the regions' 0.0003, 0.0026382".  Two regions and
// one observer beyond 4 sigma, and contacts III and IV each with its one
// timing rejected, warned of.  Halley's 1.002 +/- 0.003: 8.81173", 0.02638",
// 23407.98 RE, 70.08 RE; Delisle's 0.999 +/- 0.01: 8.78535", 0.08794",
// 23478.27 RE, 235.02 RE.
TEST(TimingReportTest, TheWholeReport) {
  const Reduced r = Make();
  toolkit::OutputStream out;
  WriteTimingReport(out, r.Table, r.Fit, r.Halley, r.Delisle);
  EXPECT_EQ(out.Buffer,
            "Contact timings of the transit of Venus of 2012-06-06\n"
            "Geocentric contacts, UT: I 2012-06-05 22:09:38, II 22:27:34, III 2012-06-06 "
            "04:31:58, IV 04:49:54\n"
            "Ephemeris: JPL DE405 (built in, 1959-12-10 to 2060-01-30)\n"
            "\n"
            "contact      read      used  rejected  not seen\n"
            "I               2         1         0         1\n"
            "II              2         2         0         0\n"
            "III             1         0         1         0\n"
            "IV              1         0         1         0\n"
            "all             6         3         2         1\n"
            "\n"
            "Rejected as gross errors, beyond 4 times the robust scatter:\n"
            "  line 4, Bob, contact III at 05:32:00 UT: residual 3600.4 s: an hour off?\n"
            "  line 6, Cy, contact IV at 04:50:00 UT: residual -1080.0 s: near contact III's "
            "time: contact III typed as IV?\n"
            "\n"
            "Not seen from the site, not used:\n"
            "  line 5, Cy, contact I at 22:15:00 UT: the Sun is down there (altitude -3.3 "
            "degrees)\n"
            "\n"
            "Least squares: the parallax and an offset for each contact, from 3 timings of 2 "
            "observers\n"
            "Offsets, observed less predicted: I +1.3 s, II 0.0 s, III +3.0 s, IV none\n"
            "Warning: most of contact III's timings rejected (1 of 1)\n"
            "Warning: most of contact IV's timings rejected (1 of 1)\n"
            "Scatter of one timing, robust: I and IV 21.3 s, II and III 5.3 s\n"
            "Solar parallax: 8.8029\" +/- 0.0044\" (the jackknife over observers, the largest "
            "of the errors)\n"
            "Formal error of the parallax: 0.0035\" (scaled by sqrt(chi^2/nu) = 1.42)\n"
            "Jackknifes of the parallax: over 2 observers 0.0044\", 2 regions 0.0026\", 1 wide "
            "region undefined\n"
            "Astronomical unit: 23431 RE +/- 12 RE\n"
            "In km: 149448436 km +/- 74650 km\n"
            "IAU value of piS: 8.794143\"; the fit is 2.00 errors above it\n"
            "Only 2 regions (cells of about 10 degrees): the jackknife over regions says "
            "little\n"
            "Region 40N to 50N, 0E to 15E: 2 observers, mean residual +19.8 s (12.3 sigma); "
            "without it AU 23460 RE +/- 20 RE\n"
            "Observer Bob: 1 timing, mean residual +12.0 s (5.1 sigma): a clock off by "
            "seconds?\n"
            "1 observer's weights capped at the median observer's\n"
            "\n"
            "Classical methods:\n"
            "Halley's method, durations II to III of 2 observers: piS 8.812\" +/- 0.026\", AU "
            "23408 RE +/- 70 RE\n"
            "Delisle's method, contact I: undefined (needs two timings used, at sites of "
            "different sensitivity)\n"
            "Delisle's method, contact II, Ann and Bob: piS 8.785\" +/- 0.088\", AU 23478 RE +/- "
            "235 RE\n"
            "Delisle's method, contact III: undefined (needs two timings used, at sites of "
            "different sensitivity)\n"
            "Delisle's method, contact IV: undefined (needs two timings used, at sites of "
            "different sensitivity)\n");
}

// The first line that starts "Astronomical unit" is the least-squares
// result, whole Earth radii, the jackknife's error when it has one and the
// formal one when not; undefined when the fit is.
// Rows given names of their own (a server's entries, by id) are named so
// where the report names a row, and nothing else of it changes.
TEST(TimingReportTest, NamesRowsByTheirOwnNamesWhenGiven) {
  Reduced r = Make();
  toolkit::OutputStream byLine;
  WriteTimingReport(byLine, r.Table, r.Fit, r.Halley, r.Delisle);
  for (std::size_t i = 0; i < r.Table.Rows.size(); ++i) {
    r.Table.RowNames.push_back("entry " + std::to_string(11 + i));
  }
  toolkit::OutputStream named;
  WriteTimingReport(named, r.Table, r.Fit, r.Halley, r.Delisle);
  // Rows 2, 4 and 3 are lines 4, 6 and 5 of the file.
  std::string expected = byLine.Buffer;
  for (const auto& [line, entry] :
       {std::pair{"  line 4, ", "  entry 13, "}, std::pair{"  line 6, ", "  entry 15, "},
        std::pair{"  line 5, ", "  entry 14, "}}) {
    const std::size_t at = expected.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    expected.replace(at, std::string(line).size(), entry);
  }
  EXPECT_EQ(named.Buffer, expected);
  EXPECT_EQ(named.Buffer.find("line "), std::string::npos);
}

TEST(TimingReportTest, TheAstronomicalUnitLine) {
  struct Case {
    const char* Name;
    bool Defined;
    double Slope, Jackknife;
    std::string Line;
  };
  const Case cases[] = {
      {"jackknife", true, 1.001, 0.0005, "Astronomical unit: 23431 RE +/- 12 RE\n"},
      {"formal", true, 1.001, NaN, "Astronomical unit: 23431 RE +/- 9 RE\n"},  // 0.0004 of it
      {"undefined", false, 1.001, NaN, "Astronomical unit: undefined\n"},
      {"a parallax of 0", true, 0.0, 0.0005, "Astronomical unit: undefined\nIAU value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Reduced r = Make();
    r.Fit.Fit.Defined = c.Defined;
    r.Fit.Fit.Slope = c.Slope;
    r.Fit.Fit.JackknifeError = c.Jackknife;
    if (!c.Defined) r.Fit.Fit.ObserversUsed = 0;  // FitSlope counts them only when defined
    toolkit::OutputStream out;
    WriteTimingReport(out, r.Table, r.Fit, r.Halley, r.Delisle);
    // The observers of the timings used, whether the fit is defined or not.
    EXPECT_NE(out.Buffer.find(", from 3 timings of 2 observers\n"), std::string::npos);
    const std::size_t at = out.Buffer.find("\nAstronomical unit");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(out.Buffer.substr(at + 1, c.Line.size()), c.Line);
    // The line alone, as the server shows it, is the report's.
    EXPECT_EQ(TimingAstronomicalUnitLine(r.Fit) + "\n", c.Line.substr(0, c.Line.find('\n') + 1));
  }
}

// The timings of a site typed wrong have their own list, after the unseen
// ones, counted rejected: one the site as given sees, with its residual,
// and one it does not, which has none to show.
TEST(TimingReportTest, TheTimingsOfASiteTypedWrong) {
  Reduced r = Make();
  const struct {
    std::size_t Contact;
    const char* Time;
    TimingSight Sight;
    double Residual;
  } misread[] = {{1, "22:30:10", TimingSight::Seen, 95.25},
                 {3, "04:52:00", TimingSight::NoTransit, NaN}};
  for (const auto& m : misread) {
    Timing t;
    t.Line = r.Table.Rows.size() + 2;
    t.Observer = 2;
    t.Contact = m.Contact;
    t.Time = m.Time;
    r.Table.Rows.push_back(t);
    TimingPrediction p;
    p.Contact = m.Contact;
    p.Sight = m.Sight;
    r.Fit.Model.Rows.push_back(p);
    TimingOutcome o;
    o.Verdict = TimingVerdict::SiteMisread;
    o.Reading = SiteReading::LongitudeSign;
    o.Residual = m.Residual;
    r.Fit.Rows.push_back(o);
  }
  toolkit::OutputStream out;
  WriteTimingReport(out, r.Table, r.Fit, r.Halley, r.Delisle);
  EXPECT_NE(out.Buffer.find("all             8         3         4         1\n"),
            std::string::npos);
  EXPECT_NE(out.Buffer.find(
                "  line 5, Cy, contact I at 22:15:00 UT: the Sun is down there (altitude -3.3 "
                "degrees)\n"
                "\n"
                "Rejected as timings of a site typed wrong: read another way, it sees them and "
                "fits:\n"
                "  line 8, Cy, contact II at 22:30:10 UT: residual 95.3 s: the site's longitude "
                "has the wrong sign?\n"
                "  line 9, Cy, contact IV at 04:52:00 UT: the planet misses the Sun seen from "
                "there: the site's coordinates wrong? the longitude's sign changed fits\n"
                "\n"
                "Least squares"),
            std::string::npos)
      << out.Buffer;
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
