#include "campaign/timings/words.h"

#include <cstdlib>

#include "reduction/fixed_format.h"

namespace campaign {

namespace {

constexpr long HoursPerDay = 24;
constexpr std::size_t AltitudeDecimals = 1;

std::string Contact(std::size_t contact) { return std::string(ContactNames[contact]); }

std::string HoursOffText(long hours) {
  const long whole = std::labs(hours);
  if (whole % HoursPerDay == 0) {
    const long days = whole / HoursPerDay;
    return days == 1 ? "a day off?" : std::to_string(days) + " days off?";
  }
  return whole == 1 ? "an hour off?" : std::to_string(whole) + " hours off?";
}

// Why a timing was rejected; brief leaves out where its time lies.
std::string RejectionReason(const TimingOutcome& outcome, const TimingPrediction& prediction,
                            bool brief) {
  switch (outcome.Verdict) {
    case TimingVerdict::HoursOff:
      return HoursOffText(outcome.HoursOff);
    case TimingVerdict::ContactSwapped: {
      const std::string swap =
          "contact " + Contact(outcome.TimeOf) + " typed as " + Contact(prediction.Contact) + "?";
      return brief ? swap : "near contact " + Contact(outcome.TimeOf) + "'s time: " + swap;
    }
    case TimingVerdict::LongitudeSign:
      return "a longitude's sign?";
    case TimingVerdict::LatitudeSign:
      return "a latitude's sign?";
    case TimingVerdict::BeyondSigmas:
    case TimingVerdict::Used:
    case TimingVerdict::NotSeen:
      break;
  }
  return "beyond " + reduction::FormatFixed(RejectionSigmas, 0, 0) + " sigma";
}

}  // namespace

std::string VerdictReason(const TimingOutcome& outcome, const TimingPrediction& prediction) {
  if (outcome.Verdict == TimingVerdict::Used) return "";
  if (outcome.Verdict != TimingVerdict::NotSeen) return RejectionReason(outcome, prediction, false);
  const std::string contact = Contact(prediction.Contact);
  switch (prediction.Sight) {
    case TimingSight::SunDown:
      return "the Sun is down there (altitude " +
             reduction::FormatFixed(prediction.SunAltitudeDeg, 0, AltitudeDecimals) + " degrees)";
    case TimingSight::NoContact:
      return "no contact " + contact + " there: the planet only grazes the limb";
    case TimingSight::NoTransit:
      return "the planet misses the Sun seen from there";
    case TimingSight::NoGeocentric:
    case TimingSight::Seen:
      break;
  }
  return "no geocentric contact " + contact + " to measure it from";
}

std::string VerdictStatus(const TimingOutcome& outcome, const TimingPrediction& prediction) {
  if (outcome.Verdict == TimingVerdict::Used) return std::string(UsedStatus);
  if (outcome.Verdict != TimingVerdict::NotSeen) {
    return "rejected: " + RejectionReason(outcome, prediction, true);
  }
  switch (prediction.Sight) {
    case TimingSight::SunDown:
      return "not seen: Sun down";
    case TimingSight::NoContact:
      return "not seen: no such contact";
    case TimingSight::NoTransit:
      return "not seen: no transit there";
    case TimingSight::NoGeocentric:
    case TimingSight::Seen:
      break;
  }
  return "not used: no geocentric contact";
}

}  // namespace campaign
