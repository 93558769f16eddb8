/*
 * Builds the texts the almanac writes: a fixed-width table for a person, the plain answer lines
 * transit reads, the list of transits over a run of years, and the sentence for a date with no
 * transit. The table is assembled by TableText from a header, SetupRows, ContactRows and one
 * SiteRows block per site, and Row lays out every line of it. Every builder threads one finite
 * flag by reference, and the helpers only ever set it false. The caller must therefore start it
 * true and drop the whole text when it ends false. SiteDayOf supplies the sunrise and sunset used
 * in a site's contact section.
 */
#include "almanac/almanac_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "almanac/decimal_text.h"
#include "almanac/delta_t.h"
#include "almanac/ephemeris.h"
#include "almanac/setup_answers.h"
#include "almanac/site_contacts.h"
#include "almanac/site_contacts_report.h"
#include "almanac/sun_and_planet.h"
#include "almanac/sun_rise_set.h"
#include "toolkit/clock_time.h"

namespace almanac {

namespace {

constexpr int DeltaTDecimals = 1;
constexpr int SeparationDecimals = 1;
constexpr int AltitudeDecimals = 1;
constexpr int HeightDecimals = 0;
// Row pads labels to 54 characters, and pads values (with their trailing blank) to 14.
constexpr std::size_t LabelWidth = 54;
constexpr std::size_t ValueWidth = 14;
// Site answers take three question numbers each, starting at 7, and disc answers take two each,
// starting at 14; the time of the observation is answer 13.
constexpr int FirstSiteAnswer = 7;
constexpr int AnswersPerSite = 3;
constexpr int TimeAnswer = 13;
constexpr int FirstDiscAnswer = 14;

// Only pads on the right and never cuts, so a text longer than width pushes the later columns
// right.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// One row of the table: the number of transit's question (or none), the
// name, the value and its unit; a value as wide as its column still has a
// blank after it.
std::string Row(int number, const std::string& label, const std::string& value,
                const std::string& unit) {
  // The number is right-aligned in three columns, so 7 gives "  7" and 13 gives " 13"; zero or
  // less leaves the column blank, as in the contact rows.
  std::string text = number > 0 ? std::to_string(number) : "";
  // The blank appended to the value keeps one space before the unit even for a 14-character value;
  // the trailing blanks that an empty unit leaves are trimmed before the line end.
  text = std::string(3 - text.size(), ' ') + text + "  " + Padded(label, LabelWidth) +
         Padded(value + " ", ValueWidth) + unit;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text + "\n";
}

// A contact time, with its date when it is not that of the greatest transit.
std::string ContactText(double mjd, const CivilDate& greatestDate, bool& finite) {
  // A non-finite instant has no date or time, so it clears finite and yields an empty text instead
  // of a meaningless clock reading.
  if (!std::isfinite(mjd)) {
    finite = false;
    return "";
  }
  CivilDate date;
  int seconds = 0;
  UtDateAndSeconds(mjd, date, seconds);
  std::string text = toolkit::TimeOfDayText(seconds);
  // The date prefix appears only when the contact's UT day differs from the reference day, e.g. an
  // ingress late on the previous evening.
  if (!SameDay(date, greatestDate)) text = DateText(date) + " " + text;
  return text;
}

std::string ReasonText(const ResolvedRequest& resolved) {
  // This test comes before the switch because the switch alone would map every midnight instant to
  // the no-greatest-transit sentence, including a date with no transit at all.
  if (resolved.Reason == InstantReason::Midnight && !resolved.InTransit) {
    return "0 h UT: no transit of " + std::string(PlanetName(resolved.Body)) + " on that date";
  }
  switch (resolved.Reason) {
    case InstantReason::Given:
      return "the time given";
    case InstantReason::Greatest:
      return "the greatest transit";
    case InstantReason::Midnight:
      break;
  }
  // Reached for a midnight instant on a date that is in transit, and for any reason value the
  // switch does not name.
  return "0 h UT: no greatest transit on that date";
}

// Rows 1 to 6 are the six setup answers in SetupAnswerTexts' order, and row 13 is the time of the
// observation.
std::string SetupRows(const SetupValues& v, int seconds, bool& finite) {
  const std::array<std::string, 6> texts = SetupAnswerTexts(v, finite);
  return Row(1, "the Sun's right ascension, apparent, of date", texts[0], "deg") +
         Row(2, "the Sun's declination, apparent, of date", texts[1], "deg") +
         Row(3, "the Sun's angular radius", texts[2], "arcmin") +
         Row(4, "the sidereal time at Greenwich at 0 h UT", texts[3], "hh:mm:ss") +
         Row(5, "the Sun's distance D", texts[4], "AU") +
         Row(6, "rVenus/rEarth: the planet's distance r from the Sun", texts[5], "AU") +
         Row(TimeAnswer, "the time of the observation", toolkit::TimeOfDayText(seconds), "UT");
}

// The contacts of the transit on the date asked for; a contact on another
// day carries its date.
std::string ContactRows(const ResolvedRequest& resolved, const CivilDate& day, bool& finite) {
  // Without a transit, the rows are replaced by one sentence and finite is left untouched.
  if (!resolved.InTransit) {
    return "No transit of " + std::string(PlanetName(resolved.Body)) + " on that date.\n";
  }
  const TransitEvent& e = resolved.Event;
  // A grazing transit has no interior contacts, so II and III are never formatted and their values
  // cannot clear finite.
  const std::string none = "- (a grazing transit)";
  const std::string second = e.HasInternal ? ContactText(e.ContactII, day, finite) : none;
  const std::string third = e.HasInternal ? ContactText(e.ContactIII, day, finite) : none;
  return "Geocentric contacts, UT:\n" +
         Row(0, "I, exterior ingress", ContactText(e.ContactI, day, finite), "") +
         Row(0, "II, interior ingress", second, "") +
         Row(0, "greatest transit", ContactText(e.Greatest, day, finite), "") +
         Row(0, "III, interior egress", third, "") +
         Row(0, "IV, exterior egress", ContactText(e.ContactIV, day, finite), "") +
         Row(0, "least separation of the centres",
             FixedText(e.LeastSeparationArcsec, SeparationDecimals, finite), "arcsec");
}

// The site's own contacts, when the planet is in transit on the date.
std::string SiteContactsOf(const Request& request, const ResolvedRequest& resolved,
                           const ContactGeometry& geometry, std::size_t index, bool onEarth,
                           bool& finite) {
  // Contacts exist only during a transit; otherwise the site block ends with its place rows.
  if (!resolved.InTransit) return "";
  const Site& site = request.Sites[index].Value;
  const SiteContacts contacts = FastSiteContacts(geometry, site, 1.0);
  const SiteDay siteDay = SiteDayOf(resolved.Event, site, contacts, onEarth, request.Zone);
  // The leading line end separates the site's contacts from its place rows.
  std::string text = "\n";
  text +=
      SiteContactRows(contacts, static_cast<int>(index) + 1, onEarth,
                      SunUpDuringTransit(geometry, site, contacts), request.Date, siteDay, finite);
  return text;
}

std::string SiteRows(const Request& request, const ResolvedRequest& resolved,
                     const ContactGeometry& geometry, std::size_t index, bool& finite) {
  const SiteArgument& site = request.Sites[index];
  const SitePlace place =
      ComputeSitePlace(resolved.Body, request.Date, resolved.Seconds, site.Value);
  // For example, index 1 (site 2) gives answers 10, 11 and 12 and disc answers 16 and 17.
  const int first = FirstSiteAnswer + AnswersPerSite * static_cast<int>(index);
  const int disc = FirstDiscAnswer + 2 * static_cast<int>(index);
  const std::string n = std::to_string(index + 1);
  // OnEarth chooses the wording: the same two given texts read as latitude and longitude for a
  // site on the Earth, or as declination and right ascension for one in space.
  std::string text = "Site " + n + (place.OnEarth ? ", on the Earth:\n" : ", in space:\n");
  text += Row(first, "distance from the geocentre", site.DistanceText, "RE");
  text += Row(first + 1, place.OnEarth ? "geographic latitude" : "declination", site.LatitudeText,
              "deg");
  text += Row(first + 2, place.OnEarth ? "geographic longitude, east positive" : "right ascension",
              site.LongitudeText, "deg");
  const std::array<std::string, 2> xy = DiscTexts(place, finite);
  text += Row(disc, "x" + n + ": the planet from the Sun's centre, west", xy[0], "solar radii");
  text +=
      Row(disc + 1, "y" + n + ": the planet from the Sun's centre, north", xy[1], "solar radii");
  text += Row(0, "the planet's centre on the disc", place.OnDisc ? "yes" : "no", "");
  if (place.OnEarth) {
    // The height text is written as the user gave it when one exists; otherwise the stored metres
    // are rounded to whole metres.
    text += Row(0, "height above the WGS84 ellipsoid",
                site.HeightText ? *site.HeightText
                                : FixedText(site.Value.HeightMetres, HeightDecimals, finite),
                "m");
    text += Row(0, "the Sun's altitude (centre, no refraction)",
                FixedText(place.SunAltitudeDeg, AltitudeDecimals, finite), "deg");
    // A centre below the horizon (no refraction) marks the site as unable to observe, but its rows
    // are still written.
    if (place.SunAltitudeDeg < 0.0) text += "     The Sun is down: the site cannot observe.\n";
  }
  return text + SiteContactsOf(request, resolved, geometry, index, place.OnEarth, finite);
}

}  // namespace

// The six setup lines always come first. Below MaxSites sites that is the whole answer. Otherwise
// the answer continues with each site's texts as given, then the time, then each site's disc
// lines, in that order.
std::string AnswerText(const Request& request, const ResolvedRequest& resolved, bool& finite) {
  std::string text;
  for (const std::string& line :
       SetupAnswerLines(resolved.Body, request.Date, resolved.Seconds, finite)) {
    text += line + "\n";
  }
  if (request.Sites.size() < static_cast<std::size_t>(MaxSites)) return text;
  for (const SiteArgument& site : request.Sites) {
    // These are the texts as typed, so transit reads the same numbers that AnswerWarnings tests.
    text += site.DistanceText + "\n" + site.LatitudeText + "\n" + site.LongitudeText + "\n";
  }
  text += toolkit::TimeOfDayText(resolved.Seconds) + "\n";
  for (const SiteArgument& site : request.Sites) {
    for (const std::string& line :
         PlanetOnDiscLines(resolved.Body, request.Date, resolved.Seconds, site.Value, finite)) {
      text += line + "\n";
    }
  }
  return text;
}

// The line of TT - UT, with the uncertainty of the forecast after the last
// observed value.
std::string DeltaTLine(const CivilDate& date, double secondsOfDay, double deltaT, bool& finite) {
  const Instant instant = InstantOf(date, secondsOfDay);
  // The uncertainty is looked up by the year of the UT instant; a zero or negative value writes no
  // +/- part.
  const double uncertainty = DeltaTUncertaintySeconds(DeltaTYear(instant.UtA, instant.UtB));
  std::string text = "TT - UT: " + FixedText(deltaT, DeltaTDecimals, finite) + " s";
  if (uncertainty > 0.0) {
    text += " (+/- " + FixedText(uncertainty, DeltaTDecimals, finite) + " s)";
  }
  return text + "; UT1 is taken as UTC\n";
}

// The line that names the ephemeris of the instant.
std::string EphemerisParagraph(const CivilDate& date, double secondsOfDay) {
  // The ephemeris is named by the instant's TtB; the blank line ends the table's header.
  return EphemerisLine(InstantOf(date, secondsOfDay).TtB) + "\n\n";
}

std::string TableText(const Request& request, const ResolvedRequest& resolved, bool& finite) {
  const SetupValues v = ComputeSetup(resolved.Body, request.Date, resolved.Seconds);
  std::string text = std::string(PlanetName(resolved.Body)) + ", " + DateText(request.Date) + " " +
                     toolkit::TimeOfDayText(resolved.Seconds) + " UT (" + ReasonText(resolved) +
                     ")\n";
  text += DeltaTLine(request.Date, resolved.Seconds, v.DeltaTSeconds, finite);
  text += EphemerisParagraph(request.Date, resolved.Seconds);
  text += "  #  answer of transit\n" + SetupRows(v, resolved.Seconds, finite) + "\n";
  text += ContactRows(resolved, request.Date, finite);
  // The geometry is built once for all sites, and only when there is a transit and at least one
  // site. The default geometry is never read, because SiteContactsOf returns early without a
  // transit and the loop does not run without sites.
  const ContactGeometry geometry = resolved.InTransit && !request.Sites.empty()
                                       ? MakeContactGeometry(resolved.Event)
                                       : ContactGeometry();
  for (std::size_t i = 0; i < request.Sites.size(); ++i)
    text += "\n" + SiteRows(request, resolved, geometry, i, finite);
  return text;
}

std::string TransitLine(const TransitEvent& e, bool& finite) {
  // The greatest transit fixes the line's date, so without a finite one the line is abandoned at
  // once.
  if (!std::isfinite(e.Greatest)) {
    finite = false;
    return "";
  }
  CivilDate day;
  int seconds = 0;
  UtDateAndSeconds(e.Greatest, day, seconds);
  // Planet names are padded to seven characters, the length of "Mercury", so the contact columns
  // line up under TransitsHeader.
  std::string line = DateText(day) + " " + Padded(std::string(PlanetName(e.Body)), 7);
  line += " " + ContactText(e.ContactI, day, finite);
  line += " " + (e.HasInternal ? ContactText(e.ContactII, day, finite) : std::string("-"));
  line += " " + ContactText(e.Greatest, day, finite);
  line += " " + (e.HasInternal ? ContactText(e.ContactIII, day, finite) : std::string("-"));
  line += " " + ContactText(e.ContactIV, day, finite);
  return line + " " + FixedText(e.LeastSeparationArcsec, SeparationDecimals, finite) + "\"";
}

// The ephemerides of the years, each named once in time order: that of
// their first instant, of the middle of the built-in DE405 if the years hold
// it, and of their last.
std::string EphemeridesOfYears(int fromYear, int toYear) {
  // The years run from 0 h UT on January 1 of fromYear to the end of December 31 of toYear.
  const double from = UtMjdOf({fromYear, 1, 1}, 0.0);
  const double to = UtMjdOf({toYear, 12, 31}, SecondsPerDay);
  std::vector<double> instants = {from};
  double first = 0.0, last = 0.0;
  // The midpoint of the built-in span is sampled only when the built-in ephemeris is in use and
  // the midpoint lies strictly inside the years.
  if (EphemerisInUse() == EphemerisKind::BuiltIn && EphemerisSpan(first, last)) {
    const double middle = (first + last) / 2.0;
    if (middle > from && middle < to) instants.push_back(middle);
  }
  instants.push_back(to);
  std::vector<std::string> names;
  for (double mjd : instants) {
    const std::string name = EphemerisName(InstantOfUtMjd(mjd).TtB);
    // Each name is kept once, in the order first met: instants naming A, B and A give "A; B".
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : "; ") + name;
  return text;
}

std::string TransitsText(int fromYear, int toYear, bool& finite) {
  std::string text =
      "Ephemeris: " + EphemeridesOfYears(fromYear, toYear) + "\n" + std::string(TransitsHeader);
  // Lines are appended even after finite has gone false; the caller discards the whole text.
  for (const TransitEvent& e : FindTransits(fromYear, toYear)) {
    text += TransitLine(e, finite) + "\n";
  }
  return text;
}

std::string NoTransitText(const CivilDate& date) {
  const double day = UtMjdOf(date, 0.0);
  // The search covers NearestSearchYears on each side of the date, clamped to the searchable
  // years.
  const std::vector<TransitEvent> near =
      FindTransits(std::max(FirstSearchYear, date.Year - NearestSearchYears),
                   std::min(LastSearchYear, date.Year + NearestSearchYears));
  const TransitEvent* before = nullptr;
  const TransitEvent* after = nullptr;
  // before ends as the last event met that falls before 0 h UT of the date, and after as the first
  // event met at or after it.
  for (const TransitEvent& e : near) {
    if (e.Greatest < day) before = &e;
    if (e.Greatest >= day && after == nullptr) after = &e;
  }
  std::vector<std::string> nearest;
  for (const TransitEvent* e : {before, after}) {
    if (e == nullptr) continue;
    CivilDate greatest;
    int seconds = 0;
    UtDateAndSeconds(e->Greatest, greatest, seconds);
    nearest.push_back(std::string(PlanetName(e->Body)) + " on " + DateText(greatest));
  }
  std::string text = "no transit of Mercury or Venus on " + DateText(date);
  // Only one nearest transit is found when the search meets an end of the searchable years; with
  // none, the bare sentence stands.
  if (nearest.size() == 2) text += "; the nearest are " + nearest[0] + " and " + nearest[1];
  if (nearest.size() == 1) text += "; the nearest is " + nearest[0];
  return text;
}

SiteDay SiteDayOf(const TransitEvent& event, const Site& site, const SiteContacts& contacts,
                  bool onEarth, const std::string& zone) {
  SiteDay day;
  day.Zone = zone;
  // A site in space has no sunrise or sunset, so only the zone is set.
  if (!onEarth) return day;
  // When the site's contacts cross, its own greatest transit picks the day; otherwise the
  // geocentric one is used.
  const double greatest = contacts.Crosses
                              ? contacts.Events[static_cast<int>(SiteEventKind::Greatest)].UtMjd
                              : event.Greatest;
  // The Sun's geometry is still built around the geocentric greatest transit, whichever instant
  // picks the day.
  day.Sun = SunRiseAndSet(MakeSunDayGeometry(event.Greatest), site, greatest);
  return day;
}

}  // namespace almanac
