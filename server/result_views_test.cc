#include "server/result_views.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace server {
namespace {

const CampaignRecord Campaign{.Title = "Views",
                              .Date = "2004-06-08",
                              .Planet = "venus",
                              .Kind = CampaignKind::Timings,
                              .TokenHash = ""};

// A result of one entry at a revision, its residual a value written by hand.
std::shared_ptr<const LiveResult> OneEntry(std::int64_t revision, const std::string& observer) {
  StoredEntry entry;
  entry.Id = 3;
  entry.Fields.Observer = observer;
  entry.Fields.Latitude = "52.16";
  entry.Fields.Longitude = "4.49";
  entry.Fields.Contact = "II";
  entry.Fields.Time = "05:40:01.5";
  entry.Slot = 1;
  entry.Revision = revision;
  LiveResult result;
  result.Revision = revision;
  result.All = {entry};
  result.Verdicts = {EntryVerdict{.EntryId = 3, .Status = "used", .Residual = 1.5L}};
  return std::make_shared<const LiveResult>(std::move(result));
}

// The views are made once per result, and again for each new one, even of
// the same revision: they are of the very result, never of an older one.
TEST(ResultViews, AreMadeOncePerResultAndAgainForANewOne) {
  ResultViewCache cache;
  const std::shared_ptr<const LiveResult> first = OneEntry(7, "Leiden 1");
  const std::shared_ptr<const ResultViews> made = ViewsOf(cache, Campaign, first);
  EXPECT_EQ(made->Result, first);
  EXPECT_EQ(ViewsOf(cache, Campaign, first), made);

  const std::shared_ptr<const LiveResult> second = OneEntry(7, "Leiden 2");
  const std::shared_ptr<const ResultViews> remade = ViewsOf(cache, Campaign, second);
  EXPECT_NE(remade, made);
  EXPECT_NE(remade->Page.find("Leiden 2"), std::string::npos);
  EXPECT_EQ(remade->Page.find("Leiden 1"), std::string::npos);
  // The earlier views stay whole for a reader that holds them.
  EXPECT_NE(made->Page.find("Leiden 1"), std::string::npos);
}

// The JSON of the entries, written out by hand from the API's description.
TEST(ResultViews, EntriesJsonIsTheEntriesWithTheirVerdicts) {
  ResultViewCache cache;
  EXPECT_EQ(ViewsOf(cache, Campaign, OneEntry(7, "Leiden <1>"))->EntriesJson,
            "{\"entries\": [{\"id\": 3, \"observer\": \"Leiden \\u003c1\\u003e\", "
            "\"latitude\": \"52.16\", \"longitude\": \"4.49\", \"height\": \"\", "
            "\"contact\": \"II\", \"time\": \"05:40:01.5\", \"date\": \"\", "
            "\"uncertainty\": \"\", \"status\": \"used\", \"residual\": 1.5}], "
            "\"revision\": 7}");
}

}  // namespace
}  // namespace server
