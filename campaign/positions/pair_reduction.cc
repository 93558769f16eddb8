/*
 * Reduces one pair of observations at one instant through the shared reduction. StartInstant loads
 * the instant's Sun values and computes the Sun's direction into the reducer, and TakenToGeocentre
 * tests each row as a would-be site 2. ReducePair then orders the pair so that site 2 escapes the
 * geocentre rule, copies both rows into the input and reduces them. PairReason turns the resulting
 * status into the text written for that pair.
 */
#include "campaign/positions/pair_reduction.h"

#include <utility>

#include "campaign/positions/pair_outliers.h"
#include "geometry/angle_units.h"

namespace campaign {

namespace {

constexpr std::string_view GeocentreBothWaysText =
    "Either site, as site 2, would be taken at the geocentre.";

// The observation of one pair, as transit's dialogue converts its answers.
void SetSites(reduction::ReductionInput& input, const Observation& site1,
              const Observation& site2) {
  // Angles arrive in degrees and the time in hours, and the input takes radians. The universal
  // time comes from site 1 only, because both rows of a pair belong to one instant.
  input.Site1Distance = site1.Distance;
  input.Site1Lat = geometry::DegreesToRadians(site1.Latitude);
  input.Site1Lon = geometry::DegreesToRadians(site1.Longitude);
  input.Site2Distance = site2.Distance;
  input.Site2Lat = geometry::DegreesToRadians(site2.Latitude);
  input.Site2Lon = geometry::DegreesToRadians(site2.Longitude);
  input.UtAngle = geometry::HoursToRadians(site1.Hours);
  input.X1 = site1.X;
  input.Y1 = site1.Y;
  input.X2 = site2.X;
  input.Y2 = site2.Y;
}

}  // namespace

void StartInstant(PairReducer& reducer, const InstantSetup& setup) {
  reduction::ReductionInput& input = reducer.Input;
  input.SunRa = setup.SunRa;
  input.SunDec = setup.SunDec;
  input.SunRadius = setup.SunRadius;
  input.Sidereal0 = setup.Sidereal0;
  input.SunDistance = setup.SunDistance;
  input.PlanetDistance = setup.PlanetDistance;
  reduction::ComputeSunDirection(input, reducer.Vectors);
}

bool TakenToGeocentre(PairReducer& reducer, const Observation& site) {
  // Sets the row's time in the shared input before the input is handed to SiteTheta. The value
  // stays there until SetSites overwrites it.
  reducer.Input.UtAngle = geometry::HoursToRadians(site.Hours);
  const long double theta = reduction::SiteTheta(reducer.Input, site.Distance,
                                                 geometry::DegreesToRadians(site.Longitude));
  return reduction::Site2AtGeocentre(geometry::DegreesToRadians(site.Latitude), theta);
}

PairResult ReducePair(PairReducer& reducer, const ObservationTable& table, std::size_t first,
                      std::size_t second, bool firstToGeocentre, bool secondToGeocentre) {
  PairResult result{.Site1Row = first, .Site2Row = second};
  // Neither order keeps site 2 off the geocentre, so the pair is not reduced and Reduction keeps
  // its default values.
  if (secondToGeocentre && firstToGeocentre) {
    result.Status = PairStatus::GeocentreBothWays;
    return result;
  }
  // If the second row would go to the geocentre as site 2, the rows trade places and it becomes
  // site 1. When only the first would, the file order already keeps it as site 1.
  if (secondToGeocentre) std::swap(result.Site1Row, result.Site2Row);
  SetSites(reducer.Input, table.Rows[result.Site1Row], table.Rows[result.Site2Row]);
  result.Reduction = reduction::ReduceObservation(reducer.Input, reducer.Vectors);
  result.Status = result.Reduction.Status.Fault == reduction::ReductionFault::None
                      ? PairStatus::Used
                      : PairStatus::ReductionFault;
  return result;
}

std::string_view PairReason(const PairResult& result) {
  switch (result.Status) {
    case PairStatus::Used:
      break;
    case PairStatus::ReductionFault:
      return reduction::FaultText(result.Reduction.Status.Fault);
    case PairStatus::GeocentreBothWays:
      return GeocentreBothWaysText;
    case PairStatus::Outlier:
      return OutlierReason;
  }
  // A used pair gives an empty view.
  return {};
}

}  // namespace campaign
