// The contact timings as comma-separated values: one row per timing, with
// its predictions, residual, sensitivity and what became of it.
#ifndef CAMPAIGN_TIMINGS_RESIDUAL_CSV_H_
#define CAMPAIGN_TIMINGS_RESIDUAL_CSV_H_

#include <string_view>

#include "campaign/tables/timing_table.h"
#include "campaign/timings/fit.h"
#include "toolkit/output_stream.h"

namespace campaign {

constexpr std::string_view TimingCsvHeader =
    "observer,contact,date,time,predicted_iau,predicted_fit,residual_s,sensitivity_s_per_arcsec,"
    "status";

// WriteTimingCsv: the header and a row for every timing, in the order of
// the file.
// Notes:    date is the UT date the timing was taken on; time the timing,
//           predicted_iau the site's contact at the IAU parallax and
//           predicted_fit the fitted prediction (offset and k), each as
//           hh:mm:ss with the decimals of the timing as typed, on the
//           timing's day (a time of the day before or after as its time of
//           day); residual_s the timing less predicted_fit, seconds;
//           sensitivity_s_per_arcsec how many seconds later the contact
//           comes there for each arcsecond more of solar parallax, both to
//           0.001; a field is empty where there is no such value; status
//           "used" or the few words of VerdictStatus.  A row the reader set
//           aside stands at its line with its observer, contact, date and
//           time as typed, the other fields empty, and its reason as the
//           status (quoted).
void WriteTimingCsv(toolkit::OutputStream& out, const TimingTable& table, const TimingFit& fit);

}  // namespace campaign

#endif  // CAMPAIGN_TIMINGS_RESIDUAL_CSV_H_
