#include "campaign/timings/model.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "almanac/ephemeris.h"

namespace campaign {

namespace TRANSIT_TEST_FILE {

almanac::TransitEvent Venus2012() {
  almanac::TransitEvent event{};
  EXPECT_TRUE(almanac::TransitOnDate(almanac::Planet::Venus, {2012, 6, 6}, event));
  return event;
}

Timing At(long double seconds, std::size_t contact = 0) {
  Timing t;
  t.LatitudeDeg = 35.68L;  // Tokyo, which sees the whole transit
  t.LongitudeDeg = 139.69L;
  t.HeightMetres = 40.0L;
  t.Contact = contact;
  t.Seconds = seconds;
  return t;
}

// The transit of 2012 ran from 22:10 UT on 5 June to 04:50 UT on 6 June,
// its greatest at 01:29.  A time with no date is taken on the day of the
// date given, or the day before or after, that puts it nearest 01:29 on the
// 6th: 22:30 on the 5th, 04:30 and 13:00 on the 6th, 14:00 on the 5th
// (11.5 h before, not 12.5 h after).  A date given is kept.
TEST(TimingModelTest, ATimeWithoutADateIsTakenNearestTheTransit) {
  const almanac::TransitEvent event = Venus2012();
  struct Case {
    const char* Time;
    long double Seconds;
    almanac::CivilDate Given;  // --date
    bool Dated;
    almanac::CivilDate Own;  // the row's own date, when dated
    almanac::CivilDate Expected;
  };
  const Case cases[] = {
      {"22:30", 22.5L * 3600, {2012, 6, 6}, false, {}, {2012, 6, 5}},
      {"22:30", 22.5L * 3600, {2012, 6, 5}, false, {}, {2012, 6, 5}},
      {"04:30", 4.5L * 3600, {2012, 6, 5}, false, {}, {2012, 6, 6}},
      {"04:30", 4.5L * 3600, {2012, 6, 6}, false, {}, {2012, 6, 6}},
      {"13:00", 13.0L * 3600, {2012, 6, 6}, false, {}, {2012, 6, 6}},
      {"14:00", 14.0L * 3600, {2012, 6, 6}, false, {}, {2012, 6, 5}},
      {"04:30 dated", 4.5L * 3600, {2012, 6, 6}, true, {2012, 6, 5}, {2012, 6, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Time);
    TimingTable table;
    table.Observers = {"Tokyo"};
    table.Rows = {At(c.Seconds)};
    table.Rows[0].Dated = c.Dated;
    table.Rows[0].Date = c.Own;
    const TimingModel model = StartTimingModel(table, event, c.Given);
    const TimingPrediction& p = model.Rows[0];
    EXPECT_TRUE(almanac::SameDay(p.Day, c.Expected)) << almanac::DateText(p.Day);
    EXPECT_EQ(p.DayMjd, almanac::UtMjdOf(c.Expected, 0.0));
    EXPECT_NEAR(p.ObservedMjd, almanac::UtMjdOf(c.Expected, static_cast<double>(c.Seconds)), 1e-9);
  }
}

// Each timing against its site's contact found by the direct root finding
// at the site and at the geocentre.
TEST(TimingModelTest, SensitivityIsTheSitesContactLessTheGeocentres) {
  const almanac::TransitEvent event = Venus2012();
  TimingTable table;
  table.Observers = {"Tokyo"};
  for (std::size_t c = 0; c < ContactCount; ++c) table.Rows.push_back(At(3600.0L, c));
  const TimingModel model = StartTimingModel(table, event, {2012, 6, 6});
  const almanac::Site site = TimingSite(table.Rows[0]);
  EXPECT_EQ(site.DistanceRe, 1.0);
  EXPECT_EQ(site.HeightMetres, 40.0);
  const almanac::SiteContacts at = almanac::DirectSiteContacts(event, site, 1.0);
  const almanac::SiteContacts geocentre = almanac::DirectSiteContacts(event, site, 0.0);
  ASSERT_EQ(model.Sites.size(), 1u);  // one site for its four timings
  for (std::size_t c = 0; c < ContactCount; ++c) {
    SCOPED_TRACE(ContactNames[c]);
    const std::size_t e = static_cast<std::size_t>(ContactEvents[c]);
    const TimingPrediction& p = model.Rows[c];
    EXPECT_EQ(p.Sight, TimingSight::Seen);
    EXPECT_NEAR(model.GeocentricMjd[c], geocentre.Events[e].UtMjd, 0.1 / almanac::SecondsPerDay);
    EXPECT_NEAR(p.PredictedMjd, at.Events[e].UtMjd, 0.1 / almanac::SecondsPerDay);
    EXPECT_NEAR(p.Sensitivity,
                (at.Events[e].UtMjd - geocentre.Events[e].UtMjd) * almanac::SecondsPerDay, 0.1);
    EXPECT_NEAR(p.Observed, (p.ObservedMjd - geocentre.Events[e].UtMjd) * almanac::SecondsPerDay,
                0.1);
    EXPECT_NEAR(p.SunAltitudeDeg, at.Events[e].SunAltitudeDeg, 0.01);
  }
  // Moved to twice its distance, the site's contacts depart twice as far,
  // give or take the curvature of a few hundredths.
  TimingModel scaled = model;
  ScaleSensitivities(scaled, 2.0);
  EXPECT_EQ(scaled.Scale, 2.0);
  for (std::size_t c = 0; c < ContactCount; ++c) {
    EXPECT_NEAR(scaled.Rows[c].Sensitivity / model.Rows[c].Sensitivity, 1.0, 0.05);
    EXPECT_NE(scaled.Rows[c].Sensitivity, model.Rows[c].Sensitivity);
  }
}

// The sites are told apart by their numbers: the same place twice is one
// site, computed once, and a latitude of -0 is the latitude 0.
TEST(TimingModelTest, EachDistinctSiteOnce) {
  TimingTable table;
  table.Observers = {"Tokyo", "Tokyo again", "Equator", "Equator south"};
  table.Rows = {At(3600.0L, 0), At(3600.0L, 1), At(3700.0L, 0), At(3600.0L, 2), At(3600.0L, 3)};
  table.Rows[1].Observer = 1;
  for (std::size_t i : {3u, 4u}) {
    table.Rows[i].LatitudeDeg = i == 3 ? 0.0L : -0.0L;
    table.Rows[i].LongitudeDeg = 140.0L;
    table.Rows[i].Observer = i - 1;
  }
  table.Rows[2].HeightMetres = 41.0L;  // a metre higher: another site
  const TimingModel model = StartTimingModel(table, Venus2012(), {2012, 6, 6});
  ASSERT_EQ(model.Sites.size(), 3u);
  EXPECT_EQ(model.SiteOfRow, (std::vector<std::size_t>{0, 0, 1, 2, 2}));
  EXPECT_EQ(model.Sites[1].HeightMetres, 41.0);
  EXPECT_EQ(model.Sites[2].LongitudeDeg, 140.0);
}

// SiteContactMjd answers what FastSiteContacts does, to the bit, and
// computes each site at each scale once, however often and in whatever
// order it is asked; a latitude of -0 is asked for itself.
TEST(TimingModelTest, SiteContactMjdComputesEachSiteAndScaleOnce) {
  TimingTable table;
  table.Observers = {"Tokyo"};
  table.Rows = {At(3600.0L)};
  const TimingModel model = StartTimingModel(table, Venus2012(), {2012, 6, 6});
  const almanac::Site tokyo = TimingSite(table.Rows[0]);
  almanac::Site flipped = tokyo;
  flipped.LongitudeDeg = -tokyo.LongitudeDeg;
  const almanac::Site north = {0.0, 140.0, 1.0}, south = {-0.0, 140.0, 1.0};
  struct Question {
    almanac::Site Where;
    double Scale;
    std::size_t Entries;  // in the memo once it is answered
  };
  const Question questions[] = {{tokyo, 1.03, 1}, {flipped, 1.03, 2}, {tokyo, 1.03, 2},
                                {tokyo, 0.97, 3}, {north, 1.03, 4},   {south, 1.03, 5},
                                {north, 1.03, 5}};
  for (const Question& q : questions) {
    SCOPED_TRACE(std::to_string(q.Where.LongitudeDeg) + " at " + std::to_string(q.Scale));
    const almanac::SiteContacts direct =
        almanac::FastSiteContacts(model.Geometry, q.Where, q.Scale);
    for (std::size_t c = 0; c < ContactCount; ++c) {
      const almanac::SiteEvent& e = direct.Events[static_cast<std::size_t>(ContactEvents[c])];
      double mjd = 0.0;
      bool visible = false;
      ASSERT_EQ(SiteContactMjd(model, q.Where, c, q.Scale, mjd, visible), e.Exists);
      EXPECT_EQ(mjd, e.UtMjd);
      EXPECT_EQ(visible, e.Visible);
    }
    EXPECT_EQ(model.Computed.size(), q.Entries);
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
