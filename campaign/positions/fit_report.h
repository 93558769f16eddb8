// The least-squares part of the report for a person: each row with its
// residuals and what became of it, then the parallax and the astronomical
// unit that the rows give together.
#ifndef CAMPAIGN_POSITIONS_FIT_REPORT_H_
#define CAMPAIGN_POSITIONS_FIT_REPORT_H_

#include <string>

#include "campaign/positions/fit.h"
#include "campaign/positions/model.h"
#include "campaign/tables/observation_table.h"
#include "toolkit/output_stream.h"

namespace campaign {

// WriteFitReport: the heading, one line per row in the order of the file
// (its observer, date when there is one, time, the residuals of x and y in
// solar radii and its status), a blank line and the summary: the
// coordinates used, rejected and left out, the observers used, the scatter,
// piS with its error, the astronomical unit in Earth radii (the report's
// first line "Astronomical unit: N RE +/- M RE") and km, and the IAU value.
void WriteFitReport(toolkit::OutputStream& out, const ObservationTable& table,
                    const PositionModel& model, const PositionFit& fit);

// FitAstronomicalUnitLine: the report's line of the astronomical unit in
// Earth radii, "Astronomical unit: 23535 RE +/- 93 RE", without its line end.
std::string FitAstronomicalUnitLine(const PositionFit& fit);

}  // namespace campaign

#endif  // CAMPAIGN_POSITIONS_FIT_REPORT_H_
