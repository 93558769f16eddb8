#include "server/entry_forecast.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "almanac/ephemeris.h"
#include "almanac/site_contacts_report.h"
#include "campaign/common/site_readings.h"
#include "campaign/tables/timing_table.h"
#include "campaign/timings/diagnosis.h"
#include "campaign/timings/fit.h"
#include "campaign/timings/model.h"
#include "campaign/timings/words.h"
#include "reduction/fixed_format.h"
#include "server/campaign_export.h"

namespace server {

namespace {

constexpr double SecondsPerMinute = 60.0;
constexpr double SecondsPerHour = 3600.0;
constexpr long HoursPerDay = 24;
constexpr long MinutesPerHour = 60;
constexpr std::size_t ZoneDecimals = 2;  // 5.75 hours
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

std::string Contact(std::size_t contact) { return std::string(campaign::ContactNames[contact]); }

// An instant as the site's page writes its contacts: hh:mm:ss.s, with the
// date before it when another day than day.
std::string Clock(double mjd, const almanac::CivilDate& day) {
  bool finite = true;
  const std::string text = almanac::ContactClockText(mjd, day, finite);
  return finite ? text : "";
}

// "later" or "earlier" than the prediction, by the offset's sign.
std::string Side(double offset) { return offset > 0.0 ? " later" : " earlier"; }

// An offset in words: "45 s", "3 min 12 s", "2 h 5 min".
std::string Amount(double offset) {
  const long seconds = std::lround(std::fabs(offset));
  const long minutes = seconds / MinutesPerHour;
  if (minutes == 0) return std::to_string(seconds) + " s";
  if (minutes < MinutesPerHour) {
    return std::to_string(minutes) + " min " + std::to_string(seconds % MinutesPerHour) + " s";
  }
  return std::to_string(minutes / MinutesPerHour) + " h " +
         std::to_string(minutes % MinutesPerHour) + " min";
}

std::string Count(long n, const std::string& one, const std::string& many) {
  return std::labs(n) == 1 ? one : std::to_string(std::labs(n)) + " " + many;
}

// "5.5 hours", "5.75 hours": a zone's hours, its zeros cut.
std::string ZoneHours(long minutes) {
  std::string hours = reduction::FormatFixed(
      static_cast<double>(std::labs(minutes)) / MinutesPerHour, 0, ZoneDecimals);
  while (hours.back() == '0') hours.pop_back();
  if (hours.back() == '.') hours.pop_back();
  return hours + " hours";
}

// The reading of the site a rejected timing's verdict names, AsGiven for
// none.
campaign::SiteReading ReadingOf(const campaign::TimingOutcome& outcome) {
  switch (outcome.Verdict) {
    case campaign::TimingVerdict::LongitudeSign:
      return campaign::SiteReading::LongitudeSign;
    case campaign::TimingVerdict::LatitudeSign:
      return campaign::SiteReading::LatitudeSign;
    case campaign::TimingVerdict::SiteSwapped:
      return campaign::SiteReading::Swapped;
    case campaign::TimingVerdict::DegreesMinutes:
      return campaign::SiteReading::DegreesMinutes;
    case campaign::TimingVerdict::SiteMisread:
      return outcome.Reading;
    default:
      break;
  }
  return campaign::SiteReading::AsGiven;
}

// The warning of a timing the site sees, beyond EntryWarningSeconds of its
// prediction, by what the diagnosis found.
std::string SeenWarning(const campaign::TimingOutcome& outcome,
                        const campaign::TimingPrediction& p) {
  const double offset = outcome.Residual;
  const std::string predicted = " than predicted for your site";
  const std::string at = " (" + Clock(p.PredictedMjd, p.Day) + " UT)";
  const auto shifted = [&p](double seconds) {
    return Clock(p.ObservedMjd - seconds / almanac::SecondsPerDay, p.Day);
  };
  switch (outcome.Verdict) {
    case campaign::TimingVerdict::HoursOff: {
      const long hours = outcome.HoursOff;
      if (hours % HoursPerDay == 0) {
        return Count(hours / HoursPerDay, "a day", "days") + Side(offset) + predicted +
               ": the date wrong? The contact is predicted at " + Clock(p.PredictedMjd, p.Day) +
               " UT.";
      }
      return Count(hours, "an hour", "hours") + Side(offset) + predicted +
             ": local time? In UT that is " + shifted(static_cast<double>(hours) * SecondsPerHour) +
             ".";
    }
    case campaign::TimingVerdict::ZoneOff:
      return ZoneHours(outcome.MinutesOff) + Side(offset) + predicted +
             ": local time? In UT that is " +
             shifted(static_cast<double>(outcome.MinutesOff) * SecondsPerMinute) + ".";
    case campaign::TimingVerdict::MinutesOff:
      return Count(outcome.MinutesOff, "a minute", "minutes") + Side(offset) + predicted + at +
             ": a minute typed wrong? " +
             shifted(static_cast<double>(outcome.MinutesOff) * SecondsPerMinute) + " would fit.";
    case campaign::TimingVerdict::ContactSwapped:
      return "at the time predicted for contact " + Contact(outcome.TimeOf) +
             " at your site, not for " + Contact(p.Contact) + ": contact " +
             Contact(outcome.TimeOf) + " entered as " + Contact(p.Contact) + "?";
    default:
      break;
  }
  const campaign::SiteReading reading = ReadingOf(outcome);
  if (reading != campaign::SiteReading::AsGiven) {
    return Amount(offset) + Side(offset) + predicted + at + ": the site's coordinates wrong? " +
           campaign::SiteReadingFix(reading) + ".";
  }
  return Amount(offset) + Side(offset) + predicted + at +
         ": check the time, the date and the contact.";
}

// The warning of a timing of a contact the site as given does not see: why
// not, and what explains it, in the campaign's words.
std::string UnseenWarning(const campaign::TimingOutcome& outcome,
                          const campaign::TimingPrediction& p) {
  campaign::TimingOutcome unseen = outcome;
  unseen.Verdict = campaign::TimingVerdict::NotSeen;
  // A site misread says why it is not seen in its own reason.
  std::string why = campaign::VerdictReason(
      outcome.Verdict == campaign::TimingVerdict::SiteMisread ? outcome : unseen, p);
  if (outcome.Verdict == campaign::TimingVerdict::ContactSwapped) {
    why += ": " + campaign::VerdictReason(outcome, p);
  }
  return "contact " + Contact(p.Contact) + " is not seen from your site: " + why +
         (why.back() == '?' ? "" : ".");
}

// The fit the diagnoses judge a timing at entry by: the almanac's own
// parallax, no offsets, every timing of sigma EntrySigmaSeconds.
campaign::TimingFit EntryFit(campaign::TimingModel model) {
  campaign::TimingFit fit;
  fit.Model = std::move(model);
  fit.Fit.Defined = true;
  fit.Fit.Slope = 1.0;
  fit.Fit.UnitSigma = EntrySigmaSeconds;
  fit.Fit.Offsets.assign(campaign::ContactCount, 0.0);
  fit.Weights.assign(fit.Model.Rows.size(), 1.0);
  fit.Rows.resize(fit.Model.Rows.size());
  fit.LeftOut.assign(fit.Model.Rows.size(), false);
  return fit;
}

EntryForecast Judge(const campaign::TimingFit& fit, const campaign::ContactReach& reach,
                    const campaign::SiteRows& siteRows, const campaign::TimingTable& table,
                    std::size_t row) {
  const campaign::TimingPrediction& p = fit.Model.Rows[row];
  EntryForecast forecast;
  campaign::TimingOutcome outcome;
  outcome.Residual = NotANumber;
  if (std::isfinite(p.PredictedMjd)) {
    forecast.Predicted = Clock(p.PredictedMjd, p.Day);
    outcome.Residual = (p.ObservedMjd - p.PredictedMjd) * almanac::SecondsPerDay;
    forecast.Offset = outcome.Residual;
  }
  if (p.Sight == campaign::TimingSight::NoGeocentric) return forecast;
  if (p.Sight == campaign::TimingSight::Seen) {
    if (std::fabs(outcome.Residual) <= EntryWarningSeconds) return forecast;
    campaign::DiagnoseTiming(fit, table.Rows[row], row, reach, siteRows, outcome);
    forecast.Warning = SeenWarning(outcome, p);
    return forecast;
  }
  outcome.Verdict = campaign::TimingVerdict::NotSeen;
  campaign::DiagnoseUnseen(fit, table.Rows[row], row, siteRows, outcome);
  forecast.Warning = UnseenWarning(outcome, p);
  return forecast;
}

}  // namespace

std::vector<EntryForecast> EntryForecasts(const CampaignRecord& record,
                                          const CampaignTransit& campaign,
                                          const std::vector<EntryFields>& entries) {
  std::vector<EntryForecast> forecasts(entries.size());
  if (campaign.Kind != CampaignKind::Timings || !campaign.Transit.InTransit) return forecasts;
  // Each entry as a row of an observer of its own, so that one site's
  // entries of a contact, the withdrawn with the one in force, are each a
  // row of the table rather than repeats of one.
  CampaignSnapshot snapshot;
  std::vector<std::size_t> given;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EntryFields fields = entries[i];
    std::int64_t slot = 0;
    FieldProblem problem;
    if (!CheckEntry(campaign, fields, slot, problem)) continue;
    fields.Observer = "entry " + std::to_string(i + 1);
    snapshot.Entries.push_back({.Id = static_cast<std::int64_t>(i + 1),
                                .Fields = fields,
                                .Slot = slot,
                                .State = EntryState::Active,
                                .Revision = 0});
    given.push_back(i);
  }
  if (given.empty()) return forecasts;
  const ExportTable rows = CampaignTable(record, snapshot);
  campaign::TimingTable table;
  std::string error;
  if (!campaign::BuildTimingTable(rows.Csv, table, error)) return forecasts;
  const campaign::TimingFit fit =
      EntryFit(campaign::StartTimingModel(table, campaign.Transit.Event, campaign.Day));
  const campaign::ContactReach reach = campaign::ReachOf(fit.Model);
  // Every entry an observer of its own: no entry's diagnosis leans on
  // another's.
  const campaign::SiteRows siteRows = campaign::RowsOfSites(fit.Model, table);
  for (std::size_t row = 0; row < table.Rows.size(); ++row) {
    const std::size_t entry = given[EntryOfLine(rows, table.Rows[row].Line)];
    forecasts[entry] = Judge(fit, reach, siteRows, table, row);
  }
  return forecasts;
}

}  // namespace server
