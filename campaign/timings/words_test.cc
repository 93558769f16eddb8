/*
 * Checks VerdictReason and VerdictStatus together over tables of cases, each setting an outcome
 * and a prediction and naming both expected texts. The first table covers a used timing, hours and
 * days, a swapped contact, both sign mistakes, the sigma limit and each way of not being seen. The
 * second covers "about" counts of minutes, and the third covers zone and minute offsets and the
 * site mistakes, including misread sites that are not seen as given. The first and third also
 * check that each status holds no comma.
 */
#include "campaign/timings/words.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

TEST(TimingWordsTest, EveryVerdictInAPhraseAndInAFewWords) {
  // One row: the outcome's verdict, hours off and near-contact index, the prediction's sight and
  // contact index, and the expected reason and status.
  struct Case {
    TimingVerdict Verdict;
    long Hours;
    std::size_t TimeOf;
    TimingSight Sight;
    std::size_t Contact;
    const char* Reason;
    const char* Status;
  };
  // The hours rows pin the sign and day rules: 1 and -1 read alike, 24 and -48 are whole days, and
  // 25 stays in hours. The ContactSwapped row sets TimeOf 2 against contact 0 so that it reads
  // "contact III typed as I?".
  const Case cases[] = {
      {TimingVerdict::Used, 0, 0, TimingSight::Seen, 0, "", "used"},
      {TimingVerdict::HoursOff, 1, 0, TimingSight::Seen, 0, "an hour off?",
       "rejected: an hour off?"},
      {TimingVerdict::HoursOff, -1, 0, TimingSight::Seen, 0, "an hour off?",
       "rejected: an hour off?"},
      {TimingVerdict::HoursOff, -2, 0, TimingSight::Seen, 0, "2 hours off?",
       "rejected: 2 hours off?"},
      {TimingVerdict::HoursOff, 24, 0, TimingSight::Seen, 0, "a day off?", "rejected: a day off?"},
      {TimingVerdict::HoursOff, -48, 0, TimingSight::Seen, 0, "2 days off?",
       "rejected: 2 days off?"},
      {TimingVerdict::HoursOff, 25, 0, TimingSight::Seen, 0, "25 hours off?",
       "rejected: 25 hours off?"},
      {TimingVerdict::ContactSwapped, 0, 2, TimingSight::Seen, 0,
       "near contact III's time: contact III typed as I?", "rejected: contact III typed as I?"},
      {TimingVerdict::LongitudeSign, 0, 0, TimingSight::Seen, 1, "a longitude's sign?",
       "rejected: a longitude's sign?"},
      {TimingVerdict::LatitudeSign, 0, 0, TimingSight::Seen, 1, "a latitude's sign?",
       "rejected: a latitude's sign?"},
      {TimingVerdict::BeyondSigmas, 0, 0, TimingSight::Seen, 1, "beyond 4 sigma",
       "rejected: beyond 4 sigma"},
      {TimingVerdict::NotSeen, 0, 0, TimingSight::SunDown, 1,
       "the Sun is down there (altitude -11.2 degrees)", "not seen: Sun down"},
      {TimingVerdict::NotSeen, 0, 0, TimingSight::NoContact, 2,
       "no contact III there: the planet only grazes the limb", "not seen: no such contact"},
      {TimingVerdict::NotSeen, 0, 0, TimingSight::NoTransit, 3,
       "the planet misses the Sun seen from there", "not seen: no transit there"},
      {TimingVerdict::NotSeen, 0, 0, TimingSight::NoGeocentric, 1,
       "no geocentric contact II to measure it from", "not used: no geocentric contact"},
  };
  for (const Case& c : cases) {
    // The expected reason labels any failure, so a failing row can be found in the output.
    SCOPED_TRACE(c.Reason);
    TimingOutcome outcome;
    outcome.Verdict = c.Verdict;
    outcome.HoursOff = c.Hours;
    outcome.TimeOf = c.TimeOf;
    TimingPrediction prediction;
    prediction.Sight = c.Sight;
    prediction.Contact = c.Contact;
    // Every row shares this altitude, but only the SunDown row shows it, rounded to one decimal as
    // -11.2.
    prediction.SunAltitudeDeg = -11.24;
    EXPECT_EQ(VerdictReason(outcome, prediction), c.Reason);
    const std::string status = VerdictStatus(outcome, prediction);
    EXPECT_EQ(status, c.Status);
    EXPECT_EQ(status.find(','), std::string::npos);  // a CSV field without quotes
  }
}

