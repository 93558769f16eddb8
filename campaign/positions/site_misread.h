// A site typed wrong: its places of the planet, all together, where the
// fit puts them from another reading of its coordinates (a sign, latitude
// and longitude swapped) and not from the site as typed; and a place
// reported where, at the site as typed, the Sun is down, when another
// reading has the Sun up and the place there where the fit puts it.
#ifndef CAMPAIGN_POSITIONS_SITE_MISREAD_H_
#define CAMPAIGN_POSITIONS_SITE_MISREAD_H_

#include <vector>

#include "campaign/common/site_readings.h"
#include "campaign/positions/model.h"
#include "campaign/tables/observation_table.h"

namespace campaign {

struct PositionFit;

// The root mean square of a site's misfits, in sigmas, that noise leaves
// under the right reading: about 1, and beyond 2 only by chance for a
// site of a few rows.
constexpr double SiteNoiseRms = 2.0;
// A row that a site's reading leaves beyond this many sigma in x or in y
// holds a mistake of its own, and the reading does not explain the site:
// beyond the reach of noise (3.5 sigma, or 5 at an observer half again as
// scattered as the fit's one scatter), short of a gross error's 8.
constexpr double SiteRowSigmas = 6.0;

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

// MisreadSites: the reading of each site that explains its gross rows.
// Given:    table; model, from the ephemeris (else every row AsGiven);
//           fit, its outcomes (FitPositions).
// Returned: per row, AsGiven but for a gross row (its x or y rejected, or
//           left out with the Sun down beyond RejectionSigmas) of a site
//           on the Earth (an observer at one latitude, longitude and
//           height) where one reading (SiteReadings) explains every row
//           of the site at once: the Sun up there at each of them, each
//           row's predicted place (at the fitted k with the window's
//           offsets) within SiteRowSigmas of its place in x and in y,
//           and the root mean square of the site's misfits in sigmas (x
//           and y together) within SiteNoiseRms and at most DiagnosisShare
//           of the one as given; of several, the one of least squares.
//           There that reading; elsewhere a sun-down row's
//           SunDownReadings.
// Notes:    One apparent place per row and reading, only at sites with a
//           gross row.  A site's rows are tested together: a row alone
//           may fit a wrong reading by chance, nine rows of a site hardly
//           do, and noise of a few sigma in one of them does not hide
//           what the others show.
std::vector<SiteReading> MisreadSites(const ObservationTable& table, const PositionModel& model,
                                      const PositionFit& fit);

}  // namespace campaign

#endif  // CAMPAIGN_POSITIONS_SITE_MISREAD_H_
