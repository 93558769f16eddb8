#include "campaign/timings/diagnosis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "almanac/ephemeris.h"
#include "almanac/site_contacts.h"

namespace campaign {

namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();
constexpr double SecondsPerMinute = 60.0;
constexpr double MinutesPerHour = 60.0;
constexpr double SecondsPerHour = 3600.0;
constexpr long LongestMinuteSlip = 59;
// Time zones of half hours (Newfoundland -3.5 and -2.5, Iran 3.5, India 5.5,
// Myanmar 6.5, central Australia 9.5, Marquesas -9.5, ...) and of three
// quarters (Nepal 5.75, Eucla 8.75, Chatham 12.75), hours, of either sign.
constexpr double FirstHalfHourZone = 2.5;
constexpr double LastHalfHourZone = 13.5;
constexpr std::array<double, 3> QuarterHourZones = {5.75, 8.75, 12.75};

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

// The clock's shift that explains the residual, alone of every shift
// within tolerance; false when none does.
bool ClockShift(double residual, double tolerance, Shift& found) {
  const Shift* best = nullptr;
  int within = 0;
  const std::vector<Shift> shifts = ShiftsNear(residual);
  for (const Shift& s : shifts) {
    const double misfit = std::fabs(residual - s.Seconds);
    if (misfit <= tolerance) ++within;
    if (best == nullptr || misfit < std::fabs(residual - best->Seconds)) best = &s;
  }
  if (best == nullptr || within != 1 || !Explains(residual, residual - best->Seconds, tolerance)) {
    return false;
  }
  found = *best;
  return true;
}

// The contact whose prediction at the site explains the timing; false
// when none does.
bool SwappedContact(const TimingFit& fit, const almanac::SiteContacts& contacts,
                    const TimingPrediction& p, double residual, double tolerance,
                    std::size_t& found) {
  double best = Infinite;
  for (std::size_t other = 0; other < ContactCount; ++other) {
    if (other == p.Contact) continue;
    const double misfit = MisfitAt(fit, contacts, other, p.ObservedMjd);
    if (std::fabs(misfit) < std::fabs(best)) {
      best = misfit;
      found = other;
    }
  }
  return Explains(residual, best, tolerance);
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

// The reading of the site whose contact lies nearest the timing, with the
// Sun up: AsGiven when none has the contact seen.
SiteReading NearestReading(const TimingFit& fit, const Timing& timing, const TimingPrediction& p,
                           double& misfit) {
  misfit = Infinite;
  SiteReading reading = SiteReading::AsGiven;
  for (const SiteReadingTrial& trial : ReadingsOf(timing)) {
    const almanac::SiteContacts there =
        almanac::FastSiteContacts(fit.Model.Geometry, trial.Site, PredictionScale(fit));
    const double m = MisfitAt(fit, there, p.Contact, p.ObservedMjd);
    if (std::fabs(m) < std::fabs(misfit)) {
      misfit = m;
      reading = trial.Reading;
    }
  }
  return reading;
}

}  // namespace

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
                    const ContactReach& reach, TimingOutcome& outcome) {
  const TimingPrediction& p = fit.Model.Rows[row];
  const double residual = outcome.Residual;
  const double tolerance = DiagnosisSigmas * RowSigma(fit, row);
  outcome.Verdict = TimingVerdict::BeyondSigmas;
  Shift shift;
  const bool shifted = std::isfinite(residual) && ClockShift(residual, tolerance, shift);
  const bool zone = shifted && shift.Verdict != TimingVerdict::MinutesOff;
  if (!zone || NearAnotherContact(fit, p, reach, tolerance)) {
    const almanac::SiteContacts here =
        almanac::FastSiteContacts(fit.Model.Geometry, TimingSite(timing), PredictionScale(fit));
    std::size_t other = 0;
    if (SwappedContact(fit, here, p, residual, tolerance, other)) {
      outcome.Verdict = TimingVerdict::ContactSwapped;
      outcome.TimeOf = other;
      return;
    }
  }
  // A residual falls within noise of some whole minute by chance far more
  // often than of one reading of its site: a minute is named last.
  if (!shifted || shift.Verdict == TimingVerdict::MinutesOff) {
    double misfit = Infinite;
    const SiteReading reading = NearestReading(fit, timing, p, misfit);
    if (reading != SiteReading::AsGiven && Explains(residual, misfit, tolerance)) {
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
  }
}

void DiagnoseUnseen(const TimingFit& fit, const Timing& timing, std::size_t row,
                    TimingOutcome& outcome) {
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
  if (SwappedContact(fit, here, p, residual, tolerance, other)) {
    outcome.Verdict = TimingVerdict::ContactSwapped;
    outcome.TimeOf = other;
    return;
  }
  double misfit = Infinite;
  const SiteReading reading = NearestReading(fit, timing, p, misfit);
  if (reading != SiteReading::AsGiven && Explains(residual, misfit, tolerance)) {
    outcome.Verdict = TimingVerdict::SiteMisread;
    outcome.Reading = reading;
  }
}

namespace {

// Whether a row counts against its site as given.
bool Fails(const TimingOutcome& outcome, const TimingPrediction& p) {
  if (outcome.Verdict == TimingVerdict::Used) return false;
  return outcome.Verdict != TimingVerdict::NotSeen || p.Sight != TimingSight::NoGeocentric;
}

// Whether a verdict puts the timing's fault in its clock or its contact,
// not its site: such a timing is no evidence against the site.
bool OnTheClock(TimingVerdict verdict) {
  return verdict == TimingVerdict::HoursOff || verdict == TimingVerdict::ZoneOff ||
         verdict == TimingVerdict::MinutesOff || verdict == TimingVerdict::ContactSwapped;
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
    if (std::fabs(misfit) > DiagnosisSigmas * sigma) return Infinite;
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
