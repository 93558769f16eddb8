/*
 * Reads a campaign of timings in two checked steps, the table and then the transit's date, and
 * stops at the first failure. It then runs the fit, and after it the classical methods, which take
 * the fit as input.
 */
#include "campaign/timings/run.h"

#include "campaign/common/transit_date.h"
#include "toolkit/input_file.h"
#include "toolkit/out_of_memory.h"

namespace campaign {

bool ReadTimingCampaign(const CampaignRequest& request, const toolkit::CsvTable& csv,
                        TimingReduction& reduction, std::string& error) {
  std::string why;
  if (!BuildTimingTable(csv, reduction.Table, why)) {
    // A fault of the table is placed at the input's name.
    error = toolkit::LocatedMessage(toolkit::InputName(request.Observations), why);
    return false;
  }
  // The date is read only once the table is accepted, and its message goes into error unchanged.
  if (!ReadTransitOfDate(request.Date, request.Body, reduction.Date, reduction.Resolved, error)) {
    return false;
  }
  return true;
}

void FitTimingCampaign(TimingReduction& reduction) {
  toolkit::SetMemoryUse("the timings");
  reduction.Fit = FitTimings(reduction.Table, reduction.Resolved.Event, reduction.Date);
  // Halley's and Delisle's methods read reduction.Fit, so they must follow FitTimings.
  reduction.Halley = HalleysMethod(reduction.Table, reduction.Fit);
  reduction.Delisle = DelislesMethod(reduction.Table, reduction.Fit);
}

}  // namespace campaign
