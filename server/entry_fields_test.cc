/*
 * Tests entry and site checking against the Venus transits of the days each test names. Each
 * refusal case starts from an entry known to pass, changes one field, and expects both the exact
 * message and the field named. Other tests check counting by characters, trimming, the slot,
 * decimal commas, and which members a body may carry.
 */
#include "server/entry_fields.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "campaign/common/transit_date.h"

namespace server {

namespace TRANSIT_TEST_FILE {

// EXPECT lets a day that fails to resolve be reported with its error, while the helper still
// returns a campaign.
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

// A timing that every check accepts. The timings reader takes an empty height, date and
// uncertainty, and X and Y are not fields of timings.
const EntryFields GoodTiming{.Observer = "Anna, Leiden",
                             .Latitude = "52.16",
                             .Longitude = "4.49",
                             .Height = "",
                             .Contact = "II",
                             .Time = "05:40:01.5",
                             .Date = "",
                             .Uncertainty = "",
                             .X = "",
                             .Y = ""};
// A position that passes, its time inside the transit, so each bad case can fail only on its own
// field.
const EntryFields GoodPosition{.Observer = "Bea",
                               .Latitude = "-33.9",
                               .Longitude = "151.2",
                               .Height = "40",
                               .Contact = "",
                               .Time = "01:30:00",
                               .Date = "2012-06-06",
                               .Uncertainty = "",
                               .X = "0.1",
                               .Y = "-0.2"};

// One refused case: the field changed, the text put into it, and the message and field name
// expected.
struct BadField {
  std::string EntryFields::*Field;
  std::string Text;
  std::string What;
  std::string Named;
};

void ExpectRefused(const CampaignTransit& campaign, const EntryFields& good,
                   const std::vector<BadField>& cases) {
  for (const BadField& bad : cases) {
    // Each case starts from the good entry, so only the changed field can be blamed.
    EntryFields fields = good;
    fields.*bad.Field = bad.Text;
    std::int64_t slot = 0;
    FieldProblem problem;
    EXPECT_FALSE(CheckEntry(campaign, fields, slot, problem)) << bad.Text;
    EXPECT_EQ(problem.What, bad.What) << bad.Text;
    EXPECT_EQ(problem.Field, bad.Named) << bad.Text;
  }
}

// Covers the timings fields in FieldsOf order: an empty name, a control character, bad UTF-8,
// values out of range, two decimal commas, and both length limits.
TEST(EntryFields, NamesTheTimingsFieldToBlame) {
  ExpectRefused(
      Campaign(CampaignKind::Timings, "2004-06-08"), GoodTiming,
      {
          {&EntryFields::Observer, "", "\"\" is no name", "observer"},
          {&EntryFields::Observer, "Anna\nBea",
           "\"Anna\\x0ABea\" holds a line break or a control character", "observer"},
          {&EntryFields::Observer, "Anna\xFF", "is not UTF-8 text", "observer"},
          {&EntryFields::Latitude, "north", "\"north\" is not a number", "latitude"},
          {&EntryFields::Latitude, "91", "\"91\" is not a latitude from -90 to 90 degrees",
           "latitude"},
          // A decimal comma reads (below); two of them do not, and the message
          // shows what was typed.
          {&EntryFields::Longitude, "4,49,1", "\"4,49,1\" is not a number", "longitude"},
          {&EntryFields::Time, "05:40,01",
           "\"05:40,01\" is not a time of day hh:mm:ss, with up to 6 decimals of a second", "time"},
          {&EntryFields::Height, "20001", "\"20001\" is not a height from -500 to 20000 metres",
           "height"},
          {&EntryFields::Contact, "V", "\"V\" is not a contact I, II, III, IV or 1 to 4",
           "contact"},
          {&EntryFields::Time, "25:61:00",
           "\"25:61:00\" is not a time of day hh:mm:ss, with up to 6 decimals of a second", "time"},
          {&EntryFields::Date, "2004-13-01", "\"2004-13-01\" is not a date YYYY-MM-DD", "date"},
          {&EntryFields::Uncertainty, "0", "\"0\" is not an uncertainty from 0.01 to 3600 seconds",
           "uncertainty"},
          // The weight 1 / sigma^2 of this one would be the whole fit's.
          {&EntryFields::Uncertainty, "1e-300",
           "\"1e-300\" is not an uncertainty from 0.01 to 3600 seconds", "uncertainty"},
          {&EntryFields::Uncertainty, "3601",
           "\"3601\" is not an uncertainty from 0.01 to 3600 seconds", "uncertainty"},
          // 101 characters: shown cut after 60 bytes.
          {&EntryFields::Observer, std::string(101, 'a'),
           "\"" + std::string(60, 'a') + "...\" is longer than 100 characters", "observer"},
          // 41 characters of a number that would read.
          {&EntryFields::Latitude, "52." + std::string(38, '0'),
           "\"52." + std::string(38, '0') + "\" is longer than 40 characters", "latitude"},
      });
}

TEST(EntryFields, CountsANamesCharactersNotItsBytes) {
  const CampaignTransit campaign = Campaign(CampaignKind::Timings, "2004-06-08");
  std::string name;
  // Each é is two bytes, so the name is 200 bytes but 100 characters, just at the limit.
  for (int i = 0; i < 100; ++i) name += "\xC3\xA9";  // e acute, 2 bytes
  EntryFields fields = GoodTiming;
  fields.Observer = name;
  // 0.01 is the lower end of the uncertainty range and is accepted, so the bound is inclusive.
  fields.Uncertainty = "0.01";  // the least a timing may claim
  std::int64_t slot = 0;
  FieldProblem problem;
  EXPECT_TRUE(CheckEntry(campaign, fields, slot, problem)) << problem.What;
  // One more character makes 101, which is refused and blamed on observer.
  fields.Observer = name + "a";
  EXPECT_FALSE(CheckEntry(campaign, fields, slot, problem));
  EXPECT_EQ(problem.Field, "observer");
}

// An empty y is refused, though an empty date would be taken: only a position's date falls back to
// the campaign's day.
TEST(EntryFields, NamesThePositionsFieldToBlame) {
  ExpectRefused(
      Campaign(CampaignKind::Positions, "2012-06-06"), GoodPosition,
      {
          {&EntryFields::X, "a", "\"a\" is not a number", "x"},
          {&EntryFields::Y, "", "\"\" is not a number", "y"},
          {&EntryFields::Time, "1:30:00", "\"1:30:00\" is not a time of day hh:mm:ss", "time"},
          // Outside the transit: the whole campaign's reduction would refuse it.
          {&EntryFields::Time, "12:00:00", "is not within the transit", "time"},
      });
}

TEST(EntryFields, TrimsBlanksAndGivesEachObserverOneEntryPerContact) {
  const CampaignTransit campaign = Campaign(CampaignKind::Timings, "2004-06-08");
  EntryFields fields = GoodTiming;
  // The blanks and the tab around the contact are trimmed before it is read.
  fields.Contact = " 2\t";
  std::int64_t slot = 0;
  FieldProblem problem;
  ASSERT_TRUE(CheckEntry(campaign, fields, slot, problem)) << problem.What;
  EXPECT_EQ(fields.Contact, "2");
  EXPECT_EQ(slot, 1);  // contact II, however it is written
}

// Each field as typed with a decimal comma, and as it is stored: with the
// point, so that the export stays a CSV separated by commas.
TEST(EntryFields, StoresADecimalCommaAsAPoint) {
  const CampaignTransit timings = Campaign(CampaignKind::Timings, "2004-06-08");
  EntryFields fields = GoodTiming;
  fields.Observer = "Anna, Leiden";  // a name's comma is the name's
  fields.Latitude = "47,0707";
  fields.Longitude = "-3,231";
  fields.Height = "350,5";
  fields.Time = "06:43:23,9";
  // Blanks are trimmed before the comma becomes a point, so this ends as "2.5".
  fields.Uncertainty = " 2,5 ";
  std::int64_t slot = 0;
  FieldProblem problem;
  ASSERT_TRUE(CheckEntry(timings, fields, slot, problem)) << problem.What;
  EXPECT_EQ(fields.Observer, "Anna, Leiden");
  EXPECT_EQ(fields.Latitude, "47.0707");
  EXPECT_EQ(fields.Longitude, "-3.231");
  EXPECT_EQ(fields.Height, "350.5");
  EXPECT_EQ(fields.Time, "06:43:23.9");
  EXPECT_EQ(fields.Uncertainty, "2.5");

  EntryFields position = GoodPosition;
  position.X = "0,1";
  position.Y = "-0,2";
  ASSERT_TRUE(CheckEntry(Campaign(CampaignKind::Positions, "2012-06-06"), position, slot, problem))
      << problem.What;
  EXPECT_EQ(position.X, "0.1");
  EXPECT_EQ(position.Y, "-0.2");

  // A site alone gets the same comma rule through CheckSite.
  StoredSite site{
      .Id = 0, .Observer = "Cy", .Latitude = "52,16", .Longitude = "4,49", .Height = ""};
  ASSERT_TRUE(CheckSite(timings, site, problem)) << problem.What;
  EXPECT_EQ(site.Latitude, "52.16");
  EXPECT_EQ(site.Longitude, "4.49");
}

TEST(EntryFields, TakesOnlyTheFieldsOfTheKind) {
  EntryFields fields;
  FieldProblem problem;
  // An unknown member, x for timings, is refused before any required field is looked for.
  EXPECT_FALSE(FieldsFromMembers(CampaignKind::Timings,
                                 {{"observer", "A", false}, {"x", "0.1", true}}, fields, problem));
  EXPECT_EQ(problem.What, "is not a field of a campaign of timings");
  EXPECT_EQ(problem.Field, "x");
  // Positions without longitude: the first required field missing is the one named.
  EXPECT_FALSE(FieldsFromMembers(CampaignKind::Positions,
                                 {{"observer", "A", false}, {"latitude", "1", true}}, fields,
                                 problem));
  EXPECT_EQ(problem.What, "is missing");
  EXPECT_EQ(problem.Field, "longitude");
}

TEST(EntryFields, ChecksASiteAlone) {
  // The blanks around " Cy " stay while latitude 95 is refused, because site is written back only
  // on success.
  StoredSite site{.Id = 0, .Observer = " Cy ", .Latitude = "95", .Longitude = "0", .Height = ""};
  FieldProblem problem;
  EXPECT_FALSE(CheckSite(Campaign(CampaignKind::Timings, "2004-06-08"), site, problem));
  EXPECT_EQ(problem.Field, "latitude");
  // With the latitude fixed, the same site passes in a positions campaign and comes back trimmed.
  site.Latitude = "45";
  EXPECT_TRUE(CheckSite(Campaign(CampaignKind::Positions, "2012-06-06"), site, problem));
  EXPECT_EQ(site.Observer, "Cy");
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace server
