/*
 * Splits a result's entries into pages of EntriesPerPage: PageNumber turns a ?page= text into a
 * number, and PageOfEntries turns that number into the range [First, End) to show, refusing any
 * page outside 1 to Count.
 */
#include "server/entry_paging.h"

#include <algorithm>

namespace server {
namespace {

// More digits than any page count a campaign reaches, few enough that the
// number cannot overflow.
constexpr std::size_t MostPageDigits = 9;

}  // namespace

std::optional<EntryPage> PageOfEntries(std::size_t entries, std::size_t number) {
  // Ceiling division with a floor of one page: 201 entries give (201 + 199) / 200 = 2 pages, and 0
  // entries give one empty page.
  const std::size_t count =
      std::max<std::size_t>(1, (entries + EntriesPerPage - 1) / EntriesPerPage);
  if (number < 1 || number > count) return std::nullopt;
  const std::size_t first = (number - 1) * EntriesPerPage;
  return EntryPage{.Number = number,
                   .Count = count,
                   .First = first,
                   .End = std::min(entries, first + EntriesPerPage)};
}

std::optional<std::size_t> PageNumber(std::string_view text) {
  if (text.empty() || text.size() > MostPageDigits) return std::nullopt;
  std::size_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  return number;
}

}  // namespace server
