#include "campaign/timings/diagnosis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "almanac/ephemeris.h"
#include "almanac/site_contacts.h"

namespace campaign {

namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();
constexpr double SecondsPerMinute = 60.0;
constexpr double MinutesPerHour = 60.0;
constexpr double SecondsPerHour = 3600.0;
constexpr long LongestMinuteSlip = 59;
// A slip of whole minutes is named only for a residual beyond this many
// times the tolerance of noise.
constexpr double MinuteReach = 1.5;
// What a count of minutes, chosen to fit the row, adds to its sum of
// squared standardized misfits against a reading of the site, which has
// nothing to choose (Akaike's 2 per parameter).
constexpr double MinuteCountCost = 2.0;
// Time zones of half hours (Newfoundland -3.5 and -2.5, Iran 3.5, India 5.5,
// Myanmar 6.5, central Australia 9.5, Marquesas -9.5, ...) and of three
// quarters (Nepal 5.75, Eucla 8.75, Chatham 12.75), hours, of either sign.
constexpr double FirstHalfHourZone = 2.5;
constexpr double LastHalfHourZone = 13.5;
constexpr std::array<double, 3> QuarterHourZones = {5.75, 8.75, 12.75};

double Square(double x) { return x * x; }

double Offset(const SlopeFit& fit, std::size_t contact) {
  const double offset = fit.Offsets[contact];
  return std::isfinite(offset) ? offset : 0.0;
}

// The row's standard deviation, seconds.
double RowSigma(const TimingFit& fit, std::size_t row) {
  return fit.Fit.UnitSigma / std::sqrt(fit.Weights[row]);
}

// The k the sites are moved to for a prediction: the fitted one where the
// sites may be moved there, else the scale the sensitivities stand at.
double PredictionScale(const TimingFit& fit) {
  const double k = fit.Fit.Slope;
  return fit.Fit.Defined && k >= LowestMovedK && k <= HighestMovedK ? k : fit.Model.Scale;
}

// Whether a misfit under a hypothesis explains a residual; a timing with
// no residual as given (no such contact there) needs only the first test.
bool Explains(double residual, double misfit, double tolerance) {
  return std::fabs(misfit) <= tolerance &&
         (std::isnan(residual) || std::fabs(misfit) <= DiagnosisShare * std::fabs(residual));
}

const almanac::SiteEvent& EventOf(const almanac::SiteContacts& contacts, std::size_t contact) {
  return contacts.Events[static_cast<std::size_t>(ContactEvents[contact])];
}

// The timing less a contact of the site's contacts with that contact's
// offset, seconds; infinite when the site has no such contact with the Sun
// up.
double MisfitAt(const TimingFit& fit, const almanac::SiteContacts& contacts, std::size_t contact,
                double observedMjd) {
  const almanac::SiteEvent& event = EventOf(contacts, contact);
  if (!contacts.Crosses || !event.Exists || !event.Visible) return Infinite;
  return (observedMjd - event.UtMjd) * almanac::SecondsPerDay - Offset(fit.Fit, contact);
}

// Whether a residual as given is a gross error: beyond RejectionSigmas of
// the row's sigma, or none (the site as given has no such contact).
bool Gross(const TimingFit& fit, std::size_t row, double residual) {
  return std::isnan(residual) || std::fabs(residual) > RejectionSigmas * RowSigma(fit, row);
}

std::vector<SiteReadingTrial> ReadingsOf(const Timing& timing) {
  return SiteReadings(timing.LatitudeDeg, timing.LongitudeDeg,
                      static_cast<double>(timing.HeightMetres));
}

// A shift of the clock and the verdict it stands for.
struct Shift {
  TimingVerdict Verdict = TimingVerdict::BeyondSigmas;
  double Seconds = 0.0;
  long Count = 0;  // hours for HoursOff, minutes for the others
};

// The shifts of the clock nearest a residual: two whole hours, two whole
// minutes, every zone of half and three quarter hours.
std::vector<Shift> ShiftsNear(double residual) {
  std::vector<Shift> shifts;
  const double hour = std::floor(residual / SecondsPerHour);
  for (double h : {hour, hour + 1.0}) {
    if (h != 0.0) shifts.push_back({TimingVerdict::HoursOff, h * SecondsPerHour, std::lround(h)});
  }
  const double minute = std::floor(residual / SecondsPerMinute);
  for (double m : {minute, minute + 1.0}) {
    const long whole = std::lround(m);
    if (whole != 0 && std::labs(whole) <= LongestMinuteSlip) {
      shifts.push_back({TimingVerdict::MinutesOff, m * SecondsPerMinute, whole});
    }
  }
  std::vector<double> zones(QuarterHourZones.begin(), QuarterHourZones.end());
  for (double z = FirstHalfHourZone; z <= LastHalfHourZone; z += 1.0) zones.push_back(z);
  for (double zone : zones) {
    for (double sign : {1.0, -1.0}) {
      const long minutes = std::lround(sign * zone * MinutesPerHour);
      shifts.push_back(
          {TimingVerdict::ZoneOff, static_cast<double>(minutes) * SecondsPerMinute, minutes});
    }
  }
  return shifts;
}

// The tolerance of a shift of the clock: a shift of hours or of a zone,
// half an hour from the next, explains a residual that it leaves within
// the rejection's own limit (the timing would be used so); a count of
// minutes, within DiagnosisSigmas.
double ShiftTolerance(const Shift& shift, double tolerance) {
  return shift.Verdict == TimingVerdict::MinutesOff ? tolerance
                                                    : RejectionSigmas / DiagnosisSigmas * tolerance;
}

// The clock's shift that explains the residual, alone of every shift
// within its tolerance (ShiftTolerance), or the nearest of whole minutes
// that are all within it (about: a scatter wider than half a minute
// cannot tell one minute from the next, but the slip is a whole number of
// minutes all the same); false when none does, or shifts of two kinds do.
bool ClockShift(double residual, double tolerance, Shift& found, bool& about) {
  const Shift* best = nullptr;
  int within = 0, minutesWithin = 0;
  const std::vector<Shift> shifts = ShiftsNear(residual);
  for (const Shift& s : shifts) {
    const double misfit = std::fabs(residual - s.Seconds);
    if (misfit <= ShiftTolerance(s, tolerance)) {
      ++within;
      minutesWithin += s.Verdict == TimingVerdict::MinutesOff;
    }
    if (best == nullptr || misfit < std::fabs(residual - best->Seconds)) best = &s;
  }
  about = within > 1 && minutesWithin == within;
  if (best == nullptr || (within != 1 && !about) ||
      !Explains(residual, residual - best->Seconds, ShiftTolerance(*best, tolerance))) {
    return false;
  }
  // Nearer the noise's reach than that, a residual the next minute down
  // would leave within noise is told no better by minutes than by noise.
  if (best->Verdict == TimingVerdict::MinutesOff && std::fabs(residual) < MinuteReach * tolerance) {
    return false;
  }
  found = *best;
  return true;
}

// The tolerance of a timing taken as one of another contact: where the
// scatter is estimated per class of contact, that contact's class.  A
// stated uncertainty is the observer's for the contact truly timed.
double ToleranceAs(const TimingFit& fit, std::size_t row, std::size_t contact) {
  const double tolerance = DiagnosisSigmas * RowSigma(fit, row);
  const std::vector<double>& scatters = fit.Fit.Scatters;
  const std::size_t from = ScatterClassOf(fit.Model.Rows[row].Contact);
  const std::size_t as = ScatterClassOf(contact);
  if (scatters.size() != ScatterClasses || !(scatters[from] > 0.0) || !(scatters[as] > 0.0)) {
    return tolerance;
  }
  return tolerance * scatters[as] / scatters[from];
}

// Whether the fit used a timing of the contact at the site besides the
// row: then the row is not that contact typed as another.
bool UsedAtSite(const TimingFit& fit, const SiteRows& siteRows, std::size_t row,
                std::size_t contact) {
  for (std::size_t r : siteRows.Groups[siteRows.GroupOfRow[row]]) {
    if (r != row && fit.Model.Rows[r].Contact == contact &&
        fit.Fit.Verdicts[r] == FitVerdict::Used) {
      return true;
    }
  }
  return false;
}

// The contact whose prediction at the site explains the timing; false
// when none does.  A contact the site has a timing of in the fit is not
// tried.
bool SwappedContact(const TimingFit& fit, const almanac::SiteContacts& contacts,
                    const SiteRows& siteRows, std::size_t row, double residual,
                    std::size_t& found) {
  const TimingPrediction& p = fit.Model.Rows[row];
  double best = Infinite, tolerance = 0.0;
  for (std::size_t other = 0; other < ContactCount; ++other) {
    if (other == p.Contact || UsedAtSite(fit, siteRows, row, other)) continue;
    const double misfit = MisfitAt(fit, contacts, other, p.ObservedMjd);
    if (std::fabs(misfit) < std::fabs(best)) {
      best = misfit;
      found = other;
      tolerance = ToleranceAs(fit, row, other);
    }
  }
  return std::isfinite(best) && Explains(residual, best, tolerance);
}

TimingVerdict RowVerdictOf(SiteReading reading) {
  switch (reading) {
    case SiteReading::LongitudeSign:
      return TimingVerdict::LongitudeSign;
    case SiteReading::LatitudeSign:
      return TimingVerdict::LatitudeSign;
    case SiteReading::Swapped:
      return TimingVerdict::SiteSwapped;
    case SiteReading::DegreesMinutes:
      return TimingVerdict::DegreesMinutes;
    case SiteReading::AsGiven:
      break;
  }
  return TimingVerdict::BeyondSigmas;
}

}  // namespace

