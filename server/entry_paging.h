// The entries of a result in pages: the result page and the API's list of
// entries show them a page at a time, so that a campaign of 50,000 entries
// is not one answer of megabytes.
#ifndef SERVER_ENTRY_PAGING_H_
#define SERVER_ENTRY_PAGING_H_

#include <cstddef>
#include <optional>
#include <string_view>

namespace server {

constexpr std::size_t EntriesPerPage = 200;

// The entries of one page: [First, End) of the result's entries.
struct EntryPage {
  std::size_t Number = 1;  // 1 to Count
  std::size_t Count = 1;   // of pages; 1 for no entries
  std::size_t First = 0;
  std::size_t End = 0;
};

// PageOfEntries: page number (1 to the count) of a result's entries.
// Returned: the page, or nothing when number is 0 or past the last page.
std::optional<EntryPage> PageOfEntries(std::size_t entries, std::size_t number);

// PageNumber: a ?page= value: decimal digits, 1 or more, at most 9 digits.
// Returned: the number, or nothing for any other text.
std::optional<std::size_t> PageNumber(std::string_view text);

}  // namespace server

#endif  // SERVER_ENTRY_PAGING_H_
