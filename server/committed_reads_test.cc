#include "server/committed_reads.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace server {

namespace TRANSIT_TEST_FILE {

StoredEntry Entry(std::int64_t id, EntryState state, std::int64_t revision) {
  StoredEntry entry;
  entry.Id = id;
  entry.Fields.Observer = "Observer " + std::to_string(id);
  entry.State = state;
  entry.Revision = revision;
  return entry;
}

// The live result reduced revision 3; the database is at revision 6 with
// entry 1 rejected since, entry 2 as reduced, entry 3 new and entry 4
// withdrawn before the result was made.  Each row's status is worked out
// by hand from those revisions.
TEST(CommittedEntries, EachEntryAsCommittedWithTheVerdictOfItsOwnVersion) {
  LiveResult live;
  live.Revision = 3;
  live.Entries = 2;
  live.Used = 2;
  live.Line = "Astronomical unit: 23450 RE +/- 20 RE";
  live.All = {Entry(1, EntryState::Active, 1), Entry(2, EntryState::Active, 2),
              Entry(4, EntryState::Withdrawn, 3)};
  live.Verdicts = {{.EntryId = 1, .Status = "used", .Residual = 1.25L},
                   {.EntryId = 2, .Status = "rejected: 9.1 sigma", .Residual = -40.0L},
                   {.EntryId = 4, .Status = std::string(WithdrawnStatus), .Residual = {}}};
  const CampaignSnapshot snapshot{
      .Entries = {Entry(1, EntryState::Rejected, 5), Entry(2, EntryState::Active, 2),
                  Entry(3, EntryState::Active, 6), Entry(4, EntryState::Withdrawn, 3)},
      .Revision = 6,
      .Reasons = {}};
  const LiveResult shown = CommittedEntries(live, snapshot);
  EXPECT_EQ(shown.Line, live.Line);
  EXPECT_EQ(shown.Revision, 3);
  EXPECT_EQ(shown.Used, 2u);
  ASSERT_EQ(shown.All.size(), 4u);
  ASSERT_EQ(shown.Verdicts.size(), 4u);
  const std::vector<std::string> statuses = {"rejected by the organiser", "rejected: 9.1 sigma",
                                             "not yet reduced", "withdrawn"};
  for (std::size_t i = 0; i < statuses.size(); ++i) {
    EXPECT_EQ(shown.All[i].Id, snapshot.Entries[i].Id);
    EXPECT_EQ(shown.All[i].State, snapshot.Entries[i].State);
    EXPECT_EQ(shown.Verdicts[i].EntryId, snapshot.Entries[i].Id);
    EXPECT_EQ(shown.Verdicts[i].Status, statuses[i]) << i;
  }
  // Only the version the result reduced keeps its residual.
  EXPECT_FALSE(shown.Verdicts[0].Residual);
  ASSERT_TRUE(shown.Verdicts[1].Residual);
  EXPECT_EQ(*shown.Verdicts[1].Residual, -40.0L);
  EXPECT_FALSE(shown.Verdicts[2].Residual);
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace server
