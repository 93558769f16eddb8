/*
 * Writes a site's transit contacts in two forms: an aligned text block for the table and rows for
 * the CSV. Both forms walk the five events in SiteEventKind order and skip any that do not exist.
 * They then add sunrise and sunset, or a single polar day or night line, and, when the site has a
 * zone, local times from LocalTimeOf. Every formatter shares one bool finite by reference, which
 * the functions here only ever set to false, so a caller starts it true and checks it after all
 * its calls.
 */
#include "almanac/site_contacts_report.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "almanac/decimal_text.h"
#include "almanac/local_time.h"
#include "almanac/transit_search.h"
#include "toolkit/clock_time.h"

namespace almanac {

namespace {

// Ten ticks per second: UtDateAndParts splits each instant into a date and tenths since midnight,
// so rounding to 0.1 s can carry into the next day.
constexpr long long TenthsPerDay = 864000;
constexpr std::size_t Indent = 5;
constexpr std::size_t EventWidth = 22;
constexpr std::size_t TimeWidth = 22;  // a date, a blank, hh:mm:ss.s and a blank
constexpr std::size_t AngleWidth = 7;

// The table's name of each event, and the CSV's.
constexpr std::array<const char*, SiteEventCount> EventLabels = {
    "I, exterior ingress", "II, interior ingress", "greatest transit", "III, interior egress",
    "IV, exterior egress"};

// Text longer than the width is returned whole, never cut, so an overlong label widens its row
// instead of losing characters.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Text that fills or overflows the column still gets one leading blank, so adjacent columns never
// run together; e.g. "zenith" (6) in width 7 gets one blank and "146.8" gets two.
std::string RightAligned(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : " " + text;
}

std::string YesNo(bool yes) { return yes ? "yes" : "no"; }

// An angle of 0 to 360 degrees to 0.1, 360 written as 0.
std::string AngleText(double degrees, bool& finite) {
  constexpr double Full = 360.0, Scale = 10.0;
  // Round first, then wrap: 359.96 rounds to 360.0 and is written 0.0, whereas wrapping before
  // rounding would print 360.0.
  double rounded = std::round(degrees * Scale) / Scale;
  if (rounded >= Full) rounded -= Full;
  return FixedText(rounded, AngleDecimals, finite);
}

void DateAndClock(double mjd, CivilDate& date, std::string& clock) {
  int tenths = 0;
  UtDateAndParts(mjd, TenthsPerDay, date, tenths);
  // The quotient gives whole seconds and the remainder the tenth digit; e.g. 04:45:22.9 is 171229
  // tenths, so 17122 s and 9.
  clock = toolkit::TimeOfDayText(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string EventRow(const SiteEvent& event, int kind, bool onEarth, const CivilDate& day,
                     bool& finite) {
  // kind indexes EventLabels directly, so it must lie in 0 to SiteEventCount - 1.
  std::string row = std::string(Indent, ' ') + Padded(EventLabels[kind], EventWidth);
  if (!event.Exists) {
    return row + "- (the planet never lies wholly inside the disc)\n";
  }
  row += Padded(ContactClockText(event.UtMjd, day, finite), TimeWidth);
  const std::string none = "-";
  // Off the Earth there is no horizon, so altitude, zenith angle and visibility print "-" while
  // the position angle is still written.
  row += RightAligned(onEarth ? FixedText(event.SunAltitudeDeg, AngleDecimals, finite) : none,
                      AngleWidth);
  row += RightAligned(AngleText(event.PositionAngleDeg, finite), AngleWidth);
  row += RightAligned(onEarth ? AngleText(event.ZenithAngleDeg, finite) : none, AngleWidth);
  return row + "  " + (onEarth ? YesNo(event.Visible) : none) + "\n";
}

// hh:mm:ss.s of tenths of a second since midnight.
std::string TenthsClock(int tenths) {
  return toolkit::TimeOfDayText(tenths / 10) + "." + std::to_string(tenths % 10);
}

// The table's row of a sunrise or a sunset, in the columns of the events.
std::string SunRow(const char* label, double mjd, const CivilDate& day, bool& finite) {
  std::string row = std::string(Indent, ' ') + Padded(label, EventWidth);
  row += Padded(ContactClockText(mjd, day, finite), TimeWidth);
  // The altitude column holds the constant SunriseAltitudeDeg, which prints as -0.8, rather than a
  // computed altitude; these rows have no angle or visibility columns.
  return row + RightAligned(FixedText(SunriseAltitudeDeg, AngleDecimals, finite), AngleWidth) +
         "\n";
}

std::string PolarText(SunDayKind kind) {
  return kind == SunDayKind::PolarDay
             ? "polar day: the Sun stays above -0.833 degrees all day, no sunrise or sunset"
             : "polar night: the Sun stays below -0.833 degrees all day, no sunrise or sunset";
}

std::string SunRows(const SunRiseSet& sun, const CivilDate& day, bool& finite) {
  if (sun.Kind != SunDayKind::RisesAndSets) {
    return std::string(Indent, ' ') + PolarText(sun.Kind) + "\n";
  }
  std::string rows;
  // Rises and Sets are tested separately, so a day with only one of them yields a single row.
  if (sun.Rises) rows += SunRow("sunrise", sun.RiseUtMjd, day, finite);
  if (sun.Sets) rows += SunRow("sunset", sun.SetUtMjd, day, finite);
  return rows;
}

// "2032-11-13 07:41:28.0 CET (+01:00)", or empty when mjd is not finite.
std::string LocalText(const std::string& zone, double mjd, bool& finite) {
  // The NaN check comes before LocalTimeOf, so no conversion is attempted on a time that is not
  // finite.
  if (!std::isfinite(mjd)) {
    finite = false;
    return "";
  }
  const LocalTime local = LocalTimeOf(zone, mjd);
  return DateText(local.Date) + " " + TenthsClock(local.Tenths) + " " + local.Abbreviation + " (" +
         OffsetText(local.OffsetSeconds) + ")";
}

std::string LocalRows(const SiteContacts& contacts, const SiteDay& siteDay, bool onEarth,
                      bool& finite) {
  std::string text = "Local time, " + siteDay.Zone + ":\n";
  auto row = [&](const char* label, double mjd) {
    text += std::string(Indent, ' ') + Padded(label, EventWidth) +
            LocalText(siteDay.Zone, mjd, finite) + "\n";
  };
  for (int kind = 0; kind < SiteEventCount; ++kind) {
    if (contacts.Events[kind].Exists) row(EventLabels[kind], contacts.Events[kind].UtMjd);
  }
  // Sunrise and sunset appear in local time only on the Earth, matching the UT block above.
  if (onEarth && siteDay.Sun.Rises) row("sunrise", siteDay.Sun.RiseUtMjd);
  if (onEarth && siteDay.Sun.Sets) row("sunset", siteDay.Sun.SetUtMjd);
  return text;
}

// The zone's fields of a CSV row: ",local_date,local_time,zone".
std::string ZoneFields(const std::string& zone, double mjd) {
  // A site without a zone still yields three empty fields, so every row keeps the column count
  // that SitesCsvZoneColumns adds.
  if (zone.empty()) return ",,,";
  const LocalTime local = LocalTimeOf(zone, mjd);
  return "," + DateText(local.Date) + "," + TenthsClock(local.Tenths) + "," +
         CsvField(local.Abbreviation + " " + OffsetText(local.OffsetSeconds));
}

}  // namespace

std::string ContactClockText(double mjd, const CivilDate& day, bool& finite) {
  if (!std::isfinite(mjd)) {
    finite = false;
    return "";
  }
  CivilDate date;
  std::string clock;
  DateAndClock(mjd, date, clock);
  // The date is written only when the instant falls on another day than the one asked for; e.g.
  // 2012-06-05 22:10:59.6 keeps its date when day is 2012-06-06.
  return SameDay(date, day) ? clock : DateText(date) + " " + clock;
}

std::string SiteContactRows(const SiteContacts& contacts, int siteNumber, bool onEarth, bool sunUp,
                            const CivilDate& day, const SiteDay& siteDay, bool& finite) {
  const std::string site = "site " + std::to_string(siteNumber);
  // A site the planet misses gets this single sentence, with no sunrise, sunset or local times.
  if (!contacts.Crosses) {
    return "From " + site + " the planet misses the Sun's disc: no contacts.\n";
  }
  std::string text = "Contacts seen from " + site +
                     ", UT; the Sun's altitude, the position angle (PA,\n"
                     "north through east) and the angle from the zenith, degrees; the Sun up:\n";
  text += std::string(Indent, ' ') + Padded("event", EventWidth) + Padded("UT", TimeWidth) +
          RightAligned("alt", AngleWidth) + RightAligned("PA", AngleWidth) +
          RightAligned("zenith", AngleWidth) + "  up\n";
  for (int kind = 0; kind < SiteEventCount; ++kind) {
    text += EventRow(contacts.Events[kind], kind, onEarth, day, finite);
  }
  if (onEarth && !sunUp) {
    text += std::string(Indent, ' ') +
            "The Sun stays down from I to IV: the site sees none of the transit.\n";
  }
  if (onEarth) text += SunRows(siteDay.Sun, day, finite);
  // Local rows follow whenever a zone is set, even off the Earth, where they hold the events only.
  if (!siteDay.Zone.empty()) text += LocalRows(contacts, siteDay, onEarth, finite);
  return text;
}

std::string CsvField(std::string_view text) {
  // A field is quoted when it holds a comma, quote or line end, or when it starts or ends with a
  // blank or tab, or starts with '#'; a '#' elsewhere, as in "school #1", is left alone.
  const bool quoted =
      text.find_first_of(",\"\r\n") != std::string_view::npos ||
      (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                         text.back() == '\t' || text.front() == '#'));
  if (!quoted) return std::string(text);
  std::string field = "\"";
  for (char c : text) {
    // Each quote inside the field is doubled, so the text reads back unchanged.
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

std::string SiteCsvRows(std::string_view observer, const SiteContacts& contacts,
                        const SiteDay& siteDay, bool zoneColumns, bool& finite) {
  // A missed disc yields no rows at all, not even sunrise or sunset.
  if (!contacts.Crosses) return "";
  const std::string name = CsvField(observer);
  std::string rows;
  auto dated = [&](double mjd, std::string& date) {
    CivilDate civil;
    std::string clock;
    DateAndClock(mjd, civil, clock);
    date = DateText(civil);
    return clock;
  };
  for (int kind = 0; kind < SiteEventCount; ++kind) {
    const SiteEvent& e = contacts.Events[kind];
    if (!e.Exists) continue;
    // An event whose time is not finite is dropped and finite is cleared, while the remaining rows
    // are still written.
    if (!std::isfinite(e.UtMjd)) {
      finite = false;
      continue;
    }
    std::string date;
    const std::string clock = dated(e.UtMjd, date);
    rows += name + "," + SiteEventNames[kind] + "," + date + "," + clock + "," +
            FixedText(e.SunAltitudeDeg, AngleDecimals, finite) + "," +
            AngleText(e.PositionAngleDeg, finite) + "," + AngleText(e.ZenithAngleDeg, finite) +
            "," + YesNo(e.Visible) + (zoneColumns ? ZoneFields(siteDay.Zone, e.UtMjd) : "") + "\n";
  }
  const SunRiseSet& sun = siteDay.Sun;
  if (sun.Kind != SunDayKind::RisesAndSets) {
    const bool polarDay = sun.Kind == SunDayKind::PolarDay;
    // After the date come four empty fields (time, altitude, position and zenith angles), then
    // visible: yes for a polar day and no for a polar night.
    rows += name + (polarDay ? ",polar_day," : ",polar_night,") + DateText(sun.Day) + ",,,,," +
            YesNo(polarDay) + (zoneColumns ? ",,," : "") + "\n";
    // A polar day or night ends the rows here, so sunrise and sunset are never written for it.
    return rows;
  }
  const std::string altitude = FixedText(SunriseAltitudeDeg, AngleDecimals, finite);
  auto sunRow = [&](const char* event, double mjd) {
    if (!std::isfinite(mjd)) {
      finite = false;
      return;
    }
    std::string date;
    const std::string clock = dated(mjd, date);
    // The three empty fields stand for the position angle, zenith angle and visibility, which a
    // sunrise or sunset row does not have.
    rows += name + "," + event + "," + date + "," + clock + "," + altitude + ",,," +
            (zoneColumns ? ZoneFields(siteDay.Zone, mjd) : "") + "\n";
  };
  if (sun.Rises) sunRow("sunrise", sun.RiseUtMjd);
  if (sun.Sets) sunRow("sunset", sun.SetUtMjd);
  return rows;
}

}  // namespace almanac
