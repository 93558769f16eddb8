#include "server/entry_paging.h"

#include <gtest/gtest.h>

namespace server {
namespace TRANSIT_TEST_FILE {

// Pages of EntriesPerPage (200) entries: the last one holds the rest, no
// entries are one empty page, and no page lies past the last.
TEST(EntryPaging, PagesHoldTwoHundredEntriesEach) {
  const struct {
    std::size_t Entries, Number;
    bool Exists;
    std::size_t Count, First, End;
  } cases[] = {
      {0, 1, true, 1, 0, 0},        {1, 1, true, 1, 0, 1},
      {200, 1, true, 1, 0, 200},    {200, 2, false, 0, 0, 0},
      {201, 2, true, 2, 200, 201},  {50000, 250, true, 250, 49800, 50000},
      {50000, 251, false, 0, 0, 0}, {5, 0, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const std::optional<EntryPage> page = PageOfEntries(c.Entries, c.Number);
    ASSERT_EQ(page.has_value(), c.Exists) << c.Entries << " entries, page " << c.Number;
    if (!page) continue;
    EXPECT_EQ(page->Number, c.Number);
    EXPECT_EQ(page->Count, c.Count);
    EXPECT_EQ(page->First, c.First);
    EXPECT_EQ(page->End, c.End);
  }
}

TEST(EntryPaging, PageNumberIsDigitsOnly) {
  EXPECT_EQ(PageNumber("1"), 1u);
  EXPECT_EQ(PageNumber("0250"), 250u);
  EXPECT_EQ(PageNumber("999999999"), 999999999u);
  for (const char* bad : {"", "-1", "+2", "1.0", "2 ", " 2", "1e3", "0x10", "1000000000"}) {
    EXPECT_FALSE(PageNumber(bad).has_value()) << bad;
  }
}

}  // namespace TRANSIT_TEST_FILE
}  // namespace server