namespace {

// The sum of squared standardized misfits of the other timings of the
// row's site that the fit used, at the site read so: infinite when one of
// them lies beyond DiagnosisSigmas there.  A site typed wrong moves all of
// its timings, so that one which fits as given and not read so speaks
// against the reading.
double SiteChiSquare(const TimingFit& fit, const SiteRows& siteRows, std::size_t row,
                     const almanac::SiteContacts& there) {
  double sum = 0.0;
  for (std::size_t r : siteRows.Groups[siteRows.GroupOfRow[row]]) {
    if (r == row || fit.Fit.Verdicts[r] != FitVerdict::Used) continue;
    const TimingPrediction& q = fit.Model.Rows[r];
    const double z = MisfitAt(fit, there, q.Contact, q.ObservedMjd) / RowSigma(fit, r);
    if (!(std::fabs(z) <= DiagnosisSigmas)) return Infinite;
    sum += z * z;
  }
  return sum;
}

// The same of the site as given, from the fit's residuals; used, how many
// timings it sums.
double GivenChiSquare(const TimingFit& fit, const SiteRows& siteRows, std::size_t row,
                      std::size_t& used) {
  double sum = 0.0;
  used = 0;
  for (std::size_t r : siteRows.Groups[siteRows.GroupOfRow[row]]) {
    if (r == row || fit.Fit.Verdicts[r] != FitVerdict::Used) continue;
    ++used;
    sum += Square(fit.Fit.Residuals[r] / RowSigma(fit, r));
  }
  return sum;
}

// The reading of the site whose contact lies nearest the timing, with the
// Sun up and the site's timings in the fit agreeing (others, their
// SiteChiSquare): AsGiven when none has the contact seen.
SiteReading NearestReading(const TimingFit& fit, const Timing& timing, const SiteRows& siteRows,
                           std::size_t row, double& misfit, double& others) {
  const TimingPrediction& p = fit.Model.Rows[row];
  misfit = others = Infinite;
  SiteReading reading = SiteReading::AsGiven;
  for (const SiteReadingTrial& trial : ReadingsOf(timing)) {
    const almanac::SiteContacts there =
        almanac::FastSiteContacts(fit.Model.Geometry, trial.Site, PredictionScale(fit));
    const double m = MisfitAt(fit, there, p.Contact, p.ObservedMjd);
    if (!(std::fabs(m) < std::fabs(misfit))) continue;
    const double chi = SiteChiSquare(fit, siteRows, row, there);
    if (std::isinf(chi)) continue;
    misfit = m;
    others = chi;
    reading = trial.Reading;
  }
  return reading;
}

}  // namespace

