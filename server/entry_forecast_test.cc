#include "server/entry_forecast.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "campaign/common/transit_date.h"

namespace server {

namespace TRANSIT_TEST_FILE {

CampaignTransit Campaign(CampaignKind kind, const std::string& date) {
  CampaignTransit campaign;
  campaign.Kind = kind;
  campaign.Date = date;
  std::string error;
  EXPECT_TRUE(campaign::ReadTransitOfDate(date, almanac::Planet::Venus, campaign.Day,
                                          campaign.Transit, error))
      << error;
  return campaign;
}

const CampaignRecord Record{.Title = "Schools",
                            .Date = "2004-06-08",
                            .Planet = "venus",
                            .Kind = CampaignKind::Timings,
                            .TokenHash = ""};

// A timing of Graz (47.0707 N, 15.4395 E, 350 m) on 2004-06-08.
EntryFields Graz(const std::string& contact, const std::string& time,
                 const std::string& date = "") {
  return {.Observer = "BG Graz",
          .Latitude = "47.0707",
          .Longitude = "15.4395",
          .Height = "350",
          .Contact = contact,
          .Time = time,
          .Date = date,
          .Uncertainty = "",
          .X = "",
          .Y = ""};
}

struct Case {
  EntryFields Fields;
  std::string Predicted;
  std::string Warning;
};

// Graz's contacts of 2004 are the almanac's (transit-almanac --site
// 47.0707,15.4395 --height 350 2004-06-08, the almanac checked against
// DE405's references): III 11:03:57.5, IV 11:23:12.1 UT.  Each time the
// warning names is worked by hand from the time typed.
TEST(EntryForecast, NamesTheLikelyMistakeOfATimingFarFromItsPrediction) {
  const std::vector<Case> cases = {
      // 27.9 s late: within a minute, nothing is said.
      {Graz("IV", "11:23:40.0"), "11:23:12.1", ""},
      {Graz("4", "11:22:20,0"), "11:23:12.1", ""},  // 52.1 s early, a decimal comma
      // Central European time (UT + 1 h in winter, as a school's clock may be).
      {Graz("IV", "12:23:07.3"), "11:23:12.1",
       "an hour later than predicted for your site: local time? In UT that is 11:23:07.3."},
      // Summer time, two hours.
      {Graz("IV", "13:23:15.0"), "11:23:12.1",
       "2 hours later than predicted for your site: local time? In UT that is 11:23:15.0."},
      // India's zone, 5.5 hours.
      {Graz("IV", "16:53:10.0"), "11:23:12.1",
       "5.5 hours later than predicted for your site: local time? In UT that is 11:23:10.0."},
      // 117.9 s: the minute's digit, 25 for 23.
      {Graz("IV", "11:25:10.0"), "11:23:12.1",
       "2 minutes later than predicted for your site (11:23:12.1 UT): a minute typed wrong? "
       "11:23:10.0 would fit."},
      // Contact III's time (11:03:57.5) entered for IV.
      {Graz("IV", "11:03:58.0"), "11:23:12.1",
       "at the time predicted for contact III at your site, not for IV: contact III entered as "
       "IV?"},
      // The day after.
      {Graz("IV", "11:23:10.0", "2004-06-09"), "2004-06-08 11:23:12.1",
       "a day later than predicted for your site: the date wrong? The contact is predicted at "
       "2004-06-08 11:23:12.1 UT."},
      // 7 min 30.0 s early: 30 s from either whole minute, none of those.
      {Graz("IV", "11:15:42.1"), "11:23:12.1",
       "7 min 30 s earlier than predicted for your site (11:23:12.1 UT): check the time, the "
       "date and the contact."},
  };
  std::vector<EntryFields> entries;
  for (const Case& c : cases) entries.push_back(c.Fields);
  const std::vector<EntryForecast> forecasts =
      EntryForecasts(Record, Campaign(CampaignKind::Timings, "2004-06-08"), entries);
  ASSERT_EQ(forecasts.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(forecasts[i].Predicted, cases[i].Predicted) << cases[i].Fields.Time;
    EXPECT_EQ(forecasts[i].Warning, cases[i].Warning) << cases[i].Fields.Time;
  }
  ASSERT_TRUE(forecasts[0].Offset);
  EXPECT_NEAR(*forecasts[0].Offset, 27.9, 0.06);  // the almanac's 0.1 s
}

// Graz registered with its longitude's sign wrong, in the Atlantic: its
// true contact IV, 11:23:12.1 UT, is far from the prediction there and
// fits the site read with the other sign.
TEST(EntryForecast, NamesASiteTypedWrong) {
  EntryFields fields = Graz("IV", "11:23:12.1");
  fields.Longitude = "-15.4395";
  const std::vector<EntryForecast> forecasts =
      EntryForecasts(Record, Campaign(CampaignKind::Timings, "2004-06-08"), {fields});
  ASSERT_EQ(forecasts.size(), 1u);
  ASSERT_TRUE(forecasts[0].Offset);
  EXPECT_GT(std::fabs(*forecasts[0].Offset), EntryWarningSeconds);
  EXPECT_TRUE(forecasts[0].Warning.ends_with(
      " than predicted for your site (" + forecasts[0].Predicted +
      " UT): the site's coordinates wrong? the longitude's sign changed fits."))
      << forecasts[0].Warning;
}

// New York sees contact I of 2004 with the Sun down: the almanac's
// (transit-almanac --site 40.7,-74.0 2004-06-08) 05:16:55.7 UT, the Sun's
// centre at -26.2 degrees.  A timing of it is warned of however near.
TEST(EntryForecast, WarnsOfAContactTheSiteDoesNotSee) {
  EntryFields fields = Graz("I", "05:17:00.0");
  fields.Observer = "New York";
  fields.Latitude = "40.7";
  fields.Longitude = "-74.0";
  fields.Height = "";
  const std::vector<EntryForecast> forecasts =
      EntryForecasts(Record, Campaign(CampaignKind::Timings, "2004-06-08"), {fields});
  ASSERT_EQ(forecasts.size(), 1u);
  EXPECT_EQ(forecasts[0].Predicted, "05:16:55.7");
  EXPECT_EQ(forecasts[0].Warning,
            "contact I is not seen from your site: the Sun is down there (altitude -26.2 "
            "degrees).");
}

TEST(EntryForecast, SaysNothingOfPositionsNorOfFieldsThatDoNotRead) {
  const std::vector<EntryForecast> unread = EntryForecasts(
      Record, Campaign(CampaignKind::Timings, "2004-06-08"), {Graz("V", "11:23:12.1")});
  ASSERT_EQ(unread.size(), 1u);
  EXPECT_EQ(unread[0].Predicted, "");
  EXPECT_EQ(unread[0].Warning, "");
  EXPECT_FALSE(unread[0].Offset);
  const std::vector<EntryForecast> positions = EntryForecasts(
      Record, Campaign(CampaignKind::Positions, "2004-06-08"), {Graz("IV", "12:23:07.3")});
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_EQ(positions[0].Warning, "");
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace server
