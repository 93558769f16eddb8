#include "server/result_views.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "server/page_catalog.h"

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
  EXPECT_NE(first->Pages[0].Plain.find("Leiden 1"), std::string::npos);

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
  EXPECT_NE(made->Pages[0].Plain.find("Leiden 2"), std::string::npos);
  EXPECT_EQ(made->Pages[0].Plain.find("Leiden 1"), std::string::npos);
  // The earlier views stay whole for a reader that holds them.
  EXPECT_NE(first->Pages[0].Plain.find("Leiden 1"), std::string::npos);
}

// The JSON of the entries, written out by hand from the API's description.
TEST(ResultViews, EntriesJsonIsTheEntriesWithTheirVerdicts) {
  EXPECT_EQ(EntriesJsonView(MakeViews(Campaign, OneEntry(7, "Leiden <1>")), 0)->Plain,
            "{\"entries\": [{\"id\": 3, \"observer\": \"Leiden \\u003c1\\u003e\", "
            "\"latitude\": \"52.16\", \"longitude\": \"4.49\", \"height\": \"\", "
            "\"contact\": \"II\", \"time\": \"05:40:01.5\", \"date\": \"\", "
            "\"uncertainty\": \"\", \"status\": \"used\", \"residual\": 1.5}], "
            "\"revision\": 7}\n");
}

// A result of 450 entries, ids 1 to 450, each used with residual 0.5 s.
std::shared_ptr<const LiveResult> ManyEntries() {
  LiveResult result;
  result.Revision = 9;
  for (std::int64_t id = 1; id <= 450; ++id) {
    StoredEntry entry;
    entry.Id = id;
    entry.Fields.Observer = "School " + std::to_string(id);
    entry.Fields.Contact = "II";
    entry.Fields.Time = "05:40:01.5";
    result.All.push_back(entry);
    result.Verdicts.push_back(EntryVerdict{.EntryId = id, .Status = "used", .Residual = 0.5L});
  }
  return std::make_shared<const LiveResult>(std::move(result));
}

// 450 entries are three pages of 200, 200 and 50: the first made with the
// result, each later one on its first request and then kept; no page 4.
TEST(ResultViews, EntriesComeInPages) {
  const ResultViews views = MakeViews(Campaign, ManyEntries());
  const std::string& first = views.Pages[0].Plain;
  EXPECT_NE(first.find("<tr id=\"entry-200\">"), std::string::npos);
  EXPECT_EQ(first.find("<tr id=\"entry-201\">"), std::string::npos);
  EXPECT_NE(first.find("Page 1 of 3: <a href=\"/result?page=2\">next</a> "
                       "<a href=\"/result?page=3\">last</a>"),
            std::string::npos);
  EXPECT_NE(first.find("id=\"report\""), std::string::npos);

  const CodedBody* third = ResultPageView(views, 3);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(ResultPageView(views, 3), third);
  EXPECT_EQ(ResultPageView(views, 1), &views.Pages[0]);
  EXPECT_NE(third->Plain.find("<tr id=\"entry-401\">"), std::string::npos);
  EXPECT_NE(third->Plain.find("<tr id=\"entry-450\">"), std::string::npos);
  EXPECT_EQ(third->Plain.find("<tr id=\"entry-400\">"), std::string::npos);
  EXPECT_NE(third->Plain.find("Page 3 of 3: <a href=\"/result?page=1\">first</a> "
                              "<a href=\"/result?page=2\">previous</a></p>"),
            std::string::npos);
  EXPECT_EQ(third->Plain.find("id=\"report\""), std::string::npos);
  EXPECT_FALSE(third->Gzip.empty());
  EXPECT_EQ(ResultPageView(views, 4), nullptr);
  EXPECT_EQ(ResultPageView(views, 0), nullptr);

  const CodedBody* json = EntriesJsonView(views, 3);
  ASSERT_NE(json, nullptr);
  EXPECT_TRUE(json->Plain.starts_with("{\"entries\": [{\"id\": 401, "));
  EXPECT_TRUE(
      json->Plain.ends_with("\"revision\": 9, \"page\": 3, \"pages\": 3, \"per_page\": 200}\n"));
  EXPECT_EQ(EntriesJsonView(views, 4), nullptr);
  // Without a page, every entry, as before paging.
  EXPECT_NE(EntriesJsonView(views, 0)->Plain.find("\"id\": 450, "), std::string::npos);
  EXPECT_EQ(EntriesJsonView(views, 0), EntriesJsonView(views, 0));
}

// Each language has its own pages, made once each: the first with the
// result, a later one on its language's first request; each page's
// language links lead to that page, whichever request made it.
TEST(ResultViews, EachLanguageHasItsOwnPagesMadeOnce) {
  const ResultViews views = MakeViews(Campaign, ManyEntries());
  ASSERT_EQ(views.Pages.size(), PageCatalogs().size());
  EXPECT_NE(views.Pages[0].Plain.find("<html lang=\"en\">"), std::string::npos);
  EXPECT_NE(views.Pages[1].Plain.find("<html lang=\"de\">"), std::string::npos);
  EXPECT_NE(views.Pages[1].Plain.find("<a href=\"/result?lang=en\""), std::string::npos);

  const PageLocale was = SetPageLocale({.Language = 1, .Address = "/result?page=2&x=1"});
  const CodedBody* germanFirst = ResultPageView(views, 1);
  const CodedBody* german = ResultPageView(views, 2);
  const CodedBody* germanAgain = ResultPageView(views, 2);
  SetPageLocale({.Language = 0, .Address = "/"});
  const CodedBody* english = ResultPageView(views, 2);
  SetPageLocale(was);
  EXPECT_EQ(germanFirst, &views.Pages[1]);
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(germanAgain, german);
  ASSERT_NE(english, nullptr);
  EXPECT_NE(english, german);
  EXPECT_NE(german->Plain.find("<html lang=\"de\">"), std::string::npos);
  EXPECT_NE(german->Plain.find("<a href=\"/result?page=2&amp;lang=en\""), std::string::npos);
  EXPECT_NE(english->Plain.find("<a href=\"/result?page=2&amp;lang=de\""), std::string::npos);
}

}  // namespace TRANSIT_TEST_FILE
}  // namespace server
