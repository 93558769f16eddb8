#include "campaign/timings/diagnosis.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "almanac/ephemeris.h"
#include "campaign/timings/words.h"

namespace campaign {

namespace TRANSIT_TEST_FILE {

constexpr almanac::CivilDate TransitDate = {2012, 6, 6};
constexpr double TrueK = 1.02;
constexpr std::size_t I = 0, II = 1, III = 2, IV = 3;
constexpr double Hour = 3600.0, Minute = 60.0, Day = 86400.0;
// The contacts' offsets, seconds: the ephemeris's error and a common bias.
constexpr double Offsets[ContactCount] = {12.0, -7.5, 3.0, -20.0};
// The timings' errors, seconds: small, with no pattern across the sites.
constexpr double Noise[] = {0.3, -0.4, 0.1, -0.2, 0.5, -0.1, 0.0, 0.2, -0.3, 0.4, -0.5};

almanac::TransitEvent Venus2012() {
  almanac::TransitEvent event{};
  EXPECT_TRUE(almanac::TransitOnDate(almanac::Planet::Venus, TransitDate, event));
  return event;
}

struct Place {
  double Latitude, Longitude;
};

// Observers around the Pacific and in Asia who saw the transit of 2012 or
// part of it: the crowd a mistaken timing stands out from.
const Place Crowd[] = {
    {69.65, 18.96},   {64.84, -147.72}, {21.31, -157.86}, {35.68, 139.69},  {-33.87, 151.21},
    {-42.88, 147.33}, {39.90, 116.40},  {14.60, 120.98},  {-36.85, 174.76}, {47.92, 106.92},
    {37.57, 126.98},  {-27.47, 153.03}, {61.22, -149.90}, {13.44, 144.79},  {28.61, 77.21},
};

// A timing at a site's contact at TrueK with its offset and noise: the
// model's direct root finding, not the fast geometry the fit uses.
struct Timed {
  std::size_t Contact;
  double Mjd;
  bool Visible;
};

std::vector<Timed> ContactsOf(const almanac::TransitEvent& event, double latitude, double longitude,
                              std::size_t& n) {
  const almanac::SiteContacts truth =
      almanac::DirectSiteContacts(event, {latitude, longitude, 1.0}, TrueK);
  std::vector<Timed> timed;
  for (std::size_t c = 0; c < ContactCount; ++c) {
    const almanac::SiteEvent& e = truth.Events[static_cast<std::size_t>(ContactEvents[c])];
    if (!truth.Crosses || !e.Exists) continue;
    timed.push_back({c, e.UtMjd + (Offsets[c] + Noise[n++ % std::size(Noise)]) / Day, e.Visible});
  }
  return timed;
}

Timing MakeTiming(std::size_t observer, double latitude, double longitude, std::size_t contact,
                  double mjd, bool dated) {
  Timing t;
  t.Observer = observer;
  t.LatitudeDeg = latitude;
  t.LongitudeDeg = longitude;
  t.Contact = contact;
  const double day = std::floor(mjd);
  t.Seconds = static_cast<long double>((mjd - day) * Day);
  t.Time = "(as typed)";
  if (dated) {
    int seconds = 0;
    almanac::UtDateAndSeconds(day, t.Date, seconds);
    t.Dated = true;
  }
  return t;
}

// One observer's timings, one of them typed wrong, or its site.
struct Mistake {
  const char* What;
  double Latitude, Longitude;            // the site
  double TypedLatitude, TypedLongitude;  // as typed
  std::vector<std::size_t> Contacts;     // those timed: all seen there when empty
  std::size_t TypedAs;                   // the first timing's contact as typed
  double Shift;                          // s, on the first timing's clock
  bool DayWrong;                         // the first timing dated a day late
  TimingVerdict Verdict;                 // of the first timing; the others Used
  long Count;                            // HoursOff or MinutesOff
  SiteReading Reading;                   // SiteMisread: every timing of the site
  const char* Status;                    // of the first timing, in the CSV
};

struct Made {
  TimingTable Table;
  std::vector<std::size_t> Rows;  // the observer's
};

Made MakeCampaign(const almanac::TransitEvent& event, const Mistake& m) {
  Made made;
  std::size_t n = 0;
  for (const Place& place : Crowd) {
    const std::size_t observer = made.Table.Observers.size();
    made.Table.Observers.push_back("crowd " + std::to_string(observer));
    for (const Timed& t : ContactsOf(event, place.Latitude, place.Longitude, n)) {
      if (t.Visible) {
        made.Table.Rows.push_back(
            MakeTiming(observer, place.Latitude, place.Longitude, t.Contact, t.Mjd, false));
      }
    }
  }
  const std::size_t observer = made.Table.Observers.size();
  made.Table.Observers.push_back(m.What);
  bool first = true;
  for (const Timed& t : ContactsOf(event, m.Latitude, m.Longitude, n)) {
    const bool wanted = m.Contacts.empty() ? t.Visible
                                           : std::find(m.Contacts.begin(), m.Contacts.end(),
                                                       t.Contact) != m.Contacts.end();
    if (!wanted) continue;
    EXPECT_TRUE(t.Visible) << m.What << ": contact " << ContactNames[t.Contact];
    Timing timing =
        MakeTiming(observer, m.TypedLatitude, m.TypedLongitude, first ? m.TypedAs : t.Contact,
                   t.Mjd + (first ? m.Shift : 0.0) / Day, first && m.DayWrong);
    if (first && m.DayWrong)
      timing.Date = {timing.Date.Year, timing.Date.Month, timing.Date.Day + 1};
    made.Rows.push_back(made.Table.Rows.size());
    made.Table.Rows.push_back(timing);
    first = false;
  }
  for (std::size_t i = 0; i < made.Table.Rows.size(); ++i) made.Table.Rows[i].Line = i + 2;
  return made;
}

constexpr SiteReading AsGiven = SiteReading::AsGiven;

// Each mistake made on clean timings of 2012 must come out with its name.
// The shifts and the misread sites are the mistakes themselves; the verdict
// is what a person reading the timing would call it.
TEST(TimingDiagnosisTest, EachMistakeOfACleanTimingIsNamed) {
  const almanac::TransitEvent event = Venus2012();
  const Mistake mistakes[] = {
      {"an hour late",
       -33.87,
       151.21,
       -33.87,
       151.21,
       {III},
       III,
       Hour,
       false,
       TimingVerdict::HoursOff,
       1,
       AsGiven,
       "rejected: an hour off?"},
      {"three hours early",
       35.68,
       139.69,
       35.68,
       139.69,
       {II},
       II,
       -3 * Hour,
       false,
       TimingVerdict::HoursOff,
       -3,
       AsGiven,
       "rejected: 3 hours off?"},
      {"India's zone",
       35.68,
       139.69,
       35.68,
       139.69,
       {III},
       III,
       5.5 * Hour,
       false,
       TimingVerdict::ZoneOff,
       330,
       AsGiven,
       "rejected: 5.5 hours off?"},
      {"Newfoundland's zone",
       35.68,
       139.69,
       35.68,
       139.69,
       {I},
       I,
       -3.5 * Hour,
       false,
       TimingVerdict::ZoneOff,
       -210,
       AsGiven,
       "rejected: 3.5 hours off?"},
      {"Nepal's zone",
       -33.87,
       151.21,
       -33.87,
       151.21,
       {IV},
       IV,
       -5.75 * Hour,
       false,
       TimingVerdict::ZoneOff,
       -345,
       AsGiven,
       "rejected: 5.75 hours off?"},
      {"ten minutes",
       -33.87,
       151.21,
       -33.87,
       151.21,
       {II},
       II,
       10 * Minute,
       false,
       TimingVerdict::MinutesOff,
       10,
       AsGiven,
       "rejected: 10 minutes off?"},
      {"a minute",
       35.68,
       139.69,
       35.68,
       139.69,
       {III},
       III,
       -Minute,
       false,
       TimingVerdict::MinutesOff,
       -1,
       AsGiven,
       "rejected: a minute off?"},
      {"37 minutes",
       35.68,
       139.69,
       35.68,
       139.69,
       {IV},
       IV,
       37 * Minute,
       false,
       TimingVerdict::MinutesOff,
       37,
       AsGiven,
       "rejected: 37 minutes off?"},
      {"a day late",
       -33.87,
       151.21,
       -33.87,
       151.21,
       {II},
       II,
       0.0,
       true,
       TimingVerdict::HoursOff,
       24,
       AsGiven,
       "rejected: a day off?"},
      {"I as II",
       -33.87,
       151.21,
       -33.87,
       151.21,
       {I},
       II,
       0.0,
       false,
       TimingVerdict::ContactSwapped,
       I,
       AsGiven,
       "rejected: contact I typed as II?"},
      {"III as II",
       -33.87,
       151.21,
       -33.87,
       151.21,
       {III},
       II,
       0.0,
       false,
       TimingVerdict::ContactSwapped,
       III,
       AsGiven,
       "rejected: contact III typed as II?"},
      {"IV as III",
       -33.87,
       151.21,
       -33.87,
       151.21,
       {IV},
       III,
       0.0,
       false,
       TimingVerdict::ContactSwapped,
       IV,
       AsGiven,
       "rejected: contact IV typed as III?"},
      // About six hours apart: the swap, not "6 hours off?".
      {"I as III",
       -33.87,
       151.21,
       -33.87,
       151.21,
       {I},
       III,
       0.0,
       false,
       TimingVerdict::ContactSwapped,
       I,
       AsGiven,
       "rejected: contact I typed as III?"},
      {"IV as II",
       35.68,
       139.69,
       35.68,
       139.69,
       {IV},
       II,
       0.0,
       false,
       TimingVerdict::ContactSwapped,
       IV,
       AsGiven,
       "rejected: contact IV typed as II?"},
      {"I as IV",
       35.68,
       139.69,
       35.68,
       139.69,
       {I},
       IV,
       0.0,
       false,
       TimingVerdict::ContactSwapped,
       I,
       AsGiven,
       "rejected: contact I typed as IV?"},
      // Contact I has the Sun down at Helsinki: IV's time typed as I.
      {"IV as I, unseen",
       60.17,
       24.94,
       60.17,
       24.94,
       {IV},
       I,
       0.0,
       false,
       TimingVerdict::ContactSwapped,
       IV,
       AsGiven,
       "rejected: contact IV typed as I?"},
      // One timing of a site: the site's fault named on that row; where the
      // Sun is down as typed (Sydney typed at 151.21 west, contact IV in
      // the evening of the South Pacific's winter), with the site.
      {"a longitude's sign, unseen",
       -33.87,
       151.21,
       -33.87,
       -151.21,
       {IV},
       IV,
       0.0,
       false,
       TimingVerdict::SiteMisread,
       0,
       SiteReading::LongitudeSign,
       "rejected: the site's coordinates wrong? the longitude's sign changed fits"},
      {"a longitude's sign",
       64.84,
       -147.72,
       64.84,
       147.72,
       {II},
       II,
       0.0,
       false,
       TimingVerdict::LongitudeSign,
       0,
       AsGiven,
       "rejected: a longitude's sign?"},
      {"a latitude's sign",
       -33.87,
       151.21,
       33.87,
       151.21,
       {II},
       II,
       0.0,
       false,
       TimingVerdict::LatitudeSign,
       0,
       AsGiven,
       "rejected: a latitude's sign?"},
      {"swapped",
       60.17,
       24.94,
       24.94,
       60.17,
       {IV},
       IV,
       0.0,
       false,
       TimingVerdict::SiteSwapped,
       0,
       AsGiven,
       "rejected: latitude and longitude swapped?"},
      // 10 deg 59' south and 120 deg 59' west typed as decimals, in the
      // Pacific, where they move contacts I and II most: 3.9 s, 13 sigma.
      {"degrees and minutes",
       -10.0 - 59.0 / 60.0,
       -120.0 - 59.0 / 60.0,
       -10.59,
       -120.59,
       {II},
       II,
       0.0,
       false,
       TimingVerdict::DegreesMinutes,
       0,
       AsGiven,
       "rejected: degrees and minutes typed as decimals?"},
      // Every timing of a site, the site typed wrong.
      {"the site's longitude",
       64.84,
       -147.72,
       64.84,
       147.72,
       {},
       I,
       0.0,
       false,
       TimingVerdict::SiteMisread,
       0,
       SiteReading::LongitudeSign,
       "rejected: the site's longitude has the wrong sign?"},
      {"the site's latitude",
       -33.87,
       151.21,
       33.87,
       151.21,
       {},
       I,
       0.0,
       false,
       TimingVerdict::SiteMisread,
       0,
       SiteReading::LatitudeSign,
       "rejected: the site's latitude has the wrong sign?"},
      {"the site swapped",
       60.17,
       24.94,
       24.94,
       60.17,
       {},
       III,
       0.0,
       false,
       TimingVerdict::SiteMisread,
       0,
       SiteReading::Swapped,
       "rejected: the site's latitude and longitude swapped?"},
      {"the site's minutes",
       -10.0 - 59.0 / 60.0,
       -120.0 - 59.0 / 60.0,
       -10.59,
       -120.59,
       {},
       I,
       0.0,
       false,
       TimingVerdict::SiteMisread,
       0,
       SiteReading::DegreesMinutes,
       "rejected: the site's degrees and minutes typed as decimals?"},
  };
  for (const Mistake& m : mistakes) {
    SCOPED_TRACE(m.What);
    const Made made = MakeCampaign(event, m);
    ASSERT_FALSE(made.Rows.empty());
    const TimingFit fit = FitTimings(made.Table, event, TransitDate);
    ASSERT_TRUE(fit.Fit.Defined);
    EXPECT_NEAR(fit.Fit.Slope, TrueK, 0.01);
    const std::size_t first = made.Rows.front();
    const TimingOutcome& o = fit.Rows[first];
    if (std::string(m.What).ends_with(", unseen")) {
      EXPECT_EQ(fit.Model.Rows[first].Sight, TimingSight::SunDown);  // as typed
    }
    EXPECT_EQ(o.Verdict, m.Verdict) << "residual " << o.Residual;
    EXPECT_EQ(VerdictStatus(o, fit.Model.Rows[first]), m.Status);
    if (m.Verdict == TimingVerdict::HoursOff) {
      EXPECT_EQ(o.HoursOff, m.Count);
    }
    if (m.Verdict == TimingVerdict::ZoneOff || m.Verdict == TimingVerdict::MinutesOff) {
      EXPECT_EQ(o.MinutesOff, m.Count);
    }
    if (m.Verdict == TimingVerdict::ContactSwapped) {
      EXPECT_EQ(o.TimeOf, static_cast<std::size_t>(m.Count));
    }
    for (std::size_t row : made.Rows) {
      if (m.Verdict == TimingVerdict::SiteMisread) {
        EXPECT_EQ(fit.Rows[row].Verdict, TimingVerdict::SiteMisread);
        EXPECT_EQ(fit.Rows[row].Reading, m.Reading);
        EXPECT_EQ(fit.LeftOut[row], made.Rows.size() >= 2);  // a site's, kept out of the fit
        if (fit.LeftOut[row]) {
          EXPECT_NE(fit.Fit.Verdicts[row], FitVerdict::Used);  // the fit is without it
        }
      } else if (row != first) {
        EXPECT_EQ(fit.Rows[row].Verdict, TimingVerdict::Used);
      }
    }
    // The crowd is used whole: no clean timing draws a name.
    for (std::size_t row = 0; row < made.Rows.front(); ++row) {
      EXPECT_EQ(fit.Rows[row].Verdict, TimingVerdict::Used) << "crowd row " << row;
    }
  }
}

// A site typed with the longitude's sign wrong where, as typed, the Sun is
// down at some of its contacts: those timings are evidence of the misread
// site, not timings the observer cannot have made.
TEST(TimingDiagnosisTest, ATimingWhereTheSunIsDownNamesTheSitesCoordinates) {
  const almanac::TransitEvent event = Venus2012();
  // Sydney, typed at 151.21 west: evening in the South Pacific's winter.
  const Mistake m = {"Sydney west",
                     -33.87,
                     151.21,
                     -33.87,
                     -151.21,
                     {},
                     I,
                     0.0,
                     false,
                     TimingVerdict::SiteMisread,
                     0,
                     SiteReading::LongitudeSign,
                     ""};
  const Made made = MakeCampaign(event, m);
  const TimingFit fit = FitTimings(made.Table, event, TransitDate);
  std::size_t sunDown = 0;
  for (std::size_t row : made.Rows) {
    EXPECT_EQ(fit.Rows[row].Verdict, TimingVerdict::SiteMisread);
    EXPECT_EQ(fit.Rows[row].Reading, SiteReading::LongitudeSign);
    if (fit.Model.Rows[row].Sight != TimingSight::SunDown) continue;
    ++sunDown;
    EXPECT_EQ(VerdictStatus(fit.Rows[row], fit.Model.Rows[row]),
              "rejected: the site's coordinates wrong? the longitude's sign changed fits");
    const std::string reason = VerdictReason(fit.Rows[row], fit.Model.Rows[row]);
    EXPECT_EQ(reason.rfind("the Sun is down there (altitude -", 0), 0u) << reason;
    EXPECT_NE(reason.find(" degrees): the site's coordinates wrong? the longitude's sign "
                          "changed fits"),
              std::string::npos)
        << reason;
  }
  EXPECT_GE(sunDown, 1u);  // else the case shows nothing
}

// Residuals of noise get no name: within the rejection limit a timing is
// used; beyond it, a few seconds off where no mistake puts it, "beyond 4
// sigma".  So does a gross error between two minutes or two zones.
TEST(TimingDiagnosisTest, NoiseAndUnexplainedErrorsGetNoName) {
  const almanac::TransitEvent event = Venus2012();
  struct Case {
    const char* What;
    double Shift;
    TimingVerdict Verdict;
  };
  const Case cases[] = {
      {"within noise", 0.2, TimingVerdict::Used},
      {"a few seconds", 4.0, TimingVerdict::BeyondSigmas},
      {"between minutes", 90.0, TimingVerdict::BeyondSigmas},
      {"between zones", 5.0 * Hour + 7.0 * Minute + 20.0, TimingVerdict::BeyondSigmas},
      {"two hours and a half minute", 2.0 * Hour + 30.0, TimingVerdict::BeyondSigmas},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const Mistake m = {c.What,  28.61, 77.21,     28.61, 77.21,   {III}, III,
                       c.Shift, false, c.Verdict, 0,     AsGiven, ""};
    const Made made = MakeCampaign(event, m);
    const TimingFit fit = FitTimings(made.Table, event, TransitDate);
    EXPECT_EQ(fit.Rows[made.Rows.front()].Verdict, c.Verdict)
        << "residual " << fit.Rows[made.Rows.front()].Residual;
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
