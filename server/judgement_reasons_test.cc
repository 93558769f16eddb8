/*
 * Tests judgement reasons on a scratch database for each test. A reason is stored with the
 * revision its judgement made, and ReadSnapshot and LatestReason read it back. CheckReason trims a
 * reason and bounds its length. ReasonOfMembers accepts only a "reason" member in a judgement's
 * body.
 */
#include "server/judgement_reasons.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace server {

namespace TRANSIT_TEST_FILE {

// A folder under the temporary directory, named by the run's random seed and the test's name so
// that no two tests or runs share a database. It is made on construction and removed, with all it
// holds, on destruction.
struct ScratchDatabase {
  std::string Folder = std::filesystem::temp_directory_path() /
                       ("judgement_reasons_test." +
                        std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "." +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string Path = Folder + "/campaign.db";
  ScratchDatabase() { std::filesystem::create_directories(Folder); }
  ~ScratchDatabase() { std::filesystem::remove_all(Folder); }
};

// Each reason stays with the version its judgement made: the history says
// why each rejection (and restoration) was, and a judgement without one
// adds none.
TEST(JudgementReasons, EachReasonStaysWithItsVersion) {
  ScratchDatabase scratch;
  CampaignStore store;
  std::string error;
  ASSERT_TRUE(OpenStore(scratch.Path, true, store, error)) << error;
  ASSERT_TRUE(CreateCampaign(store,
                             {.Title = "S",
                              .Date = "2004-06-08",
                              .Planet = "venus",
                              .Kind = CampaignKind::Timings,
                              .TokenHash = std::string(32, '\x01')},
                             error))
      << error;
  const EntryFields fields{.Observer = "Anna",
                           .Latitude = "52",
                           .Longitude = "4",
                           .Height = "",
                           .Contact = "II",
                           .Time = "05:40:01",
                           .Date = "",
                           .Uncertainty = "",
                           .X = "",
                           .Y = ""};
  std::int64_t site = 0, id = 0;
  ASSERT_TRUE(AddSite(store, {0, "Anna", "52", "4", ""}, std::string(32, 'k'), site, error));
  ASSERT_TRUE(AddEntry(store, fields, 1, std::string(32, 'e'), site, id, error)) << error;
  // A database without a judgement yet has no reasons (and no table).
  CampaignSnapshot snapshot;
  ASSERT_TRUE(ReadSnapshot(store, snapshot, error)) << error;
  EXPECT_TRUE(snapshot.Reasons.empty());
  // Three judgements in turn: a rejection with a reason, a restoration with a reason, then a
  // rejection without one.
  ASSERT_TRUE(ChangeEntry(store, id, fields, 1, EntryState::Rejected, error, "an hour off"));
  ASSERT_TRUE(ChangeEntry(store, id, fields, 1, EntryState::Active, error, "UT after all"));
  ASSERT_TRUE(ChangeEntry(store, id, fields, 1, EntryState::Rejected, error)) << error;
  ASSERT_TRUE(ReadSnapshot(store, snapshot, error)) << error;
  // Only the two judgements that gave a reason have a row, in order, with revisions 2 and 3; the
  // third judgement adds no row.
  const std::vector<std::pair<std::int64_t, std::string>> expected = {{2, "an hour off"},
                                                                      {3, "UT after all"}};
  ASSERT_EQ(snapshot.Reasons.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(snapshot.Reasons[i].Entry, id);
    EXPECT_EQ(snapshot.Reasons[i].Revision, expected[i].first);
    EXPECT_EQ(snapshot.Reasons[i].Text, expected[i].second);
  }
  std::vector<StoredEntry> history;
  ASSERT_TRUE(EntryHistory(store, id, history, error)) << error;
  // Four versions: the entry as added, plus one for each judgement, so history[1] to history[3]
  // are the judgements' versions.
  ASSERT_EQ(history.size(), 4u);
  EXPECT_EQ(LatestReason(snapshot.Reasons, id, history[1].Revision), "an hour off");
  EXPECT_EQ(LatestReason(snapshot.Reasons, id, history[2].Revision), "UT after all");
  // The last version gets nothing; the entry's earlier reasons are not carried over to it.
  EXPECT_EQ(LatestReason(snapshot.Reasons, id, history[3].Revision), std::nullopt);
  // Another id gets nothing, even at a revision where this entry has a reason.
  EXPECT_EQ(LatestReason(snapshot.Reasons, id + 1, history[1].Revision), std::nullopt);
  CloseStore(store);
}

TEST(JudgementReasons, AReasonIsOneLineOfAtMostAHundredCharacters) {
  struct Case {
    std::string Given, Reason, Problem;
  };
  // 98 one-byte characters and two two-byte sequences make 102 bytes but 100 code points. The
  // limit is therefore counted in code points, and this reason is just within it.
  const std::string hundred = std::string(98, 'a') + "\xC3\xA9\xC3\xA9";  // 100 code points
  // Each case gives the input, the reason expected and the problem expected; an empty problem
  // means the input is accepted. A reason of 101 code points is refused, and the problem quotes
  // its first 60 followed by "...". A line break is quoted escaped.
  const std::vector<Case> cases = {
      {"", "", ""},
      {"  clock an hour off \t", "clock an hour off", ""},
      {hundred, hundred, ""},
      {hundred + "b", "", "\"" + std::string(60, 'a') + "...\" is longer than 100 characters"},
      {"two\nlines", "", "\"two\\x0Alines\" holds a line break or a control character"},
      {"\xFF", "", "is not UTF-8 text"},
  };
  for (const Case& c : cases) {
    // Seeded so that a reason left unset on success would show; on failure the reason is not
    // checked.
    std::string reason = "unchanged";
    FieldProblem problem;
    const bool read = CheckReason(c.Given, reason, problem);
    EXPECT_EQ(read, c.Problem.empty()) << c.Given;
    if (read) {
      EXPECT_EQ(reason, c.Reason);
    } else {
      EXPECT_EQ(problem.What, c.Problem);
      EXPECT_EQ(problem.Field, "reason");
    }
  }
}

TEST(JudgementReasons, AJudgementsBodyHoldsOnlyAReason) {
  std::string reason;
  FieldProblem problem;
  // An empty body is accepted with an empty reason. A "reason" member is trimmed, and any other
  // name is refused with that member named as the field.
  EXPECT_TRUE(ReasonOfMembers({}, reason, problem));
  EXPECT_EQ(reason, "");
  EXPECT_TRUE(
      ReasonOfMembers({{.Name = "reason", .Text = " late ", .Number = false}}, reason, problem));
  EXPECT_EQ(reason, "late");
  EXPECT_FALSE(
      ReasonOfMembers({{.Name = "why", .Text = "late", .Number = false}}, reason, problem));
  EXPECT_EQ(problem.What, "is not a member of a judgement: give only \"reason\"");
  EXPECT_EQ(problem.Field, "why");
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace server
