// A place of the planet reported where, at the site as typed, the Sun is
// down: evidence that the site was typed wrong when another reading of it
// (a sign, latitude and longitude swapped) has the Sun up and the place
// there where the fit puts it.
#ifndef CAMPAIGN_POSITIONS_SITE_MISREAD_H_
#define CAMPAIGN_POSITIONS_SITE_MISREAD_H_

#include <vector>

#include "campaign/common/site_readings.h"
#include "campaign/positions/model.h"
#include "campaign/tables/observation_table.h"

namespace campaign {

struct PositionFit;

// SunDownReadings: the reading of each sun-down row's site that sees it.
// Given:    table; model, from the ephemeris (else every row AsGiven);
//           fit, its outcomes (FitPositions).
// Returned: per row, AsGiven but for a row on the Earth left out with the
//           Sun down whose place as given is a gross error (beyond
//           RejectionSigmas in x or y): there the reading (SiteReadings)
//           with the Sun's centre above the horizon at the row's instant
//           whose predicted place, at the fitted k with the window's
//           offsets, lies within DiagnosisSigmas of the row's standard
//           deviation in x and in y and at most DiagnosisShare of its
//           residual as given (the larger coordinate's, in sigmas); of
//           several, the nearest.
// Notes:    One apparent place per reading tried, only for such rows.
std::vector<SiteReading> SunDownReadings(const ObservationTable& table, const PositionModel& model,
                                         const PositionFit& fit);

}  // namespace campaign

#endif  // CAMPAIGN_POSITIONS_SITE_MISREAD_H_