SiteRows RowsOfSites(const TimingModel& model, const TimingTable& table) {
  SiteRows rows;
  std::map<std::pair<std::size_t, std::size_t>, std::size_t> groupOf;
  rows.GroupOfRow.reserve(model.SiteOfRow.size());
  for (std::size_t i = 0; i < model.SiteOfRow.size(); ++i) {
    const auto [at, added] =
        groupOf.try_emplace({model.SiteOfRow[i], table.Rows[i].Observer}, rows.Groups.size());
    if (added) rows.Groups.emplace_back();
    rows.Groups[at->second].push_back(i);
    rows.GroupOfRow.push_back(at->second);
  }
  return rows;
}

ContactReach ReachOf(const TimingModel& model) {
  constexpr double Margin = 2.0;
  ContactReach reach{};
  for (const TimingPrediction& p : model.Rows) {
    if (std::isfinite(p.Sensitivity)) {
      reach[p.Contact] =
          std::max(reach[p.Contact], Margin * std::fabs(p.Sensitivity) * model.Scale);
    }
  }
  for (std::size_t c = 0; c < ContactCount; ++c) {
    if (reach[c] == 0.0) reach[c] = Infinite;
  }
  return reach;
}

namespace {

// Whether another contact's prediction at some site may lie within
// tolerance of the timing.
bool NearAnotherContact(const TimingFit& fit, const TimingPrediction& p, const ContactReach& reach,
                        double tolerance) {
  for (std::size_t other = 0; other < ContactCount; ++other) {
    if (other == p.Contact) continue;
    const double fromGeocentre =
        (p.ObservedMjd - fit.Model.GeocentricMjd[other]) * almanac::SecondsPerDay -
        Offset(fit.Fit, other);
    if (!(std::fabs(fromGeocentre) > reach[other] + tolerance)) return true;
  }
  return false;
}

}  // namespace

