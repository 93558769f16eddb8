#include "campaign/timings/fit.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "almanac/ephemeris.h"

namespace campaign {

namespace TRANSIT_TEST_FILE {

constexpr almanac::CivilDate TransitDate = {2012, 6, 6};

almanac::TransitEvent Venus2012() {
  almanac::TransitEvent event{};
  EXPECT_TRUE(almanac::TransitOnDate(almanac::Planet::Venus, TransitDate, event));
  return event;
}

// A table of timings built as a reader would build it.
struct TableBuilder {
  TimingTable Table;
  std::map<std::string, std::size_t> Index;

  std::size_t Add(const std::string& name, double latitude, double longitude, std::size_t contact,
                  double mjd) {
    const auto [place, added] = Index.try_emplace(name, Table.Observers.size());
    if (added) Table.Observers.push_back(name);
    Timing t;
    t.Line = Table.Rows.size() + 2;
    t.Observer = place->second;
    t.LatitudeDeg = latitude;
    t.LongitudeDeg = longitude;
    t.Contact = contact;
    const double day = std::floor(mjd);
    t.Seconds = static_cast<long double>((mjd - day) * almanac::SecondsPerDay);
    t.Decimals = 2;
    t.Time = "(as typed)";
    Table.Rows.push_back(t);
    return Table.Rows.size() - 1;
  }
};

struct Place {
  const char* Name;
  double Latitude, Longitude;
};

// Observers around the Pacific, in Asia, Australia and the far north, who
// saw the transit of 2012 or part of it.
const Place Places[] = {
    {"Tromso", 69.65, 18.96},       {"Fairbanks", 64.84, -147.72}, {"Honolulu", 21.31, -157.86},
    {"Tokyo", 35.68, 139.69},       {"Sydney", -33.87, 151.21},    {"Hobart", -42.88, 147.33},
    {"Beijing", 39.90, 116.40},     {"Manila", 14.60, 120.98},     {"Auckland", -36.85, 174.76},
    {"Ulaanbaatar", 47.92, 106.92}, {"Seoul", 37.57, 126.98},      {"Brisbane", -27.47, 153.03},
    {"Anchorage", 61.22, -149.90},  {"Guam", 13.44, 144.79},       {"London", 51.50, -0.13},
};

// The timings' errors, seconds: small, with no pattern across the sites.
constexpr double Noise[] = {0.3, -0.4, 0.1, -0.2, 0.5, -0.1, 0.0, 0.2, -0.3, 0.4, -0.5};
// The offsets of the four contacts: the ephemeris's error and the
// observers' common bias, seconds.
constexpr double Offsets[ContactCount] = {12.0, -7.5, 3.0, -20.0};
constexpr double TrueK = 1.02;  // the parallax 2% above the almanac's

// A campaign made from the sites' own contacts at TrueK (found by the
// direct root finding, not the fast geometry the reduction uses), the
// offsets and the noise added, and four kinds of fault: Tokyo's contact III
// an hour late (a time zone), Sydney's contact I typed as IV, Fairbanks
// given with the longitude's sign the wrong way, and London's contact I
// with the Sun below its horizon.
struct Campaign {
  TimingTable Table;
  std::map<std::size_t, TimingVerdict> Faults;  // by row; every other row is used
  std::size_t SydneysFirst = 0;
};

Campaign MakeCampaign(const almanac::TransitEvent& event) {
  TableBuilder b;
  Campaign campaign;
  std::size_t n = 0;
  for (const Place& place : Places) {
    const std::string name = place.Name;
    const almanac::SiteContacts truth =
        almanac::DirectSiteContacts(event, {place.Latitude, place.Longitude, 1.0}, TrueK);
    for (std::size_t c = 0; c < ContactCount; ++c) {
      const almanac::SiteEvent& e = truth.Events[static_cast<std::size_t>(ContactEvents[c])];
      const bool londonsFirst = name == "London" && c == 0;
      if (!e.Exists || (!e.Visible && !londonsFirst)) continue;
      if (name == "Sydney" && c == 3) continue;  // its IV holds contact I's time
      double mjd = e.UtMjd + (Offsets[c] + Noise[n++ % std::size(Noise)]) / almanac::SecondsPerDay;
      std::size_t typed = c;
      if (name == "Sydney" && c == 0) typed = 3;
      if (name == "Tokyo" && c == 2) mjd += 3600.0 / almanac::SecondsPerDay;
      const double longitude = name == "Fairbanks" ? -place.Longitude : place.Longitude;
      const std::size_t row = b.Add(name, place.Latitude, longitude, typed, mjd);
      if (londonsFirst) campaign.Faults[row] = TimingVerdict::NotSeen;
      if (name == "Tokyo" && c == 2) campaign.Faults[row] = TimingVerdict::HoursOff;
      if (name == "Sydney" && c == 0) {
        campaign.Faults[row] = TimingVerdict::ContactSwapped;
        campaign.SydneysFirst = row;
      }
      // Every timing of the site fits with the longitude's other sign: the
      // site, not each timing, is named, and all of them are left out.
      if (name == "Fairbanks") campaign.Faults[row] = TimingVerdict::SiteMisread;
    }
  }
  campaign.Table = b.Table;
  return campaign;
}

TEST(TimingFitTest, FindsTheParallaxAndTheGrossErrorsOfAMadeCampaign) {
  const almanac::TransitEvent event = Venus2012();
  const Campaign campaign = MakeCampaign(event);
  ASSERT_GT(campaign.Table.Rows.size(), 40u);
  const TimingFit fit = FitTimings(campaign.Table, event, TransitDate);
  ASSERT_TRUE(fit.Fit.Defined);
  // The noise of a few tenths of a second against sensitivities of minutes.
  EXPECT_LT(fit.Fit.SlopeError, 0.001);
  EXPECT_NEAR(fit.Fit.Slope, TrueK, 4 * fit.Fit.SlopeError);
  for (std::size_t c = 0; c < ContactCount; ++c) {
    EXPECT_NEAR(fit.Fit.Offsets[c], Offsets[c], 0.5) << ContactNames[c];
  }
  EXPECT_GE(fit.Evaluations, 2);
  EXPECT_LE(fit.Evaluations, MaxTimingEvaluations);
  for (std::size_t i = 0; i < campaign.Table.Rows.size(); ++i) {
    const auto fault = campaign.Faults.find(i);
    const TimingVerdict expected =
        fault == campaign.Faults.end() ? TimingVerdict::Used : fault->second;
    EXPECT_EQ(fit.Rows[i].Line, campaign.Table.Rows[i].Line);  // keyed by its own row
    EXPECT_EQ(fit.Rows[i].Verdict, expected)
        << campaign.Table.Observers[campaign.Table.Rows[i].Observer] << " "
        << ContactNames[campaign.Table.Rows[i].Contact] << ": residual " << fit.Rows[i].Residual;
  }
  const TimingOutcome& sydney = fit.Rows[campaign.SydneysFirst];
  EXPECT_EQ(sydney.TimeOf, 0u);  // contact I's time, typed as IV
  for (const auto& [row, verdict] : campaign.Faults) {
    if (verdict == TimingVerdict::HoursOff) {
      EXPECT_EQ(fit.Rows[row].HoursOff, 1);
      EXPECT_NEAR(fit.Rows[row].Residual, 3600.0, 2.0);
    }
    if (verdict == TimingVerdict::SiteMisread) {
      EXPECT_EQ(fit.Rows[row].Reading, SiteReading::LongitudeSign);
      EXPECT_TRUE(fit.LeftOut[row]);
    }
    if (verdict == TimingVerdict::NotSeen) {
      EXPECT_EQ(fit.Model.Rows[row].Sight, TimingSight::SunDown);
      EXPECT_LT(fit.Model.Rows[row].SunAltitudeDeg, 0.0);
    }
  }
}

// Without gross errors and without noise the fit leaves the timings
// exactly where the sites' contacts at the fitted k put them: the second
// evaluation of the contacts, at that k, confirms it.
TEST(TimingFitTest, TheFittedLineGoesThroughTheContactsAtTheFittedParallax) {
  const almanac::TransitEvent event = Venus2012();
  TableBuilder b;
  std::size_t n = 0;
  for (const Place& place : Places) {
    const almanac::SiteContacts truth =
        almanac::DirectSiteContacts(event, {place.Latitude, place.Longitude, 1.0}, TrueK);
    for (std::size_t c = 0; c < ContactCount; ++c) {
      const almanac::SiteEvent& e = truth.Events[static_cast<std::size_t>(ContactEvents[c])];
      if (!e.Exists || !e.Visible) continue;
      b.Add(place.Name, place.Latitude, place.Longitude, c,
            e.UtMjd + Noise[n++ % std::size(Noise)] / almanac::SecondsPerDay);
    }
  }
  const TimingFit fit = FitTimings(b.Table, event, TransitDate);
  ASSERT_TRUE(fit.Fit.Defined);
  EXPECT_EQ(fit.Fit.Rejected, 0u);
  EXPECT_NEAR(fit.Model.Scale, fit.Fit.Slope, 1e-4);
  for (std::size_t i = 0; i < b.Table.Rows.size(); ++i) {
    const TimingPrediction& p = fit.Model.Rows[i];
    const Timing& t = b.Table.Rows[i];
    double mjd = 0.0;
    bool visible = false;
    ASSERT_TRUE(SiteContactMjd(fit.Model, TimingSite(t), t.Contact, fit.Model.Scale, mjd, visible));
    // The line through the geocentre and the site at the fitted k is the
    // site's contact there.
    EXPECT_NEAR(fit.Model.GeocentricMjd[t.Contact] * almanac::SecondsPerDay +
                    fit.Model.Scale * p.Sensitivity,
                mjd * almanac::SecondsPerDay, 1e-3);
    EXPECT_NEAR(fit.Rows[i].Residual,
                p.Observed - fit.Fit.Offsets[t.Contact] - fit.Fit.Slope * p.Sensitivity, 1e-9);
  }
}

// Timings that say nothing of the parallax (every one at the same instant)
// fit a k of 0: the sites are not moved there, and every sensitivity stays
// that of the sites themselves.
TEST(TimingFitTest, AFitFarFromTheAlmanacsParallaxMovesNoSite) {
  const almanac::TransitEvent event = Venus2012();
  TableBuilder b;
  for (std::size_t i = 0; i < 6; ++i) {
    for (std::size_t c : {0u, 3u}) {
      b.Add(Places[i].Name, Places[i].Latitude, Places[i].Longitude, c,
            almanac::UtMjdOf({2012, 6, 6}, 3600.0));
    }
  }
  const TimingFit fit = FitTimings(b.Table, event, TransitDate);
  ASSERT_TRUE(fit.Fit.Defined);
  EXPECT_NEAR(fit.Fit.Slope, 0.0, 1e-9);
  EXPECT_EQ(fit.Evaluations, 1);
  EXPECT_EQ(fit.Model.Scale, 1.0);
  for (const TimingPrediction& p : fit.Model.Rows) EXPECT_TRUE(std::isfinite(p.Sensitivity));
}

TEST(TimingFitTest, WeightsFromTheUncertainties) {
  TimingTable table;
  for (long double u : {2.0L, 0.0L, 4.0L, 1.0L}) {
    Timing t;
    t.Uncertainty = u;
    table.Rows.push_back(t);
  }
  // The one not given takes the median of those given, 2 s.
  EXPECT_EQ(TimingWeights(table), (std::vector<double>{0.25, 0.25, 0.0625, 1.0}));
  for (Timing& t : table.Rows) t.Uncertainty = 0.0L;
  EXPECT_EQ(TimingWeights(table), (std::vector<double>{1.0, 1.0, 1.0, 1.0}));
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
