/*
 * Checks, against a real SQLite file, that recorded points survive closing and reopening the
 * store, with exact long double values and NULL for undefined ones. It also checks that thinned
 * points are deleted from the table as well as from the vector.
 */
#include "server/history_store.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace server {
namespace TRANSIT_TEST_FILE {

// Each test gets its own folder, named from the run's random seed and the test's name, and the
// folder is removed with everything in it when the test ends.
struct ScratchDatabase {
  std::string Folder =
      std::filesystem::temp_directory_path() /
      ("history_store_test." + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       "." + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string Path = Folder + "/campaign.db";
  ScratchDatabase() { std::filesystem::create_directories(Folder); }
  ~ScratchDatabase() { std::filesystem::remove_all(Folder); }
};

// Entries is twice the revision and Used equals it, so a point read back shows which revision it
// was. AuKm and AuKmError are the AU values times one factor, and are absent when those are. The
// time's last digit is the revision, which holds for revisions 1 to 9.
HistoryPoint Result(std::int64_t revision, std::optional<long double> au,
                    std::optional<long double> error) {
  return {.Id = 0,
          .Revision = revision,
          .Entries = static_cast<std::size_t>(revision) * 2,
          .Used = static_cast<std::size_t>(revision),
          .AuRe = au,
          .AuReError = error,
          .AuKm = au ? std::optional<long double>(*au * 6378.137L) : std::nullopt,
          .AuKmError = error ? std::optional<long double>(*error * 6378.137L) : std::nullopt,
          .Time = "2004-06-08T05:40:0" + std::to_string(revision) + "Z"};
}

std::vector<std::int64_t> Revisions(const std::vector<HistoryPoint>& history) {
  std::vector<std::int64_t> revisions;
  for (const HistoryPoint& p : history) revisions.push_back(p.Revision);
  return revisions;
}

TEST(HistoryStore, KeepsThePointsThatMoveAcrossARestart) {
  ScratchDatabase scratch;
  CampaignStore store;
  std::string error;
  std::vector<HistoryPoint> history;
  ASSERT_TRUE(OpenStore(scratch.Path, true, store, error)) << error;
  ASSERT_TRUE(OpenHistory(store, history, error)) << error;
  EXPECT_TRUE(history.empty());
  // 1: undefined, before any point: none. 2: the first. 3: the same line.
  // 4: a new value whose digits are more than a double holds. 5: undefined.
  const long double fine = 23439.123456789012345678L;
  for (const HistoryPoint& p : {Result(1, std::nullopt, std::nullopt), Result(2, 23000.0L, 900.0L),
                                Result(3, 23000.2L, 899.9L), Result(4, fine, 26.5L),
                                Result(5, std::nullopt, std::nullopt)}) {
    ASSERT_TRUE(RecordResult(store, history, p, error)) << error;
  }
  EXPECT_EQ(Revisions(history), (std::vector<std::int64_t>{2, 4, 5}));
  CloseStore(store);

  std::vector<HistoryPoint> read;
  ASSERT_TRUE(OpenStore(scratch.Path, false, store, error)) << error;
  ASSERT_TRUE(OpenHistory(store, read, error)) << error;
  ASSERT_EQ(Revisions(read), (std::vector<std::int64_t>{2, 4, 5}));
  // Ids read back equal those RecordResult set from the inserted rows.
  for (std::size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i].Id, history[i].Id);
  // read[1] is revision 4, so Result gave it 8 entries and 4 used.
  EXPECT_EQ(read[1].Entries, 8u);
  EXPECT_EQ(read[1].Used, 4u);
  EXPECT_EQ(*read[1].AuRe, fine);  // exactly, not as a double
  EXPECT_EQ(*read[1].AuReError, 26.5L);
  // The product is also a long double, and its stored digits give it back exactly.
  EXPECT_EQ(*read[1].AuKm, fine * 6378.137L);
  EXPECT_EQ(read[1].Time, "2004-06-08T05:40:04Z");
  // The four numbers of an undefined point were stored as NULL and come back absent.
  EXPECT_FALSE(read[2].AuRe || read[2].AuReError || read[2].AuKm || read[2].AuKmError);
  // The same result again after the restart is no new point.
  ASSERT_TRUE(RecordResult(store, read, Result(6, std::nullopt, std::nullopt), error)) << error;
  EXPECT_EQ(read.size(), 3u);
  CloseStore(store);
}

TEST(HistoryStore, ThinnedPointsLeaveTheDatabase) {
  ScratchDatabase scratch;
  CampaignStore store;
  std::string error;
  std::vector<HistoryPoint> history;
  ASSERT_TRUE(OpenStore(scratch.Path, true, store, error)) << error;
  ASSERT_TRUE(OpenHistory(store, history, error)) << error;
  // Revisions 1 to 5, each a new value, at most four kept: the fifth thins
  // the history to 1, 3 and 5.
  for (int r = 1; r <= 5; ++r) {
    // A limit of 4 is passed in place of MaxHistoryPoints.
    ASSERT_TRUE(RecordResult(store, history, Result(r, 23000.0L + r, 10.0L), error, 4)) << error;
  }
  EXPECT_EQ(Revisions(history), (std::vector<std::int64_t>{1, 3, 5}));
  std::vector<HistoryPoint> read;
  ASSERT_TRUE(OpenHistory(store, read, error)) << error;
  // Reading again through the same store shows that the deletes reached the table, not just the
  // vector.
  EXPECT_EQ(Revisions(read), (std::vector<std::int64_t>{1, 3, 5}));
  CloseStore(store);
}

}  // namespace TRANSIT_TEST_FILE
}  // namespace server
