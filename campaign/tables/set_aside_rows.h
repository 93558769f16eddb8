// The rows a campaign's table reader sets aside: a line repeated exactly,
// one observer's contact or instant given twice with different values, a
// field that cannot be read or lies out of its range, an instant outside
// the transit.  The fit never sees them; the warnings and the output files
// list each with its reason.
#ifndef CAMPAIGN_TABLES_SET_ASIDE_ROWS_H_
#define CAMPAIGN_TABLES_SET_ASIDE_ROWS_H_

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "campaign/common/row_warning_lines.h"
#include "toolkit/csv_reader.h"

namespace campaign {

enum class SetAsideKind {
  Repeated,        // the same fields or values as an earlier line: that one is used
  Conflicting,     // one observer's contact or instant twice, with different values
  Unreadable,      // a field not read, or out of its range; the wrong number of fields
  OutsideTransit,  // an instant at which the planet is not in front of the Sun
};

struct SetAsideRow {
  std::size_t Line = 0;  // where the row starts in its file
  SetAsideKind Kind = SetAsideKind::Unreadable;
  // The fields the output files show, as typed; empty where the table has
  // no such column (Contact for timings, X and Y for positions).
  std::string Observer, Contact, Date, Time, X, Y;
  std::string Reason;  // what the row's message says after "LINE: "
};

// The first few lines or names a message lists before "..." or "and N more".
constexpr std::size_t FewListed = 3;

// The state of the search for repeated lines: the records seen, by a hash
// of their fields (the records themselves stay in their table).
struct RepeatSearch {
  std::unordered_multimap<std::size_t, std::size_t> RecordsOfHash;
};

// RepeatedLine: the line an earlier record with the same fields as
// records[at] (blanks around them trimmed, as the reader gives them)
// starts on, or 0 when its fields are new, which then are noted.
// Given:    records, of which those before at were given before, in order.
std::size_t RepeatedLine(const std::vector<toolkit::CsvRecord>& records, std::size_t at,
                         RepeatSearch& search);

// ConflictingGroups: the rows whose keys another row shares, each group in
// the order of the rows, the groups in the order of their first rows.
// Given:    keys, one per row.
template <typename Key>
std::vector<std::vector<std::size_t>> ConflictingGroups(const std::vector<Key>& keys) {
  // The rows in the order of their keys, those of one key in their own
  // order: each run of two or more is a group.  A sort of indices touches
  // far less memory than a tree of every key would.
  std::vector<std::size_t> order(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<std::vector<std::size_t>> groups;
  for (std::size_t begin = 0; begin < order.size();) {
    std::size_t end = begin + 1;
    while (end < order.size() && !(keys[order[begin]] < keys[order[end]])) ++end;
    if (end - begin > 1) groups.emplace_back(order.begin() + begin, order.begin() + end);
    begin = end;
  }
  std::sort(groups.begin(), groups.end(),
            [](const std::vector<std::size_t>& a, const std::vector<std::size_t>& b) {
              return a.front() < b.front();
            });
  return groups;
}

// RepeatReason: "repeats line N: used once".
std::string RepeatReason(std::size_t earlier);

// LineList: "12, 40" (every line), or "12, 40, 41, ..." past FewListed.
std::string LineList(const std::vector<std::size_t>& lines, bool all);

// ConflictReason: "observer 'NAME' gave WHAT twice with different VALUES:
// lines 12, 40: neither used" ("3 times", "none used" for more than two).
// Given:    name, as typed; what, "contact II" or "a place at 05:00:00";
//           values, "times" or "values"; lines, in order.
std::string ConflictReason(const std::string& name, const std::string& what,
                           const std::string& values, const std::vector<std::size_t>& lines);

// RepeatWarning: the one warning for every repeated line, or "" when there
// is none: "N lines repeat an earlier line and are used once: observers
// 'a', 'b', 'c' and 2 more".
std::string RepeatWarning(const std::vector<SetAsideRow>& rows);

// ReaderWarningLines: what standard error says of the rows a reader set
// aside and of its observers' sites, each line after "NAME:" (the table's).
// Given:    rows, in the order of the file; sites, the observers at more
//           than one site; listing, the option of the file that lists
//           every row ("--residuals", "--csv").
// Returned: RepeatWarning's line, then (WarningLines) "LINE: REASON" for
//           each row that cannot be read or lies outside the transit, one
//           line for each set of rows in conflict, at its first line, and
//           the sites' warnings.
std::vector<std::string> ReaderWarningLines(const std::vector<SetAsideRow>& rows,
                                            const std::vector<RowWarning>& sites,
                                            std::string_view listing);

// KeepRows: the rows whose keep is true, in order; an observer's index
// then counts only the observers left (a name none of whose rows is kept
// is dropped).
// Given:    rows, each with a member Observer, an index into observers.
template <typename Row>
void KeepRows(std::vector<Row>& rows, std::vector<std::string>& observers,
              const std::vector<bool>& keep) {
  constexpr std::size_t None = static_cast<std::size_t>(-1);
  std::vector<std::size_t> index(observers.size(), None);
  std::vector<std::string> kept;
  std::size_t to = 0;
  for (std::size_t from = 0; from < rows.size(); ++from) {
    if (!keep[from]) continue;
    Row row = std::move(rows[from]);
    if (index[row.Observer] == None) {
      index[row.Observer] = kept.size();
      kept.push_back(observers[row.Observer]);
    }
    row.Observer = index[row.Observer];
    rows[to++] = std::move(row);
  }
  rows.resize(to);
  observers = std::move(kept);
}

// SortByLine: rows in the order of their lines.
void SortByLine(std::vector<SetAsideRow>& rows);

}  // namespace campaign

#endif  // CAMPAIGN_TABLES_SET_ASIDE_ROWS_H_
