// A campaign of contact timings reduced: the table read and checked, the
// transit it is of found, the least-squares fit and the classical methods.
#ifndef CAMPAIGN_TIMINGS_RUN_H_
#define CAMPAIGN_TIMINGS_RUN_H_

#include <array>
#include <string>

#include "almanac/calendar.h"
#include "almanac/request_resolution.h"
#include "campaign/common/campaign_request.h"
#include "campaign/tables/timing_table.h"
#include "campaign/timings/classical_methods.h"
#include "campaign/timings/fit.h"
#include "toolkit/csv_reader.h"

namespace campaign {

struct TimingReduction {
  TimingTable Table;
  almanac::CivilDate Date = {0, 0, 0};  // the transit's, from the request
  almanac::ResolvedRequest Resolved;    // its planet and contacts
  TimingFit Fit;
  HalleyResult Halley;
  std::array<DelisleResult, ContactCount> Delisle;
};

// ReadTimingCampaign: a table of timings read and checked, and the transit
// it is of.
// Given:    request, its date (and planet) and the table's name; csv, the
//           parsed table, one of timings (IsTimingTable).
// Returned: true and reduction's Table, Date and Resolved; else false and
//           error, the whole message after the program's name: "NAME:LINE:
//           why" for a fault of the table, ReadTransitOfDate's for the date.
// Notes:    Timings need the ephemeris: a request's setup file is not read.
//           The columns the table does not know are in Table.UnknownColumns,
//           for the caller to warn of.
bool ReadTimingCampaign(const CampaignRequest& request, const toolkit::CsvTable& csv,
                        TimingReduction& reduction, std::string& error);

// FitTimingCampaign: the least-squares fit of the timings read, and the
// classical methods on it, into reduction's Fit, Halley and Delisle.
void FitTimingCampaign(TimingReduction& reduction);

}  // namespace campaign

#endif  // CAMPAIGN_TIMINGS_RUN_H_
