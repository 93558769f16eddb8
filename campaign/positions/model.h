// The model of each row's place of the planet on the disc, for the
// least-squares parallax: where the geocentre sees the planet, and how far
// the site's view departs from it per unit of the parallax's scale k.
//
// A trial parallax k times the almanac's own (the IAU value) is the same as
// every site at k times its geocentric vector; the geocentric place does not
// depend on k, and the site's place departs from it in proportion to k, to
// far better than a milliarcsecond near k = 1 (measured: 2e-8 solar radii,
// or 1.5e-6 of the departure, at k = 1.01; 1.5e-5 of it at k = 1.1).  So
//     x = x_geo + dx + k (x_topo - x_geo),  y = y_geo + dy + k (y_topo - y_geo),
// with dx, dy an offset of the planet's place shared by the rows of one
// window, which takes up the ephemeris's own error.
#ifndef CAMPAIGN_POSITIONS_MODEL_H_
#define CAMPAIGN_POSITIONS_MODEL_H_

#include <cstddef>
#include <string>
#include <vector>

#include "campaign/positions/instant_setups.h"
#include "campaign/positions/setup_values.h"
#include "campaign/tables/observation_table.h"

namespace campaign {

// AlmanacSunParallax: the almanac's own parallax of the Sun, the scale
// k = 1, in radians: the angle whose sine is its Earth radius in AU
// (6,378,137 m over 149,597,870,700 m), 8.7941433".
long double AlmanacSunParallax();

struct RowModel {
  bool Modelled = false;     // false: a site beyond the ephemeris's reach, or no number
  double GeocentricX = 0.0;  // solar radii; 0 from the setup answers (the offsets take it)
  double GeocentricY = 0.0;
  double SensitivityX = 0.0;  // solar radii per unit of k: the site's parallax displacement
  double SensitivityY = 0.0;
  bool SunKnown = false;        // from the ephemeris, for a site on the Earth
  double SunAltitudeDeg = 0.0;  // of the Sun's centre, topocentric, no refraction
  std::size_t Window = 0;       // the offsets it shares, 0 to Windows - 1
};

struct PositionModel {
  bool FromEphemeris = false;                     // --date; else the setup answers
  almanac::Planet Body = almanac::Planet::Venus;  // with FromEphemeris, the planet
  almanac::CivilDate RunDate = {0, 0, 0};         // --date's, from the ephemeris
  std::vector<RowModel> Rows;                     // one per row of the table
  // Per window: "01:30:00" (a time, from the setup answers) or "01:00 to
  // 01:59 UT" (an hour of UT, from the ephemeris), with the date before it
  // when the table has dates.
  std::vector<std::string> Windows;
};

// ModelFromEphemeris: each row at its own instant, from the almanac's
// apparent places at scale 1 and 0 (ComputeSitePlaceIn, on the frame
// of each instant computed once for its rows).
// Given:    table; ephemeris, the planet and the date of the run.
// Returned: the model; its windows the hours of UT that hold a row.
// Notes:    A site on the Earth is placed on the WGS84 ellipsoid at its
//           height (its distance, transit's sphere, is the pairs' alone);
//           a site in space at its distance, up to FarthestSiteRe.
PositionModel ModelFromEphemeris(const ObservationTable& table, const CampaignEphemeris& ephemeris);

// ModelFromSetups: each row from the setup answers of its instant, with no
// ephemeris.
// Given:    table; setups, one per time group.
// Returned: the model; its windows the time groups.
// Notes:    A site at geocentric vector rho (Earth radii; on the Earth
//           WGS84 at its height, turned by the sidereal time of the
//           answers; in space its distance towards its declination and
//           right ascension) sees the planet move against the Sun by
//           F = pi0 r / (D (D - r)) radians per Earth radius (pi0 the
//           almanac's parallax in radians, D the Sun's distance and r the
//           planet's from the Sun, AU), opposite to rho's part across the
//           line of sight.  Two smaller terms of the same order in pi0
//           follow the almanac's places: rho's part towards the Sun, z,
//           brings the planet nearer, and its place (x, y), in radii of
//           the geocentric Sun, farther from the centre by pi0 z / (D - r)
//           of itself; and the site's Sun, displaced in right ascension,
//           turns the sky's axes by phi = pi0 / D (rho.west) tan(dec).  So
//           S = -F (rho.west, rho.north) / R + pi0 z / (D - r) (x, y)
//               + phi (-y, x),
//           R the Sun's angular radius and (x, y) the median of the places
//           observed at the instant.  The part the three leave out is a few
//           parts in 10,000 of S.
PositionModel ModelFromSetups(const ObservationTable& table,
                              const std::vector<InstantSetup>& setups);

// RowDate: a row's UT date as YYYY-MM-DD: its own when the table has
// dates, else the run's from the ephemeris; empty from the setup answers
// without dates.
std::string RowDate(const ObservationTable& table, const PositionModel& model, std::size_t row);

}  // namespace campaign

#endif  // CAMPAIGN_POSITIONS_MODEL_H_
