// The least-squares parallax of a campaign's contact timings: k and one
// offset per contact fitted to every timing the sites can see, the sites
// then moved to the fitted parallax and the fit repeated until k stays, and
// each timing rejected as a gross error told by what it most likely is.
#ifndef CAMPAIGN_TIMINGS_FIT_H_
#define CAMPAIGN_TIMINGS_FIT_H_

#include <cstddef>
#include <vector>

#include "almanac/calendar.h"
#include "almanac/transit_search.h"
#include "campaign/common/site_readings.h"
#include "campaign/common/slope_fit.h"
#include "campaign/tables/timing_table.h"
#include "campaign/timings/model.h"

namespace campaign {

// What became of a timing.
enum class TimingVerdict {
  Used,
  HoursOff,        // rejected: a whole number of hours off its prediction (a time zone)
  ContactSwapped,  // rejected: at another contact's predicted time (one typed for another)
  LongitudeSign,   // rejected: it fits with the site's longitude of the other sign
  LatitudeSign,    // rejected: it fits with the site's latitude of the other sign
  BeyondSigmas,    // rejected: a gross error of none of those kinds
  NotSeen,         // not fitted: the model's sight says why
  ZoneOff,         // rejected: a time zone of half or three quarter hours off (5.5 hours)
  MinutesOff,      // rejected: a whole number of minutes off, 1 to 59 (a digit typed wrong)
  SiteSwapped,     // rejected: it fits with the site's latitude and longitude swapped
  DegreesMinutes,  // rejected: it fits with the site's degrees and minutes read as such
  SiteMisread,     // left out with every timing of its site: the site read another way fits all
};

struct TimingOutcome {
  std::size_t Line = 0;  // the timing's own, its key in its file (Timing::Line)
  TimingVerdict Verdict = TimingVerdict::Used;
  long HoursOff = 0;          // for HoursOff: whole hours, of the residual's sign
  std::size_t TimeOf = 0;     // for ContactSwapped: the contact whose time it is, 0 to 3
  long MinutesOff = 0;        // for ZoneOff and MinutesOff: whole minutes, of the residual's sign
  bool AboutMinutes = false;  // for MinutesOff: the next whole minute fits as well (wide scatter)
  SiteReading Reading = SiteReading::AsGiven;  // for SiteMisread: the reading that fits
  double Residual = 0.0;   // s: the timing less its fitted prediction; NaN when there is none
  double FittedMjd = 0.0;  // the fitted prediction, UT; NaN when there is none
};

struct TimingFit {
  TimingModel Model;
  SlopeFit Fit;                     // groups: the contacts I to IV
  std::vector<double> Weights;      // per timing, 1 / s^2 as the fit took them (SlopeFit::Weights)
  std::vector<TimingOutcome> Rows;  // per timing
  std::vector<bool> LeftOut;        // per timing: kept out of the fit by its site's diagnosis
  int Evaluations = 0;              // of every site's contacts, the first at k = 1
};

// The most evaluations of the sites' contacts; k settles in two.
constexpr int MaxTimingEvaluations = 5;
// The sites are moved only to a fitted k in this range (the fast contacts'
// whole range of scales, LargestFastScale).
constexpr double LowestMovedK = 0.5;
constexpr double HighestMovedK = almanac::LargestFastScale;

// Where no uncertainty is given, the exterior contacts I and IV share one
// scatter and the interior II and III another: the planet's limb touching
// the Sun's is seen late at I and early at IV by tens of seconds (the first
// notch, the last one, show only once they are large), the interior
// contacts are timed to a few seconds at the black drop.  Pooled in pairs
// each estimate has twice one contact's rows, so that its own scatter (a
// tenth for a hundred rows) seldom turns a clean timing at 3.5 sigma into
// one beyond the rejection's 4.
constexpr std::size_t ScatterClasses = 2;
// ScatterClassOf: the class of scatter of a contact (0 to 3 for I to IV):
// 0 for I and IV, 1 for II and III.
constexpr std::size_t ScatterClassOf(std::size_t contact) {
  return contact == 0 || contact == 3 ? 0 : 1;
}

// FitTimings: the parallax of the timings.
// Given:    table; event, the transit; date, the UT date the campaign gave.
// Returned: the fit, its sensitivities those of the fitted k.
// Notes:    Weights are 1 / uncertainty^2; a timing without an uncertainty
//           takes the median of those given.  With none given, the fit
//           estimates one robust scatter for contacts I and IV and one for
//           II and III, and weighs by them.  Every observer's timings
//           together weigh at most the median observer's (FitOptions), and
//           the regions are RegionOf's cells.  The first fit takes the sensitivities at k = 1;
//           each next one those at the k before, until k moves by less than
//           a hundredth of its formal error (the line of the model is
//           then exact at the fitted k); a k outside LowestMovedK to
//           HighestMovedK is left as the first fit gives it.  A rejected timing is
//           told by DiagnoseTiming (diagnosis.h); a site whose timings fit
//           together read another way (DiagnoseSites) has every timing
//           SiteMisread and kept out of the fit (LeftOut), the fit done
//           again without those it had used, at the sensitivities it
//           stands at.
TimingFit FitTimings(const TimingTable& table, const almanac::TransitEvent& event,
                     const almanac::CivilDate& date);

// TimingWeights: the weight of each timing, as FitTimings takes them.
std::vector<double> TimingWeights(const TimingTable& table);

}  // namespace campaign

#endif  // CAMPAIGN_TIMINGS_FIT_H_