void DiagnoseTiming(const TimingFit& fit, const Timing& timing, std::size_t row,
                    const ContactReach& reach, const SiteRows& siteRows, TimingOutcome& outcome) {
  const TimingPrediction& p = fit.Model.Rows[row];
  const double residual = outcome.Residual;
  const double tolerance = DiagnosisSigmas * RowSigma(fit, row);
  outcome.Verdict = TimingVerdict::BeyondSigmas;
  Shift shift;
  bool about = false;
  const bool shifted = std::isfinite(residual) && ClockShift(residual, tolerance, shift, about);
  const bool zone = shifted && shift.Verdict != TimingVerdict::MinutesOff;
  if (!zone || NearAnotherContact(fit, p, reach, tolerance)) {
    const almanac::SiteContacts here =
        almanac::FastSiteContacts(fit.Model.Geometry, TimingSite(timing), PredictionScale(fit));
    std::size_t other = 0;
    if (SwappedContact(fit, here, siteRows, row, residual, other)) {
      outcome.Verdict = TimingVerdict::ContactSwapped;
      outcome.TimeOf = other;
      return;
    }
  }
  // A residual falls within noise of some whole minute by chance far more
  // often than of one reading of its site: a minute is named last, unless
  // the observer has other timings at the site in the fit and the row with
  // them fits a minute, the site as given, better than the reading, by
  // the sum of squared standardized misfits, the minute's count paying for
  // being fitted to the row.
  if (!shifted || shift.Verdict == TimingVerdict::MinutesOff) {
    double misfit = Infinite, others = Infinite;
    const SiteReading reading = NearestReading(fit, timing, siteRows, row, misfit, others);
    const double sigma = RowSigma(fit, row);
    std::size_t used = 0;
    const double given = GivenChiSquare(fit, siteRows, row, used);
    const bool beaten = shifted && used > 0 &&
                        Square((residual - shift.Seconds) / sigma) + given + MinuteCountCost <
                            Square(misfit / sigma) + others;
    if (reading != SiteReading::AsGiven && Explains(residual, misfit, tolerance) && !beaten) {
      outcome.Verdict = RowVerdictOf(reading);
      return;
    }
  }
  if (!shifted) return;
  outcome.Verdict = shift.Verdict;
  if (shift.Verdict == TimingVerdict::HoursOff) {
    outcome.HoursOff = shift.Count;
  } else {
    outcome.MinutesOff = shift.Count;
    outcome.AboutMinutes = about;
  }
}

