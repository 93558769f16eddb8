// The warnings about a campaign's rows made readable: a few of one kind
// each on a line of its own, more of them one line with their count and
// their first lines, the rest left to the file that lists every row.
#ifndef CAMPAIGN_COMMON_ROW_WARNING_LINES_H_
#define CAMPAIGN_COMMON_ROW_WARNING_LINES_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace campaign {

// One warning about a row, or about the rows of one observer.
struct RowWarning {
  std::size_t Line = 0;  // the first line it names
  std::string Text;      // "LINE: what", the whole warning
  // Of its kind, after a count: "rows have no other observer at their
  // instant and are in no pair"; one text for every warning of the kind.
  std::string Summary;
};

// The most warnings of one kind written each on a line of its own.
constexpr std::size_t MostSingleWarnings = 3;

// WarningLines: the lines to write, in the order of the warnings.
// Given:    warnings; listing, the option of the file that lists every row
//           ("--residuals", "--csv").
// Returned: each warning's Text when its kind has at most
//           MostSingleWarnings, else, where the kind's first one stands,
//           "N SUMMARY: lines 12, 40, 41, ... (see LISTING)".
std::vector<std::string> WarningLines(const std::vector<RowWarning>& warnings,
                                      std::string_view listing);

}  // namespace campaign

#endif  // CAMPAIGN_COMMON_ROW_WARNING_LINES_H_
