#include "server/result_views.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace server {
namespace TRANSIT_TEST_FILE {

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

// Publishes a result as the reducer's thread does.
void Publish(LiveReducer& reducer, std::shared_ptr<const LiveResult> result) {
  {
    std::lock_guard<std::mutex> lock(reducer.Lock);
    reducer.Current = std::move(result);
    ++reducer.Publications;
  }
  reducer.Published.notify_all();
}

// The views are there from the start, made again for each result published
// (even of the same revision: they are of the very result), and the thread
// ends with the reducer.
TEST(ResultViews, AreMadeForEachResultPublished) {
  LiveReducer reducer;
  Publish(reducer, OneEntry(7, "Leiden 1"));
  ResultViewer viewer;
  StartViews(viewer, Campaign, reducer);
  const std::shared_ptr<const ResultViews> first = LatestViews(viewer);
  EXPECT_EQ(first->Result, reducer.Current);
  EXPECT_NE(first->Page.find("Leiden 1"), std::string::npos);

  const std::shared_ptr<const LiveResult> second = OneEntry(7, "Leiden 2");
  Publish(reducer, second);
  // Bounded, not timed: the thread makes the views as soon as it runs.
  for (int wait = 0; wait < 10000 && LatestViews(viewer)->Result != second; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const std::shared_ptr<const ResultViews> made = LatestViews(viewer);
  {
    std::lock_guard<std::mutex> lock(reducer.Lock);
    reducer.Stopping = true;
  }
  reducer.Published.notify_all();
  StopViews(viewer);
  EXPECT_FALSE(viewer.Thread.joinable());
  ASSERT_EQ(made->Result, second);
  EXPECT_NE(made->Page.find("Leiden 2"), std::string::npos);
  EXPECT_EQ(made->Page.find("Leiden 1"), std::string::npos);
  // The earlier views stay whole for a reader that holds them.
  EXPECT_NE(first->Page.find("Leiden 1"), std::string::npos);
}

// The JSON of the entries, written out by hand from the API's description.
TEST(ResultViews, EntriesJsonIsTheEntriesWithTheirVerdicts) {
  EXPECT_EQ(MakeViews(Campaign, OneEntry(7, "Leiden <1>")).EntriesJson,
            "{\"entries\": [{\"id\": 3, \"observer\": \"Leiden \\u003c1\\u003e\", "
            "\"latitude\": \"52.16\", \"longitude\": \"4.49\", \"height\": \"\", "
            "\"contact\": \"II\", \"time\": \"05:40:01.5\", \"date\": \"\", "
            "\"uncertainty\": \"\", \"status\": \"used\", \"residual\": 1.5}], "
            "\"revision\": 7}");
}

}  // namespace TRANSIT_TEST_FILE
}  // namespace server
