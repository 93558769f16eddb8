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

// The least-squares fit.
struct FitResult {
  ParallaxResult Result;
  std::string ErrorKind;           // "jackknife over observers" or "formal"
  long double FormalError = 0.0L;  // arcseconds
  long double UnitScatter = 0.0L;  // of one observation of unit weight (solar radii or s)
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