// Where the scatter is wider than half a minute, the nearest count of
// minutes is named as such.
TEST(TimingWordsTest, ACountOfMinutesTheNextOneFitsAsWellIsAbout) {
  // 5 keeps its count, while -1 loses its sign and becomes "a minute"; both follow "about".
  const std::pair<long, const char*> cases[] = {{5, "rejected: about 5 minutes off?"},
                                                {-1, "rejected: about a minute off?"}};
  for (const auto& [minutes, status] : cases) {
    TimingOutcome outcome;
    outcome.Verdict = TimingVerdict::MinutesOff;
    outcome.MinutesOff = minutes;
    outcome.AboutMinutes = true;
    // A default prediction is enough, since the MinutesOff wording reads only the outcome.
    EXPECT_EQ(VerdictStatus(outcome, TimingPrediction{}), status);
  }
}

// The mistakes told apart by their hypotheses, and a misread site's
// timings: seen as given, or where the site as given has the Sun down.
TEST(TimingWordsTest, TheMistakesOfClockAndSiteInAPhraseAndInAFewWords) {
  struct Case {
    TimingVerdict Verdict;
    long Minutes;
    SiteReading Reading;
    TimingSight Sight;
    const char* Reason;
    const char* Status;
  };
  // Short names for the reading and the sight that most rows share.
  constexpr SiteReading AsGiven = SiteReading::AsGiven;
  constexpr TimingSight Seen = TimingSight::Seen;
  // The zone rows turn 330, -345 and -150 minutes into 5.5, 5.75 and 2.5 hours, signs dropped. The
  // SiteMisread rows that are Seen name the fault alone. The SunDown and NoTransit rows put why
  // the site as given does not see the timing before the fix; their statuses keep only the fix.
  const Case cases[] = {
      {TimingVerdict::ZoneOff, 330, AsGiven, Seen, "5.5 hours off?", "rejected: 5.5 hours off?"},
      {TimingVerdict::ZoneOff, -345, AsGiven, Seen, "5.75 hours off?", "rejected: 5.75 hours off?"},
      {TimingVerdict::ZoneOff, -150, AsGiven, Seen, "2.5 hours off?", "rejected: 2.5 hours off?"},
      {TimingVerdict::MinutesOff, 10, AsGiven, Seen, "10 minutes off?",
       "rejected: 10 minutes off?"},
      {TimingVerdict::MinutesOff, -1, AsGiven, Seen, "a minute off?", "rejected: a minute off?"},
      {TimingVerdict::SiteSwapped, 0, AsGiven, Seen, "latitude and longitude swapped?",
       "rejected: latitude and longitude swapped?"},
      {TimingVerdict::DegreesMinutes, 0, AsGiven, Seen, "degrees and minutes typed as decimals?",
       "rejected: degrees and minutes typed as decimals?"},
      {TimingVerdict::SiteMisread, 0, SiteReading::LongitudeSign, Seen,
       "the site's longitude has the wrong sign?",
       "rejected: the site's longitude has the wrong sign?"},
      {TimingVerdict::SiteMisread, 0, SiteReading::LatitudeSign, Seen,
       "the site's latitude has the wrong sign?",
       "rejected: the site's latitude has the wrong sign?"},
      {TimingVerdict::SiteMisread, 0, SiteReading::Swapped, Seen,
       "the site's latitude and longitude swapped?",
       "rejected: the site's latitude and longitude swapped?"},
      {TimingVerdict::SiteMisread, 0, SiteReading::DegreesMinutes, Seen,
       "the site's degrees and minutes typed as decimals?",
       "rejected: the site's degrees and minutes typed as decimals?"},
      {TimingVerdict::SiteMisread, 0, SiteReading::LongitudeSign, TimingSight::SunDown,
       "the Sun is down there (altitude -11.2 degrees): the site's coordinates wrong? the "
       "longitude's sign changed fits",
       "rejected: the site's coordinates wrong? the longitude's sign changed fits"},
      {TimingVerdict::SiteMisread, 0, SiteReading::Swapped, TimingSight::NoTransit,
       "the planet misses the Sun seen from there: the site's coordinates wrong? latitude and "
       "longitude swapped fit",
       "rejected: the site's coordinates wrong? latitude and longitude swapped fit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Reason);
    TimingOutcome outcome;
    outcome.Verdict = c.Verdict;
    outcome.MinutesOff = c.Minutes;
    // The reading matters only to the SiteMisread rows; the others leave it AsGiven.
    outcome.Reading = c.Reading;
    TimingPrediction prediction;
    prediction.Sight = c.Sight;
    prediction.SunAltitudeDeg = -11.24;
    EXPECT_EQ(VerdictReason(outcome, prediction), c.Reason);
    const std::string status = VerdictStatus(outcome, prediction);
    EXPECT_EQ(status, c.Status);
    EXPECT_EQ(status.find(','), std::string::npos);
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
