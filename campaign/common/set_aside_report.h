// The rows a campaign's reader set aside, as a part of the text report:
// each with its line, its observer and the reader's reason.
#ifndef CAMPAIGN_COMMON_SET_ASIDE_REPORT_H_
#define CAMPAIGN_COMMON_SET_ASIDE_REPORT_H_

#include <vector>

#include "campaign/tables/set_aside_rows.h"
#include "toolkit/output_stream.h"

namespace campaign {

// WriteSetAsideReport: nothing when no row is set aside; else a blank
// line, "Rows set aside by the reader and used nowhere: N" and a line for
// each row in the order of the file, "  line 3, Tokyo: REASON", the name
// as messages show a field (toolkit ShownUtf8Excerpt: control characters
// as \xNN, at most 60 bytes).  Lines end in LF.
void WriteSetAsideReport(toolkit::OutputStream& out, const std::vector<SetAsideRow>& rows);

}  // namespace campaign

#endif  // CAMPAIGN_COMMON_SET_ASIDE_REPORT_H_
