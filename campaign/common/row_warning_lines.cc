/*
 * Groups row warnings by their Summary text in a first pass. A second pass writes each warning
 * alone when its kind is small, or one count line for a larger kind at the place of its first
 * warning.
 */
#include "campaign/common/row_warning_lines.h"

#include <unordered_map>

#include "campaign/tables/set_aside_rows.h"

namespace campaign {

std::vector<std::string> WarningLines(const std::vector<RowWarning>& warnings,
                                      std::string_view listing) {
  // Each kind's lines keep the order of the warnings, so front() is the kind's first line.
  std::unordered_map<std::string, std::vector<std::size_t>> linesOfKind;
  for (const RowWarning& w : warnings) linesOfKind[w.Summary].push_back(w.Line);
  std::vector<std::string> lines;
  for (const RowWarning& w : warnings) {
    std::vector<std::size_t>& kind = linesOfKind[w.Summary];
    if (kind.size() <= MostSingleWarnings) {
      lines.push_back(w.Text);
    } else if (kind.front() == w.Line) {
      lines.push_back(std::to_string(kind.size()) + " " + w.Summary + ": lines " +
                      LineList(kind, false) + " (see " + std::string(listing) + ")");
      kind.front() = 0;  // written: no line is 0
    }
  }
  return lines;
}

}  // namespace campaign
