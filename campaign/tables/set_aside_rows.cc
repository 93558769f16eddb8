/*
 * Helpers for the rows a table reader sets aside: RepeatedLine finds a record that copies an
 * earlier one, and the other functions word the reasons and warnings. RepeatedLine keeps a hash
 * index in the caller's RepeatSearch, which lasts across calls, so the records must be offered to
 * it one by one in file order. ReaderWarningLines gathers the set-aside rows and site warnings
 * into lines: one summary of all repeated lines first, then the rest through WarningLines.
 */
#include "campaign/tables/set_aside_rows.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "toolkit/shown_text.h"

namespace campaign {

// Returns the line of the first earlier record with exactly the same fields, else 0 after indexing
// this record; a repeat is not indexed, so a third copy also names the first line.
std::size_t RepeatedLine(const std::vector<toolkit::CsvRecord>& records, std::size_t at,
                         RepeatSearch& search) {
  // FNV-1a's prime mixes the fields' hashes in order, and their count.
  constexpr std::size_t Mix = 1099511628211ULL;
  const std::vector<std::string>& fields = records[at].Fields;
  // Seeding with the field count and multiplying before each xor makes the hash depend on the
  // count and the order of the fields; equal hashes are confirmed by comparing the fields
  // themselves.
  std::size_t hash = fields.size();
  for (const std::string& field : fields) hash = (hash * Mix) ^ std::hash<std::string>{}(field);
  const auto [first, last] = search.RecordsOfHash.equal_range(hash);
  for (auto place = first; place != last; ++place) {
    if (records[place->second].Fields == fields) return records[place->second].Line;
  }
  search.RecordsOfHash.emplace(hash, at);
  return 0;
}

std::string RepeatReason(std::size_t earlier) {
  return "repeats line " + std::to_string(earlier) + ": used once";
}

// Unless all is set, the list stops after FewListed lines with ", ...".
std::string LineList(const std::vector<std::size_t>& lines, bool all) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!all && i == FewListed) return text + ", ...";
    if (i > 0) text += ", ";
    text += std::to_string(lines[i]);
  }
  return text;
}

std::string ConflictReason(const std::string& name, const std::string& what,
                           const std::string& values, const std::vector<std::size_t>& lines) {
  const bool two = lines.size() == 2;
  return "observer '" + toolkit::ShownUtf8Excerpt(name) + "' gave " + what + " " +
         (two ? std::string("twice") : std::to_string(lines.size()) + " times") +
         " with different " + values + ": lines " + LineList(lines, true) +
         (two ? ": neither used" : ": none used");
}

// Counts the Repeated rows and names each observer once, in order of first appearance, listing at
// most FewListed names and then "and K more"; no repeats give "".
std::string RepeatWarning(const std::vector<SetAsideRow>& rows) {
  std::size_t count = 0;
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const SetAsideRow& row : rows) {
    if (row.Kind != SetAsideKind::Repeated) continue;
    ++count;
    if (seen.insert(row.Observer).second) names.push_back(row.Observer);
  }
  if (count == 0) return "";
  std::string text = std::to_string(count) + (count == 1 ? " line repeats" : " lines repeat") +
                     " an earlier line and " + (count == 1 ? "is" : "are") +
                     " used once: " + (names.size() == 1 ? "observer " : "observers ");
  for (std::size_t i = 0; i < names.size() && i < FewListed; ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += "'" + toolkit::ShownUtf8Excerpt(names[i]) + "'";
  }
  if (names.size() > FewListed)
    text += " and " + std::to_string(names.size() - FewListed) + " more";
  return text;
}

std::vector<std::string> ReaderWarningLines(const std::vector<SetAsideRow>& rows,
                                            const std::vector<RowWarning>& sites,
                                            std::string_view listing) {
  std::vector<RowWarning> warnings;
  // Every row of one conflict shares one reason, so only the first of them becomes a warning.
  std::unordered_set<std::string> conflicts;  // their reasons, each written once
  for (const SetAsideRow& row : rows) {
    std::string summary;
    switch (row.Kind) {
      case SetAsideKind::Repeated:
        // Repeated rows get no line of their own; RepeatWarning sums them up.
        continue;
      case SetAsideKind::Conflicting:
        if (!conflicts.insert(row.Reason).second) continue;
        summary =
            "times an observer gave one contact or instant twice with different values "
            "(none of them used)";
        break;
      case SetAsideKind::Unreadable:
        summary = "rows cannot be read and are not used";
        break;
      case SetAsideKind::OutsideTransit:
        summary = "rows lie outside the transit and are not used";
        break;
    }
    warnings.push_back({.Line = row.Line,
                        .Text = std::to_string(row.Line) + ": " + row.Reason,
                        .Summary = summary});
  }
  // Site warnings join the row warnings so that WarningLines orders and summarises them together.
  warnings.insert(warnings.end(), sites.begin(), sites.end());
  std::vector<std::string> lines;
  if (const std::string repeats = RepeatWarning(rows); !repeats.empty()) lines.push_back(repeats);
  for (std::string& line : WarningLines(warnings, listing)) lines.push_back(std::move(line));
  return lines;
}

// Stable, so rows with one line keep the order they were added in.
void SortByLine(std::vector<SetAsideRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const SetAsideRow& a, const SetAsideRow& b) { return a.Line < b.Line; });
}

}  // namespace campaign
