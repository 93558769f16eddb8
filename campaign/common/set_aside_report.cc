/*
 * Writes the rows the reader set aside as one block of the text report: a heading with their
 * count, then one indented line per row.
 */
#include "campaign/common/set_aside_report.h"

#include <string>

#include "toolkit/shown_text.h"

namespace campaign {

void WriteSetAsideReport(toolkit::OutputStream& out, const std::vector<SetAsideRow>& rows) {
  if (rows.empty()) return;
  toolkit::Write(out, "\nRows set aside by the reader and used nowhere: " +
                          std::to_string(rows.size()) + "\n");
  for (const SetAsideRow& row : rows) {
    // Only the observer goes through ShownUtf8Excerpt; the reason is written as it stands.
    toolkit::Write(out, "  line " + std::to_string(row.Line) + ", " +
                            toolkit::ShownUtf8Excerpt(row.Observer) + ": " + row.Reason + "\n");
  }
}

}  // namespace campaign