void DiagnoseUnseen(const TimingFit& fit, const Timing& timing, std::size_t row,
                    const SiteRows& siteRows, TimingOutcome& outcome) {
  const TimingPrediction& p = fit.Model.Rows[row];
  if (p.Sight == TimingSight::Seen || p.Sight == TimingSight::NoGeocentric) return;
  // A timing that fits its site as given but for the Sun's altitude (a
  // contact at sunrise, seen through refraction) names no mistake.
  const double residual = outcome.Residual;
  if (!Gross(fit, row, residual)) return;
  const double tolerance = DiagnosisSigmas * RowSigma(fit, row);
  const almanac::SiteContacts here =
      almanac::FastSiteContacts(fit.Model.Geometry, TimingSite(timing), PredictionScale(fit));
  std::size_t other = 0;
  if (SwappedContact(fit, here, siteRows, row, residual, other)) {
    outcome.Verdict = TimingVerdict::ContactSwapped;
    outcome.TimeOf = other;
    return;
  }
  double misfit = Infinite, others = Infinite;
  const SiteReading reading = NearestReading(fit, timing, siteRows, row, misfit, others);
  if (reading != SiteReading::AsGiven && Explains(residual, misfit, tolerance)) {
    outcome.Verdict = TimingVerdict::SiteMisread;
    outcome.Reading = reading;
  }
}

namespace {

// Whether an outcome may yield to the contact swap with labelled that its
// partner supports: a shift of the clock, none, or a swap with a third
// contact (one exchange explains both timings, where two mistakes would).
bool YieldsToPartner(const TimingOutcome& outcome, std::size_t labelled) {
  const TimingVerdict verdict = outcome.Verdict;
  return verdict == TimingVerdict::BeyondSigmas || verdict == TimingVerdict::HoursOff ||
         verdict == TimingVerdict::ZoneOff || verdict == TimingVerdict::MinutesOff ||
         (verdict == TimingVerdict::ContactSwapped && outcome.TimeOf != labelled);
}

}  // namespace

void DiagnoseSwappedPairs(const TimingTable& table, const SiteRows& siteRows, TimingFit& fit) {
  for (const std::vector<std::size_t>& group : siteRows.Groups) {
    for (std::size_t r : group) {
      const TimingOutcome& swapped = fit.Rows[r];
      if (swapped.Verdict != TimingVerdict::ContactSwapped) continue;
      const std::size_t labelled = fit.Model.Rows[r].Contact;
      for (std::size_t q : group) {
        TimingOutcome& partner = fit.Rows[q];
        const TimingPrediction& p = fit.Model.Rows[q];
        if (q == r || p.Contact != swapped.TimeOf || !YieldsToPartner(partner, labelled)) continue;
        const almanac::SiteContacts here = almanac::FastSiteContacts(
            fit.Model.Geometry, TimingSite(table.Rows[q]), PredictionScale(fit));
        const double misfit = MisfitAt(fit, here, labelled, p.ObservedMjd);
        const double tolerance = RejectionSigmas / DiagnosisSigmas * ToleranceAs(fit, q, labelled);
        if (std::fabs(misfit) <= tolerance) {
          partner.Verdict = TimingVerdict::ContactSwapped;
          partner.TimeOf = labelled;
        }
      }
    }
  }
}

