// The whole result of a campaign's reduction as one record, for a script,
// a notebook (its JSON, result_json.h) or the server, which reads it in
// memory instead of the report's text.  Filled by one function from each
// reduction (positions/position_result.h, timings/timing_result.h); a
// quantity that is undefined is NaN.
#ifndef CAMPAIGN_COMMON_CAMPAIGN_RESULT_H_
#define CAMPAIGN_COMMON_CAMPAIGN_RESULT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace campaign {

// A parallax and the astronomical unit that follows, with their errors.
struct ParallaxResult {
  bool Defined = false;
  long double Parallax = 0.0L;  // arcseconds
  long double ParallaxError = 0.0L;
  long double AstronomicalUnitRe = 0.0L;  // Earth radii
  long double AstronomicalUnitReError = 0.0L;
  long double AstronomicalUnitKm = 0.0L;
  long double AstronomicalUnitKmError = 0.0L;
  long double IauDeviation = 0.0L;  // (parallax - IAU value) / its error
};

// One offset of the fit: positions', the x or the y of a window (solar
// radii); timings', a contact's (seconds).
struct OffsetResult {
  std::string Window;        // "01:00 to 01:59 UT", a time, or a contact "I" to "IV"
  std::string Coordinate;    // "x", "y", or "time"
  long double Value = 0.0L;  // NaN for a window with nothing fitted
  std::string Unit;          // "solar radii" or "s"
};

// How many of the observations of a kind (a coordinate "x" or "y"; a
// contact "I" to "IV") came to one status.
struct StatusCount {
  std::string Kind;
  std::string Status;  // "used", "rejected", "left out", "not seen"
  std::size_t Count = 0;
};

// A row the fit did not use, with why.
struct RowNotUsed {
  std::size_t Line = 0;  // in its file
  std::string Observer;
  std::string Date;  // UT, YYYY-MM-DD; empty when the row has none
  std::string Time;
  std::string Kind;    // "x", "y", "x and y", or a contact
  std::string Status;  // "rejected", "left out", "not seen"
  std::string Reason;  // as the warning on standard error says it
};

// A region whose mean residual stands out (FindingLines), and the result
// without it.
struct RegionResult {
  std::string Name;                 // "40N to 50N, 0E to 15E"
  std::size_t Observers = 0;        // with a row used in it
  long double MeanResidual = 0.0L;  // of the axis where it stands out most (solar radii or s)
  long double Sigmas = 0.0L;        // the mean over its error, signed
  long double AstronomicalUnitWithoutRe = 0.0L;  // NaN when the rest fixes none
  long double AstronomicalUnitWithoutReError = 0.0L;
};

// The least-squares fit.
struct FitResult {
  ParallaxResult Result;  // its errors the largest of those below, the one stated first
  // Which error Result carries: "formal error", "jackknife over observers",
  // "jackknife over regions" or "jackknife over wide regions".
  std::string ErrorKind;
  long double FormalError = 0.0L;  // arcseconds, times BirgeFactor
  long double BirgeFactor = 1.0L;  // sqrt(chi^2 / nu) when above 1, else 1
  // The jackknifes' errors of the parallax, arcseconds; NaN where fewer
  // than two observers (regions) are used.
  long double ObserverJackknifeError = 0.0L;
  long double RegionJackknifeError = 0.0L;
  long double WideRegionJackknifeError = 0.0L;
  std::size_t Regions = 0, WideRegions = 0;  // used
  std::size_t CappedObservers = 0;           // whose weights were capped at the median's
  std::vector<RegionResult> StandingOut;     // the regions whose mean residual stands out
  long double UnitScatter = 0.0L;            // of one observation of unit weight (solar radii or s)
  std::optional<long double> ChiSquaredPerDegree;   // when the fit gives it
  std::size_t Used = 0, Rejected = 0, LeftOut = 0;  // observations (coordinates or timings)
  std::size_t ObserversUsed = 0;
  std::vector<OffsetResult> Offsets;
  std::vector<StatusCount> Counts;
};

// The classical pairs of a positions campaign.
struct PairsResult {
  std::string Shown;      // "all", "summary" (in the report; every pair reduced)
  std::size_t Pairs = 0;  // of the rows the fit used
  std::size_t Used = 0;
  std::size_t Outliers = 0;
  std::size_t Observers = 0;    // in the pairs used
  ParallaxResult WeightedMean;  // its error the jackknife over observers'
  long double PlainMean = 0.0L;
  long double Median = 0.0L;
  long double StandardDeviation = 0.0L;
};

// One classical result of a timings campaign: Halley's or Delisle's.
struct ClassicalResult {
  std::string Method;         // "Halley", "Delisle"
  std::string Contact;        // Delisle's contact "I" to "IV"; empty for Halley
  std::size_t Observers = 0;  // Halley: who timed II and III; Delisle: 2
  ParallaxResult Result;
};

struct CampaignResult {
  std::string Kind;          // "positions" or "timings"
  std::string Observations;  // the table's name as messages give it
  std::string Planet;        // "Mercury" or "Venus"; empty with --setup
  std::string Date;          // YYYY-MM-DD; empty with --setup
  std::size_t Rows = 0;
  std::size_t Observers = 0;
  FitResult Fit;
  std::vector<RowNotUsed> NotUsed;
  std::optional<PairsResult> Pairs;        // positions, unless no pair was reduced
  std::vector<ClassicalResult> Classical;  // timings
};

}  // namespace campaign

#endif  // CAMPAIGN_COMMON_CAMPAIGN_RESULT_H_
