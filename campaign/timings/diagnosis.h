// What a timing the fit rejects most likely is: a second hypothesis tested
// against the first (that its residual is noise), row by row and site by
// site.
//
// A timing typed with a time zone, a wrong minute or a wrong date is off by
// that much whatever the parallax; one of another contact lies at that
// contact's prediction; one from a site typed wrong (a sign, latitude and
// longitude swapped, degrees and minutes as decimals) lies at the
// prediction of the site read the right way, and so do all the other
// timings of that site.
#ifndef CAMPAIGN_TIMINGS_DIAGNOSIS_H_
#define CAMPAIGN_TIMINGS_DIAGNOSIS_H_

#include <array>
#include <cstddef>
#include <vector>

#include "campaign/tables/timing_table.h"
#include "campaign/timings/fit.h"

namespace campaign {

// DiagnosisSigmas and DiagnosisShare (site_readings.h) say when a mistake
// explains a residual.

// s, per contact: how far a site's contact may lie from the geocentric
// one, at the scale the sensitivities stand.
using ContactReach = std::array<double, ContactCount>;

// ReachOf: twice the farthest of the model's own sites, per contact;
// infinite for a contact no timing has.
ContactReach ReachOf(const TimingModel& model);

// The timings of each observer at each of its sites: those a mistake of
// the observer's typing of the site moves together.
struct SiteRows {
  std::vector<std::size_t> GroupOfRow;           // per timing, into Groups
  std::vector<std::vector<std::size_t>> Groups;  // the timings of one observer at one site
};

// RowsOfSites: the timings grouped by observer and site
// (TimingModel::SiteOfRow).
SiteRows RowsOfSites(const TimingModel& model, const TimingTable& table);

// DiagnoseTiming: what a rejected timing most likely is.
// Given:    fit, judged (Fit, Model, Weights); timing and its row; reach,
//           ReachOf the model; siteRows, RowsOfSites of it; outcome, its
//           Residual as given.
// Returned: outcome's Verdict (BeyondSigmas when nothing explains it),
//           with HoursOff, MinutesOff (and AboutMinutes) or TimeOf.
// Notes:    Every hypothesis is a residual under it, against the row's
//           standard deviation sigma = UnitSigma / sqrt(weight).  It
//           explains the timing when that residual is within
//           DiagnosisSigmas sigma AND at most DiagnosisShare of the residual
//           as given.  Tried in this order, the first that explains wins:
//           another contact's prediction at the site, the site seeing it
//           (ContactSwapped; preferred to an hour count, which I and III
//           swapped may also match), within the tolerance of that
//           contact's scatter where it is estimated, and never a contact
//           of which the fit used a timing of the same observer at the same
//           site; a shift of the
//           clock by whole hours (HoursOff, a day being 24 of them) or by a
//           zone of half or three quarter hours (2.5 to 13.5 and 5.75,
//           8.75, 12.75, ZoneOff), within RejectionSigmas sigma (the next is
//           half an hour away); the site read another way
//           (SiteReadings), the contact seen there, the nearest of the
//           readings with which every timing of the observer at the site
//           in the fit agrees within DiagnosisSigmas (LongitudeSign, LatitudeSign,
//           SiteSwapped, DegreesMinutes); 1 to 59 whole minutes
//           (MinutesOff), last because a residual lies within noise of
//           some whole minute by chance far more often than of a reading.
//           A shift is the nearest of them all, and none when a shift of
//           another kind also lies within DiagnosisSigmas sigma; where
//           only whole minutes do (a scatter wider than half a minute), the
//           nearest, AboutMinutes.  The
//           predictions are at the fitted k with the contact's offset.  A
//           timing a time zone explains is tried as another contact's only
//           when within reach of that contact: the contacts of its site are
//           then not evaluated, and a campaign of many time zones costs no
//           more than before.
void DiagnoseTiming(const TimingFit& fit, const Timing& timing, std::size_t row,
                    const ContactReach& reach, const SiteRows& siteRows, TimingOutcome& outcome);

// DiagnoseUnseen: a timing of a contact its site as given has not (the
// Sun down, no such contact, no transit there), which the observer
// nevertheless timed.
// Given:    as DiagnoseTiming; outcome NotSeen.
// Returned: outcome ContactSwapped when another contact seen at the site
//           explains it, else SiteMisread with the reading of the site
//           (SiteReadings) that sees the contact and explains it, else
//           left NotSeen.
// Notes:    Tried only when the residual as given is beyond
//           RejectionSigmas sigma, or there is none (no such contact there):
//           a timing that fits its site but for the Sun's altitude (at
//           sunrise, seen through refraction) names no mistake.  Then as
//           DiagnoseTiming's test, where no residual as given needs only
//           the first half.  No shift of the clock is tried: the contact as
//           given is unseen whatever the time typed.
void DiagnoseUnseen(const TimingFit& fit, const Timing& timing, std::size_t row,
                    const SiteRows& siteRows, TimingOutcome& outcome);

// DiagnoseSwappedPairs: the partners of contacts swapped.
// Given:    table; siteRows, RowsOfSites; fit, every row judged.
// Returned: fit's Rows: a timing rejected with no name, with a shift of
//           the clock or as a third contact's, whose observer has at the same site a timing named
//           as its contact typed as another (ContactSwapped), named in turn
//           as that other contact typed as its own, when it lies within
//           RejectionSigmas sigma of that contact's prediction (at its
//           scatter where the scatter is estimated): the two together are
//           one mistake, two contacts exchanged.
void DiagnoseSwappedPairs(const TimingTable& table, const SiteRows& siteRows, TimingFit& fit);

struct SiteDiagnosis {
  std::size_t Site = 0;  // into the model's Sites
  SiteReading Reading = SiteReading::AsGiven;
  std::vector<std::size_t> Rows;  // every timing of the site
};

// DiagnoseSites: the sites whose timings fit together when read another
// way.
// Given:    fit, every row judged; table.
// Returned: each site so diagnosed, with its reading and its rows.
// Notes:    Tried at a site of two or more timings rejected or not seen
//           (the Sun down, no contact or no transit there).  A reading is
//           accepted when every timing of the site then has its contact
//           with the Sun up and a residual within RejectionSigmas sigma (it
//           would be used so),
//           each rejected one seen as given at most DiagnosisShare of its
//           residual as given, and one at least a gross error as given
//           (beyond RejectionSigmas sigma, or of a contact the site as given
//           has not) so explained: the Sun's altitude alone names nothing.
//           A site whose gross errors are all told by a shift of the clock
//           by hours or a zone, or another contact, is not tried (a count
//           of minutes, which fits some residual of every site, does not
//           stop it); of several, the one of least sum of squared
//           standardized residuals.  One evaluation of the site's contacts per
//           reading.
std::vector<SiteDiagnosis> DiagnoseSites(const TimingFit& fit, const TimingTable& table);

// ApplySiteDiagnoses: every timing of a diagnosed site SiteMisread, with
// the reading.
void ApplySiteDiagnoses(const std::vector<SiteDiagnosis>& sites, TimingFit& fit);

}  // namespace campaign

#endif  // CAMPAIGN_TIMINGS_DIAGNOSIS_H_
