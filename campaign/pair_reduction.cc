/*
 * Connects observation rows to the transit reduction through one PairReducer. StartInstant loads
 * an instant's sun setup into reducer.Data and computes the sun's direction into reducer.Vectors.
 * TakenToGeocentre tells whether a row, as site 2, would be placed at the geocentre. ReducePair
 * orders a pair from those answers, fills the sites and runs ReduceObservation. The latter two
 * work on the same reducer.Data that StartInstant fills.
 */
#include "campaign/pair_reduction.h"

#include "geometry/real_constants.h"

namespace {

constexpr std::string_view GeocentreBothWaysText =
    "Either site, as site 2, would be taken at the geocentre.";

// The observation of one pair, as transit's dialogue converts its answers.
void SetSites(TransitData& data, const Observation& site1, const Observation& site2) {
  // Angles go to radians, distances and disc positions stay as typed.
  data.Site1Distance = site1.Distance;
  data.Site1Lat = DegreesToRadians(site1.Latitude);
  data.Site1Lon = DegreesToRadians(site1.Longitude);
  data.Site2Distance = site2.Distance;
  data.Site2Lat = DegreesToRadians(site2.Latitude);
  data.Site2Lon = DegreesToRadians(site2.Longitude);
  // Only site 1's time is used: the two rows of a pair come from one time group.
  data.UtAngle = HoursToRadians(site1.Hours);
  data.X1 = site1.X;
  data.Y1 = site1.Y;
  data.X2 = site2.X;
  data.Y2 = site2.Y;
}

}  // namespace

void StartInstant(PairReducer& reducer, const SunSetup& setup) {
  TransitData& data = reducer.Data;
  data.SunRa = setup.SunRa;
  data.SunDec = setup.SunDec;
  data.SunRadius = setup.SunRadius;
  data.Sidereal0 = setup.Sidereal0;
  data.SunDistance = setup.SunDistance;
  data.Ratio = setup.Ratio;
  ComputeSunDirection(data, reducer.Vectors);
}

bool TakenToGeocentre(PairReducer& reducer, const Observation& site) {
  // Writes UtAngle into the shared data before SiteTheta reads it; SetSites later sets it again
  // for the pair.
  reducer.Data.UtAngle = HoursToRadians(site.Hours);
  const long double theta =
      SiteTheta(reducer.Data, site.Distance, DegreesToRadians(site.Longitude));
  return Site2AtGeocentre(DegreesToRadians(site.Latitude), theta);
}

PairResult ReducePair(PairReducer& reducer, const ObservationTable& table, std::size_t first,
                      std::size_t second, bool firstToGeocentre, bool secondToGeocentre) {
  PairResult result{.Site1Row = first, .Site2Row = second};
  // When each row would go to the geocentre as site 2, no order works, so every number is NaN and
  // nothing is reduced.
  if (secondToGeocentre && firstToGeocentre) {
    result.Status = PairStatus::GeocentreBothWays;
    result.Delta = result.Projected = result.W = result.Beta = result.SunParallax =
        result.AstronomicalUnit = NaN;
    return result;
  }
  // If the second row would go to the geocentre, the rows swap so that the first becomes site 2.
  if (secondToGeocentre) std::swap(result.Site1Row, result.Site2Row);
  TransitData& data = reducer.Data;
  SetSites(data, table.Rows[result.Site1Row], table.Rows[result.Site2Row]);
  const ReductionStatus status = ReduceObservation(data, reducer.Vectors);
  result.Fault = status.Fault;
  // A pair counts as used only when the reduction reports no fault.
  result.Status =
      status.Fault == ReductionFault::None ? PairStatus::Used : PairStatus::ReductionFault;
  result.Delta = data.Delta;
  result.Projected = data.Projected;
  result.W = data.W;
  result.Beta = data.Beta;
  result.SunParallax = data.SunParallax;
  result.AstronomicalUnit = data.AstronomicalUnit;
  return result;
}

std::string_view PairReason(const PairResult& result) {
  // A used pair returns an empty reason.
  switch (result.Status) {
    case PairStatus::Used:
      break;
    case PairStatus::ReductionFault:
      return FaultText(result.Fault);
    case PairStatus::GeocentreBothWays:
      return GeocentreBothWaysText;
  }
  return {};
}
