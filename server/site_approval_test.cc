/*
 * Tests approval against a real store in a scratch folder. ScratchDesk opens a store, creates a
 * campaign with the given rules or none, and adds sites each with one entry; ObserversCounted
 * reads a snapshot, leaves out the pending sites and returns the observers that remain. One test
 * covers approval rules step by step, the other open rules and a store with no rules written.
 */
#include "server/site_approval.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace server {

namespace TRANSIT_TEST_FILE {

struct ScratchDesk {
  // Named by the run's random seed and the test's name, so each test gets a folder of its own.
  std::string Folder =
      std::filesystem::temp_directory_path() /
      ("site_approval_test." + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       "." + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  CampaignDesk Desk;
  // With rules null nothing is written, and the second test expects ReadRules to give open rules
  // and DefaultPositionsPerMinute then.
  explicit ScratchDesk(const CampaignRules* rules) {
    std::filesystem::create_directories(Folder);
    std::string error;
    EXPECT_TRUE(OpenStore(Folder + "/campaign.db", true, Desk.Store, error)) << error;
    Desk.Campaign = {.Title = "Schools",
                     .Date = "2004-06-08",
                     .Planet = "venus",
                     .Kind = CampaignKind::Timings,
                     .TokenHash = std::string(32, '\x01')};
    EXPECT_TRUE(CreateCampaign(Desk.Store, Desk.Campaign, error)) << error;
    if (rules != nullptr) {
      EXPECT_TRUE(WriteRules(Desk.Store, *rules, error)) << error;
    }
    EXPECT_TRUE(ReadRules(Desk.Store, Desk.Rules, error)) << error;
  }
  ~ScratchDesk() {
    // The store is closed before its folder is removed.
    CloseStore(Desk.Store);
    std::filesystem::remove_all(Folder);
  }
  // A site and one entry of it, contact II.
  std::int64_t SiteWithEntry(const std::string& observer) {
    // Both ids stay zero until AddSite and AddEntry set them; only the site's is returned.
    std::int64_t site = 0, entry = 0;
    std::string error;
    EXPECT_TRUE(AddSite(Desk.Store, {0, observer, "52", "4", ""}, observer + std::string(31, 'k'),
                        site, error));
    const EntryFields fields{.Observer = observer,
                             .Latitude = "52",
                             .Longitude = "4",
                             .Height = "",
                             .Contact = "II",
                             .Time = "05:40:01",
                             .Date = "",
                             .Uncertainty = "",
                             .X = "",
                             .Y = ""};
    EXPECT_TRUE(
        AddEntry(Desk.Store, fields, 1, observer + std::string(31, 'e'), site, entry, error));
    return site;
  }
};

// The observers of the entries a snapshot holds, in order.
std::string ObserversCounted(CampaignStore& store, std::size_t& pending) {
  CampaignSnapshot snapshot;
  std::string error, observers;
  // Both reads run on the same store, as LeaveOutPendingSites requires.
  EXPECT_TRUE(ReadSnapshot(store, snapshot, error)) << error;
  EXPECT_TRUE(LeaveOutPendingSites(store, snapshot, pending, error)) << error;
  for (const StoredEntry& entry : snapshot.Entries) observers += entry.Fields.Observer + ";";
  return observers;
}

TEST(SiteApproval, LeavesOutTheSitesNotYetApprovedUntilTheOrganiserApproves) {
  const CampaignRules approved{.Sites = SiteAdmission::Approved, .PositionsPerMinute = 1};
  ScratchDesk scratch(&approved);
  CampaignDesk& desk = scratch.Desk;
  ASSERT_EQ(desk.Rules.Sites, SiteAdmission::Approved);
  const std::int64_t anna = scratch.SiteWithEntry("Anna");
  const std::int64_t bea = scratch.SiteWithEntry("Bea");
  std::size_t pending = 0;
  // Both sites await approval, so no entry is counted and both are pending.
  EXPECT_EQ(ObserversCounted(desk.Store, pending), "");
  EXPECT_EQ(pending, 2u);

  const std::int64_t before = desk.Revision;
  const ChangeResult first = ApproveSite(desk, bea);
  EXPECT_EQ(first.Outcome, ChangeOutcome::Same);
  EXPECT_TRUE(first.Committed);  // a revision: the result is reduced again
  EXPECT_EQ(desk.Revision, before + 1);
  // Already approved, Bea is no longer pending: Same again, but nothing written and nothing
  // committed.
  const ChangeResult again = ApproveSite(desk, bea);
  EXPECT_EQ(again.Outcome, ChangeOutcome::Same);
  EXPECT_FALSE(again.Committed);
  // 99 is no site this test made.
  EXPECT_EQ(ApproveSite(desk, 99).Outcome, ChangeOutcome::Missing);

  // Only Bea's entry counts now; Anna stays pending.
  EXPECT_EQ(ObserversCounted(desk.Store, pending), "Bea;");
  EXPECT_EQ(pending, 1u);
  std::vector<PendingSite> sites;
  std::string error;
  ASSERT_TRUE(ReadPendingSites(desk.Store, sites, error)) << error;
  ASSERT_EQ(sites.size(), 1u);
  // Anna is the one site left without an approval, listed with its single entry.
  EXPECT_EQ(sites[0].Site.Id, anna);
  ASSERT_EQ(sites[0].Entries.size(), 1u);
  EXPECT_EQ(sites[0].Entries[0].Fields.Time, "05:40:01");
  std::int64_t revision = 0;
  ASSERT_TRUE(StoreRevision(desk.Store, revision, error));
  EXPECT_EQ(revision, 3);  // two entries and one approval
}

TEST(SiteApproval, CountsEverySiteAtOnceUnderOpenRulesAndInAnOlderDatabase) {
  const CampaignRules open{.Sites = SiteAdmission::Open, .PositionsPerMinute = 3};
  // Once with open rules written and once with no rules row at all; both must read as open.
  for (const CampaignRules* rules : {&open, static_cast<const CampaignRules*>(nullptr)}) {
    ScratchDesk scratch(rules);
    CampaignDesk& desk = scratch.Desk;
    EXPECT_EQ(desk.Rules.Sites, SiteAdmission::Open);
    EXPECT_EQ(desk.Rules.PositionsPerMinute, rules != nullptr ? 3 : DefaultPositionsPerMinute);
    const std::int64_t anna = scratch.SiteWithEntry("Anna");
    // Starts at 9 to show that LeaveOutPendingSites sets it to zero.
    std::size_t pending = 9;
    EXPECT_EQ(ObserversCounted(desk.Store, pending), "Anna;");
    EXPECT_EQ(pending, 0u);
    // Under open rules approval writes nothing, so the change is not committed.
    const ChangeResult approved = ApproveSite(desk, anna);
    EXPECT_EQ(approved.Outcome, ChangeOutcome::Same);
    EXPECT_FALSE(approved.Committed);
    std::vector<PendingSite> sites;
    std::string error;
    EXPECT_TRUE(ReadPendingSites(desk.Store, sites, error)) << error;
    EXPECT_TRUE(sites.empty());
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace server
