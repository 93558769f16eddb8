#include "server/campaign_export.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "campaign/tables/timing_table.h"
#include "toolkit/csv_reader.h"

namespace {

TEST(CampaignExport, QuotesEveryNameSoThatTheCampaignsReaderReadsItBack) {
  const std::vector<std::string> names = {"# not a comment",
                                          "Anna, Leiden",
                                          "\"quoted\" \"\"twice\"\"",
                                          "<script>alert(1)</script>",
                                          "'); DROP TABLE entries;--",
                                          "semi;colon",
                                          "\xC3\xA9tienne",
                                          "Plain"};
  const CampaignRecord campaign{.Title = "A title, with a comma",
                                .Date = "2004-06-08",
                                .Planet = "venus",
                                .Kind = CampaignKind::Timings,
                                .TokenHash = ""};
  CampaignSnapshot snapshot{.Entries = {}, .Revision = 12};
  std::int64_t id = 0;
  for (const std::string& name : names) {
    snapshot.Entries.push_back({.Id = ++id,
                                .Fields = {.Observer = name,
                                           .Latitude = "52.1",
                                           .Longitude = "-4.5",
                                           .Height = "",
                                           .Contact = "IV",
                                           .Time = "11:20:00.25",
                                           .Date = "",
                                           .Uncertainty = "2",
                                           .X = "",
                                           .Y = ""},
                                .Slot = 3,
                                .State = EntryState::Active,
                                .Revision = id});
  }
  snapshot.Entries.push_back(snapshot.Entries.front());
  snapshot.Entries.back().Id = ++id;
  snapshot.Entries.back().State = EntryState::Withdrawn;  // not exported
  const std::string text = CampaignExport(campaign, snapshot);
  EXPECT_TRUE(
      text.starts_with("# A title, with a comma\n"
                       "# transit-campaign --date 2004-06-08 --planet venus campaign.csv\n"
                       "# revision 12\n"
                       "observer,latitude,longitude,height,contact,time,date,uncertainty\n"
                       "\"# not a comment\",\"52.1\",\"-4.5\",\"\",\"IV\",\"11:20:00.25\","
                       "\"\",\"2\"\n"))
      << text;
  CsvTable csv;
  std::string error;
  ASSERT_TRUE(ParseCsv(text, csv, error)) << error;
  campaign::TimingTable table;
  ASSERT_TRUE(campaign::BuildTimingTable(csv, table, error)) << error;
  ASSERT_EQ(table.Rows.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(table.Observers[table.Rows[i].Observer], names[i]);
    EXPECT_EQ(table.Rows[i].Contact, 3u);
    EXPECT_EQ(table.Rows[i].Decimals, 2);
  }
}

TEST(CampaignExport, DatesEveryPosition) {
  const EntryFields fields{.Observer = "B",
                           .Latitude = "1",
                           .Longitude = "2",
                           .Height = "",
                           .Contact = "",
                           .Time = "01:00:00",
                           .Date = "",
                           .Uncertainty = "",
                           .X = "0.1",
                           .Y = "0.2"};
  EXPECT_EQ(ExportHeader(CampaignKind::Positions),
            "observer,latitude,longitude,height,date,time,x,y\n");
  EXPECT_EQ(ExportRow(CampaignKind::Positions, fields, "2012-06-06"),
            "\"B\",\"1\",\"2\",\"\",\"2012-06-06\",\"01:00:00\",\"0.1\",\"0.2\"\n");
}

}  // namespace
