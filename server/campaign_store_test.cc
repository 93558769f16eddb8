/*
 * Tests of the store, each against a fresh database file in a scratch folder of its own. Each test
 * opens the file with create set and writes the campaign first, then makes its changes through the
 * store's functions. It then reads them back through the history, snapshot and find functions.
 * Together the tests check version keeping and revision counting, text bound as text, a new site
 * added with its first entry or not at all, and the refusals at open and at read.
 */
#include "server/campaign_store.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace server {

namespace TRANSIT_TEST_FILE {

// A folder named by the run's random seed and the test's name, so no two tests share a file;
// removing the whole folder also takes the journal files SQLite keeps beside the database.
struct ScratchDatabase {
  std::string Folder =
      std::filesystem::temp_directory_path() /
      ("campaign_store_test." + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       "." + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string Path = Folder + "/campaign.db";
  ScratchDatabase() { std::filesystem::create_directories(Folder); }
  ~ScratchDatabase() { std::filesystem::remove_all(Folder); }
};

const CampaignRecord Campaign{.Title = "Schools",
                              .Date = "2004-06-08",
                              .Planet = "venus",
                              .Kind = CampaignKind::Timings,
                              .TokenHash = std::string(32, '\x01')};

// An entry of contact II at latitude 52, longitude 4, in which only the observer and the time
// vary; every field not given is "".
EntryFields Timing(const std::string& observer, const std::string& time) {
  return {.Observer = observer,
          .Latitude = "52",
          .Longitude = "4",
          .Height = "",
          .Contact = "II",
          .Time = time,
          .Date = "",
          .Uncertainty = "",
          .X = "",
          .Y = ""};
}

TEST(CampaignStore, KeepsEveryVersionAndCountsEachChange) {
  ScratchDatabase scratch;
  CampaignStore store;
  std::string error;
  ASSERT_TRUE(OpenStore(scratch.Path, true, store, error)) << error;
  ASSERT_TRUE(CreateCampaign(store, Campaign, error)) << error;
  EXPECT_FALSE(CreateCampaign(store, Campaign, error));
  EXPECT_EQ(error, scratch.Path + ": already holds a campaign");
  std::int64_t site = 0, id = 0, revision = -1;
  ASSERT_TRUE(AddSite(store, {0, "Anna", "52", "4", ""}, std::string(32, 'k'), site, error));
  ASSERT_TRUE(
      AddEntry(store, Timing("Anna", "05:40:01"), 1, std::string(32, 'e'), site, id, error));
  // AddEntry made version 1 at revision 1, and each of these four changes adds one version and one
  // revision, so the entry ends with versions 1 to 5 and the store at revision 5.
  ASSERT_TRUE(ChangeEntry(store, id, Timing("Anna", "05:40:02"), 1, EntryState::Active, error));
  ASSERT_TRUE(ChangeEntry(store, id, Timing("Anna", "05:40:02"), 1, EntryState::Rejected, error));
  ASSERT_TRUE(ChangeEntry(store, id, Timing("Anna", "05:40:02"), 1, EntryState::Active, error));
  ASSERT_TRUE(ChangeEntry(store, id, Timing("Anna", "05:40:02"), 1, EntryState::Withdrawn, error));
  ASSERT_TRUE(StoreRevision(store, revision, error));
  EXPECT_EQ(revision, 5);  // a site is no change of the result

  std::vector<StoredEntry> history;
  ASSERT_TRUE(EntryHistory(store, id, history, error)) << error;
  ASSERT_EQ(history.size(), 5u);
  // Rejection and restoration are versions like any correction, so the states alternate here
  // rather than the rows being overwritten.
  const EntryState states[] = {EntryState::Active, EntryState::Active, EntryState::Rejected,
                               EntryState::Active, EntryState::Withdrawn};
  for (std::size_t i = 0; i < history.size(); ++i) {
    EXPECT_EQ(history[i].State, states[i]) << i;
    EXPECT_EQ(history[i].Revision, static_cast<std::int64_t>(i) + 1);
  }
  EXPECT_EQ(history[0].Fields.Time, "05:40:01");
  EXPECT_EQ(history[1].Fields.Time, "05:40:02");

  CampaignSnapshot snapshot;
  ASSERT_TRUE(ReadSnapshot(store, snapshot, error)) << error;
  EXPECT_EQ(snapshot.Revision, 5);
  ASSERT_EQ(snapshot.Entries.size(), 1u);
  EXPECT_EQ(snapshot.Entries[0].State, EntryState::Withdrawn);
  // The latest version is withdrawn, so slot 1 of Anna holds no active entry, though the entry
  // still shows in the snapshot.
  std::optional<StoredEntry> active;
  ASSERT_TRUE(FindActiveEntry(store, "Anna", 1, active, error));
  EXPECT_FALSE(active);
  CloseStore(store);
}

TEST(CampaignStore, StoresTextAsTextNeverAsSql) {
  ScratchDatabase scratch;
  CampaignStore store;
  std::string error;
  ASSERT_TRUE(OpenStore(scratch.Path, true, store, error)) << error;
  ASSERT_TRUE(CreateCampaign(store, Campaign, error));
  // A name that would end the statement and drop a table if it were pasted into SQL; reading it
  // back whole shows it was bound as a value.
  const std::string name = "'); DROP TABLE entries;--";
  std::int64_t site = 0, id = 0;
  ASSERT_TRUE(AddSite(store, {0, name, "52", "4", ""}, std::string(32, 'k'), site, error));
  ASSERT_TRUE(AddEntry(store, Timing(name, "05:40:01"), 1, std::string(32, 'e'), site, id, error));
  std::optional<StoredSite> found;
  ASSERT_TRUE(FindSiteByName(store, name, found, error));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Observer, name);
  CampaignSnapshot snapshot;
  ASSERT_TRUE(ReadSnapshot(store, snapshot, error)) << error;
  ASSERT_EQ(snapshot.Entries.size(), 1u);
  EXPECT_EQ(snapshot.Entries[0].Fields.Observer, name);
  CloseStore(store);
}

TEST(CampaignStore, AddsANewSiteWithItsFirstEntryOrNeither) {
  ScratchDatabase scratch;
  CampaignStore store;
  std::string error;
  ASSERT_TRUE(OpenStore(scratch.Path, true, store, error)) << error;
  ASSERT_TRUE(CreateCampaign(store, Campaign, error));
  const StoredSite site{0, "Anna", "52", "4", ""};
  std::int64_t siteId = 0, id = 0;
  ASSERT_TRUE(AddEntryOfNewSite(store, site, std::string(32, 'k'), Timing("Anna", "05:40:01"), 1,
                                std::string(32, 'e'), siteId, id, error))
      << error;
  // The name again: the site is refused, and the entry with it.
  EXPECT_FALSE(AddEntryOfNewSite(store, site, std::string(32, 'l'), Timing("Anna", "05:40:02"), 2,
                                 std::string(32, 'f'), siteId, id, error));
  CampaignSnapshot snapshot;
  ASSERT_TRUE(ReadSnapshot(store, snapshot, error)) << error;
  EXPECT_EQ(snapshot.Entries.size(), 1u);
  // The refused call committed nothing, so the revision is still the one of the first call's
  // single transaction.
  EXPECT_EQ(snapshot.Revision, 1);
  std::vector<StoredEntry> entries;
  // Site id 1 is the first site made in this new file; it has only the first entry, not the
  // refused one.
  ASSERT_TRUE(SiteEntries(store, 1, entries, error));
  EXPECT_EQ(entries.size(), 1u);
  CloseStore(store);
}

TEST(CampaignStore, RefusesAnotherSchemaAndAFileWithoutACampaign) {
  ScratchDatabase scratch;
  CampaignStore store;
  std::string error;
  ASSERT_TRUE(OpenStore(scratch.Path, true, store, error)) << error;
  CampaignRecord campaign;
  // OpenStore with create made the schema but no campaign, so reading one fails with a hint to run
  // init.
  EXPECT_FALSE(ReadCampaign(store, campaign, error));
  EXPECT_EQ(error, scratch.Path + ": holds no campaign: make one with transit-server init");
  CloseStore(store);

  // The version is set by a connection of its own, outside the store, to stand for a file of
  // another schema, which OpenStore then refuses without touching it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(scratch.Path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  EXPECT_FALSE(OpenStore(scratch.Path, false, store, error));
  EXPECT_EQ(error,
            scratch.Path + ": not a campaign database of schema version 1 (its version is 7)");

  // With create false a missing file is not made, and the error starts with its path and "open: ".
  EXPECT_FALSE(OpenStore(scratch.Folder + "/none.db", false, store, error));
  EXPECT_TRUE(error.starts_with(scratch.Folder + "/none.db: open: ")) << error;
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace server
