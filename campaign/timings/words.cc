/*
 * Turns what became of a contact timing into words: VerdictReason gives the report's phrase and
 * VerdictStatus the CSV's shorter status. Both send every verdict other than Used and NotSeen
 * through RejectionReason, which picks a text by verdict and calls helpers for hours, zone hours,
 * minutes and misread sites, with brief set for the CSV. A timing not seen is worded from the
 * prediction's sight. A used one gets an empty reason or UsedStatus.
 */
#include "campaign/timings/words.h"

#include <cstdlib>

#include "reduction/fixed_format.h"

namespace campaign {

namespace {

constexpr long HoursPerDay = 24;
constexpr std::size_t AltitudeDecimals = 1;
constexpr long MinutesPerHour = 60;
constexpr std::size_t ZoneDecimals = 2;  // 5.75 hours

// Looks a contact up by its index; the tests expect index 0 to read "I" and 2 to read "III".
std::string Contact(std::size_t contact) { return std::string(ContactNames[contact]); }

// The sign is dropped and whole days are named as days: -48 gives 48, and 48 % 24 == 0, so the
// text is "2 days off?"; 25 is no whole day and stays "25 hours off?"; 1 and -1 both give "an hour
// off?".
std::string HoursOffText(long hours) {
  const long whole = std::labs(hours);
  if (whole % HoursPerDay == 0) {
    const long days = whole / HoursPerDay;
    return days == 1 ? "a day off?" : std::to_string(days) + " days off?";
  }
  return whole == 1 ? "an hour off?" : std::to_string(whole) + " hours off?";
}

// "5.5 hours off?", "5.75 hours off?": a zone's hours, its zeros cut.
std::string ZoneOffText(long minutes) {
  // The minutes become hours with two decimals, then trailing zeros and a bare point are cut: 330
  // gives "5.50" and then "5.5"; -345 gives "5.75", kept whole; 360 would give "6.00", then "6."
  // and "6".
  std::string hours = reduction::FormatFixed(
      static_cast<double>(std::labs(minutes)) / MinutesPerHour, 0, ZoneDecimals);
  while (hours.back() == '0') hours.pop_back();
  if (hours.back() == '.') hours.pop_back();
  return hours + " hours off?";
}

// "a minute off?", "5 minutes off?"; "about 5 minutes off?" where the
// next whole minute fits as well.
std::string MinutesOffText(long minutes, bool about) {
  const long whole = std::labs(minutes);
  // The sign is dropped with or without about, so -1 gives "about a minute off?".
  if (about)
    return "about " + (whole == 1 ? "a minute" : std::to_string(whole) + " minutes") + " off?";
  return whole == 1 ? "a minute off?" : std::to_string(whole) + " minutes off?";
}

// Declared ahead because SiteMisreadReason, defined above it, calls it.
std::string NotSeenReason(const TimingPrediction& prediction);

// A timing of a site misread: what the site's fault is, and for one the
// site as given does not see, why not.
std::string SiteMisreadReason(const TimingOutcome& outcome, const TimingPrediction& prediction,
                              bool brief) {
  // A site that sees the timing as given needs only its reading's fault, as in "the site's
  // longitude has the wrong sign?".
  if (prediction.Sight == TimingSight::Seen)
    return "the site's " + SiteReadingFault(outcome.Reading);
  // Where the site as given does not see the timing, the reading that would fit is offered
  // instead. Brief, used for the CSV, leaves out why it is not seen.
  const std::string fault = "the site's coordinates wrong? " + SiteReadingFix(outcome.Reading);
  return brief ? fault : NotSeenReason(prediction) + ": " + fault;
}

// Why a timing was rejected; brief leaves out where its time lies.
std::string RejectionReason(const TimingOutcome& outcome, const TimingPrediction& prediction,
                            bool brief) {
  switch (outcome.Verdict) {
    case TimingVerdict::HoursOff:
      return HoursOffText(outcome.HoursOff);
    // TimeOf is the contact whose time the timing lies near, and prediction.Contact is the one it
    // was given as. TimeOf 2 with Contact 0 reads "contact III typed as I?", and the full phrase
    // also says where its time lies.
    case TimingVerdict::ContactSwapped: {
      const std::string swap =
          "contact " + Contact(outcome.TimeOf) + " typed as " + Contact(prediction.Contact) + "?";
      return brief ? swap : "near contact " + Contact(outcome.TimeOf) + "'s time: " + swap;
    }
    case TimingVerdict::LongitudeSign:
      return "a longitude's sign?";
    case TimingVerdict::LatitudeSign:
      return "a latitude's sign?";
    case TimingVerdict::ZoneOff:
      return ZoneOffText(outcome.MinutesOff);
    case TimingVerdict::MinutesOff:
      return MinutesOffText(outcome.MinutesOff, outcome.AboutMinutes);
    case TimingVerdict::SiteSwapped:
      return "latitude and longitude swapped?";
    case TimingVerdict::DegreesMinutes:
      return "degrees and minutes typed as decimals?";
    case TimingVerdict::SiteMisread:
      return SiteMisreadReason(outcome, prediction, brief);
    // These fall through to the sigma text after the switch. Both public functions handle Used and
    // NotSeen before calling here, so from them only BeyondSigmas reaches it.
    case TimingVerdict::BeyondSigmas:
    case TimingVerdict::Used:
    case TimingVerdict::NotSeen:
      break;
  }
  // RejectionSigmas is written with no decimals: "beyond 4 sigma" in the tests.
  return "beyond " + reduction::FormatFixed(RejectionSigmas, 0, 0) + " sigma";
}

std::string NotSeenReason(const TimingPrediction& prediction) {
  const std::string contact = Contact(prediction.Contact);
  switch (prediction.Sight) {
    case TimingSight::SunDown:
      // One decimal, so an altitude of -11.24 reads "-11.2 degrees".
      return "the Sun is down there (altitude " +
             reduction::FormatFixed(prediction.SunAltitudeDeg, 0, AltitudeDecimals) + " degrees)";
    case TimingSight::NoContact:
      return "no contact " + contact + " there: the planet only grazes the limb";
    case TimingSight::NoTransit:
      return "the planet misses the Sun seen from there";
    // NoGeocentric and Seen share the text after the switch.
    case TimingSight::NoGeocentric:
    case TimingSight::Seen:
      break;
  }
  return "no geocentric contact " + contact + " to measure it from";
}

}  // namespace

std::string VerdictReason(const TimingOutcome& outcome, const TimingPrediction& prediction) {
  if (outcome.Verdict == TimingVerdict::Used) return "";
  // Any verdict but Used and NotSeen is a rejection, worded in full.
  if (outcome.Verdict != TimingVerdict::NotSeen) return RejectionReason(outcome, prediction, false);
  return NotSeenReason(prediction);
}

std::string VerdictStatus(const TimingOutcome& outcome, const TimingPrediction& prediction) {
  // None of the status texts holds a comma, so the CSV field needs no quotes; a rejection reuses
  // its reason in the brief form.
  if (outcome.Verdict == TimingVerdict::Used) return std::string(UsedStatus);
  if (outcome.Verdict != TimingVerdict::NotSeen) {
    return "rejected: " + RejectionReason(outcome, prediction, true);
  }
  // Short forms of NotSeenReason's texts; NoGeocentric and Seen fall to "not used".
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