namespace {

// Whether a row counts against its site as given.
bool Fails(const TimingOutcome& outcome, const TimingPrediction& p) {
  if (outcome.Verdict == TimingVerdict::Used) return false;
  return outcome.Verdict != TimingVerdict::NotSeen || p.Sight != TimingSight::NoGeocentric;
}

// Whether a verdict puts the timing's fault in its clock or its contact,
// not its site: such a timing is no evidence against the site.  A count of
// minutes is not: it fits some residual of every site, and one reading
// that explains several timings of a site says more than a count for each.
bool OnTheClock(TimingVerdict verdict) {
  return verdict == TimingVerdict::HoursOff || verdict == TimingVerdict::ZoneOff ||
         verdict == TimingVerdict::ContactSwapped;
}

bool Rejected(TimingVerdict verdict) {
  return verdict != TimingVerdict::Used && verdict != TimingVerdict::NotSeen;
}

// The sum of squared standardized residuals of the site's rows read so;
// infinite when a row does not fit.
double SiteMisfit(const TimingFit& fit, const almanac::Site& site,
                  const std::vector<std::size_t>& rows) {
  const almanac::SiteContacts contacts =
      almanac::FastSiteContacts(fit.Model.Geometry, site, PredictionScale(fit));
  double sum = 0.0;
  bool gross = false;
  for (std::size_t row : rows) {
    const TimingPrediction& p = fit.Model.Rows[row];
    const double sigma = RowSigma(fit, row);
    const double misfit = MisfitAt(fit, contacts, p.Contact, p.ObservedMjd);
    if (std::fabs(misfit) > RejectionSigmas * sigma) return Infinite;
    const TimingOutcome& outcome = fit.Rows[row];
    const bool explains = Explains(outcome.Residual, misfit, DiagnosisSigmas * sigma);
    if (Rejected(outcome.Verdict) && p.Sight == TimingSight::Seen && !explains) return Infinite;
    gross = gross || (Gross(fit, row, outcome.Residual) && explains);
    sum += (misfit / sigma) * (misfit / sigma);
  }
  return gross ? sum : Infinite;
}

}  // namespace

std::vector<SiteDiagnosis> DiagnoseSites(const TimingFit& fit, const TimingTable& table) {
  constexpr std::size_t LeastFailing = 2;
  const TimingModel& model = fit.Model;
  std::vector<std::size_t> failing(model.Sites.size(), 0);
  // A reading must explain a gross error that nothing on the clock
  // explains: a site without one costs nothing.
  std::vector<bool> gross(model.Sites.size(), false);
  for (std::size_t i = 0; i < fit.Rows.size(); ++i) {
    if (!Fails(fit.Rows[i], model.Rows[i])) continue;
    ++failing[model.SiteOfRow[i]];
    if (Gross(fit, i, fit.Rows[i].Residual) && !OnTheClock(fit.Rows[i].Verdict)) {
      gross[model.SiteOfRow[i]] = true;
    }
  }
  std::vector<std::vector<std::size_t>> rowsOf(model.Sites.size());
  for (std::size_t i = 0; i < fit.Rows.size(); ++i) {
    const std::size_t site = model.SiteOfRow[i];
    if (failing[site] >= LeastFailing && gross[site]) rowsOf[site].push_back(i);
  }
  std::vector<SiteDiagnosis> found;
  for (std::size_t s = 0; s < model.Sites.size(); ++s) {
    if (rowsOf[s].empty()) continue;
    double best = Infinite;
    SiteReading reading = SiteReading::AsGiven;
    for (const SiteReadingTrial& trial : ReadingsOf(table.Rows[rowsOf[s].front()])) {
      const double misfit = SiteMisfit(fit, trial.Site, rowsOf[s]);
      if (misfit < best) {
        best = misfit;
        reading = trial.Reading;
      }
    }
    if (reading != SiteReading::AsGiven) found.push_back({s, reading, rowsOf[s]});
  }
  return found;
}

void ApplySiteDiagnoses(const std::vector<SiteDiagnosis>& sites, TimingFit& fit) {
  for (const SiteDiagnosis& site : sites) {
    for (std::size_t row : site.Rows) {
      fit.Rows[row].Verdict = TimingVerdict::SiteMisread;
      fit.Rows[row].Reading = site.Reading;
    }
  }
}

}  // namespace campaign
