/*
 * Tests site corrections on a fresh store per test. ScratchDesk creates a folder in the temporary
 * directory, opens a store there, creates a timings campaign for Venus and reads that transit into
 * the desk; its destructor closes the store and removes the folder. The test registers a site with
 * two entries, withdraws one, and erases the site's versions. It then corrects the site and checks
 * the site's history, each entry's latest and previous versions, and the campaign revision.
 */
#include "server/site_corrections.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "campaign/common/transit_date.h"

namespace server {

namespace TRANSIT_TEST_FILE {

struct ScratchDesk {
  // The folder name joins gtest's random seed and the test's name, so that concurrent runs and
  // different tests do not share a store.
  std::string Folder = std::filesystem::temp_directory_path() /
                       ("site_corrections_test." +
                        std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "." +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
  CampaignDesk Desk;
  ScratchDesk() {
    std::filesystem::create_directories(Folder);
    std::string error;
    EXPECT_TRUE(OpenStore(Folder + "/campaign.db", true, Desk.Store, error)) << error;
    Desk.Campaign = {.Title = "Schools",
                     .Date = "2004-06-08",
                     .Planet = "venus",
                     .Kind = CampaignKind::Timings,
                     .TokenHash = std::string(32, '\x01')};
    EXPECT_TRUE(CreateCampaign(Desk.Store, Desk.Campaign, error)) << error;
    Desk.Transit.Kind = CampaignKind::Timings;
    Desk.Transit.Date = Desk.Campaign.Date;
    EXPECT_TRUE(campaign::ReadTransitOfDate(Desk.Campaign.Date, almanac::Planet::Venus,
                                            Desk.Transit.Day, Desk.Transit.Transit, error))
        << error;
  }
  ~ScratchDesk() {
    // The store is closed before its folder is removed.
    CloseStore(Desk.Store);
    std::filesystem::remove_all(Folder);
  }
};

// A timing at one fixed place and time; only the contact differs between the two entries.
EntryFields Timing(const std::string& contact) {
  return {.Observer = "Anna",
          .Latitude = "52.16",
          .Longitude = "4.49",
          .Height = "",
          .Contact = contact,
          .Time = "05:40:01",
          .Date = "",
          .Uncertainty = "",
          .X = "",
          .Y = ""};
}

// A site of a database made before the sites' versions were kept, with an
// entry in force and one withdrawn: the correction keeps the place it
// replaces as the first version, of no known time, and moves both entries,
// each keeping its state, their earlier versions in their histories.
TEST(SiteCorrections, MovesEveryEntryAndKeepsThePlaceItReplaced) {
  ScratchDesk scratch;
  CampaignStore& store = scratch.Desk.Store;
  std::int64_t site = 0, active = 0, withdrawn = 0;
  std::string error;
  ASSERT_TRUE(AddSite(store, {0, "Anna", "52.16", "4.49", ""}, std::string(32, 'k'), site, error));
  ASSERT_TRUE(AddEntry(store, Timing("I"), 0, std::string(32, 'a'), site, active, error));
  ASSERT_TRUE(AddEntry(store, Timing("II"), 1, std::string(32, 'b'), site, withdrawn, error));
  ASSERT_TRUE(ChangeEntry(store, withdrawn, Timing("II"), 1, EntryState::Withdrawn, error));
  // Deleting every site version makes the site look like one registered before versions were kept,
  // so the correction must keep the old place itself.
  ASSERT_EQ(sqlite3_exec(store.Db, "DELETE FROM site_versions", nullptr, nullptr, nullptr),
            SQLITE_OK);

  const ChangeResult result =
      CorrectSite(scratch.Desk, site, {0, "", " 52.157", "4.485 ", "2"}, OrganiserBy);
  EXPECT_EQ(result.Outcome, ChangeOutcome::Same) << result.Problem.What;
  EXPECT_TRUE(result.Committed);
  std::vector<SiteVersion> versions;
  ASSERT_TRUE(ReadSiteHistory(scratch.Desk, site, versions, error)) << error;
  ASSERT_EQ(versions.size(), 2u);
  EXPECT_EQ(versions[0].At, "");
  EXPECT_EQ(versions[0].By, RegisteredBy);
  EXPECT_EQ(versions[0].Longitude, "4.49");
  // The kept place carries the revision that stood before the correction (3); the correction
  // itself is 4.
  EXPECT_EQ(versions[0].Revision, 3);
  EXPECT_EQ(versions[1].By, OrganiserBy);
  EXPECT_EQ(versions[1].Latitude, "52.157");  // trimmed, as the registration trims it
  EXPECT_EQ(versions[1].Longitude, "4.485");
  EXPECT_EQ(versions[1].Height, "2");
  EXPECT_EQ(versions[1].Revision, 4);
  // Only the length is checked, since the time written is the current one.
  EXPECT_EQ(versions[1].At.size(), std::string("2004-06-08 05:40:01").size());

  for (const auto& [id, state] :
       {std::pair{active, EntryState::Active}, std::pair{withdrawn, EntryState::Withdrawn}}) {
    std::vector<StoredEntry> history;
    ASSERT_TRUE(EntryHistory(store, id, history, error)) << error;
    ASSERT_FALSE(history.empty());
    const StoredEntry& latest = history.back();
    EXPECT_EQ(latest.Revision, 4) << id;
    EXPECT_EQ(latest.State, state) << id;
    EXPECT_EQ(latest.Fields.Longitude, "4.485") << id;
    EXPECT_EQ(latest.Fields.Height, "2") << id;
    EXPECT_EQ(latest.Fields.Time, "05:40:01") << id;
    // The version just before the latest still holds the old longitude, so each entry's history
    // shows where it was.
    EXPECT_EQ(history[history.size() - 2].Fields.Longitude, "4.49") << id;
  }
  std::int64_t revision = 0;
  ASSERT_TRUE(StoreRevision(store, revision, error));
  EXPECT_EQ(revision, 4);  // one revision for the site and both entries
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace server
