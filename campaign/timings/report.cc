/*
 * Writes the plain-text report of a timing campaign. WriteTimingReport calls five steps in order:
 * heading, tallies, left-out timings, least-squares fit and classical methods. The heading gives
 * the transit, its geocentric contacts and the ephemeris used. The tallies count each contact's
 * timings by verdict. The left-out lists name each timing that was not used, with its reason. The
 * fit section turns the fitted slope into the solar parallax and astronomical unit, shows the
 * offsets, scatter and errors, and adds any findings. Rows of fit.Rows and fit.Model.Rows run
 * parallel to table.Rows, so a row number reaches all three.
 */
#include "campaign/timings/report.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "almanac/ephemeris.h"
#include "campaign/common/fit_findings.h"
#include "campaign/timings/contact_clock.h"
#include "campaign/timings/words.h"
#include "geometry/astronomical_constants.h"
#include "reduction/fixed_format.h"
#include "reduction/reduction.h"

namespace campaign {

namespace {

constexpr std::string_view Undefined = "undefined";
constexpr std::size_t ParallaxDecimals = 4;
constexpr std::size_t ClassicalDecimals = 3;
constexpr std::size_t IauDecimals = 6;
constexpr std::size_t DeviationDecimals = 2;
constexpr std::size_t SecondsDecimals = 1;
// The width of the heading "contact", which every contact label is padded to.
constexpr std::size_t ContactColumnWidth = 7;
constexpr std::size_t CountColumnWidth = 10;

std::string Arcseconds(long double value, std::size_t decimals) {
  // Any non-finite value prints as the word "undefined", not as a number.
  return std::isfinite(value) ? reduction::FormatFixed(value, 0, decimals) + "\""
                              : std::string(Undefined);
}

std::string Whole(long double value, std::string_view unit) {
  return std::isfinite(value) ? reduction::FormatFixed(value, 0, 0) + " " + std::string(unit)
                              : std::string(Undefined);
}

// A value with its sign, and none when it shows as zero.
std::string Signed(long double value, std::size_t decimals) {
  const std::string magnitude = reduction::FormatFixed(std::fabs(value), 0, decimals);
  // A magnitude made only of zeros and a point shows no sign, so a value that formats as 0.0 is
  // never printed as -0.0 or +0.0.
  if (magnitude.find_first_not_of("0.") == std::string::npos) return magnitude;
  return (std::signbit(value) ? "-" : "+") + magnitude;
}

std::string Count(std::size_t n, std::string_view one, std::string_view many) {
  // The singular is used only for exactly one; zero takes the plural, as in "0 timings".
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

void Line(toolkit::OutputStream& out, const std::string& text) {
  toolkit::Write(out, text);
  toolkit::Write(out, '\n');
}

void PadLeft(toolkit::OutputStream& out, const std::string& text, std::size_t width) {
  // Text longer than the width is written whole, not cut.
  if (text.size() < width) toolkit::Write(out, std::string(width - text.size(), ' '));
  toolkit::Write(out, text);
}

// "2012-06-05 22:09:38", or the time alone on the day of the one before.
std::string InstantText(double mjd, almanac::CivilDate& day) {
  almanac::CivilDate date = {0, 0, 0};
  int seconds = 0;
  almanac::UtDateAndSeconds(mjd, date, seconds);
  const std::string time = ContactClockText(seconds, 0);
  const bool sameDay = almanac::SameDay(date, day);
  day = date;
  return sameDay ? time : almanac::DateText(date) + " " + time;
}

void WriteHeading(toolkit::OutputStream& out, const TimingFit& fit) {
  const almanac::TransitEvent& event = fit.Model.Event;
  almanac::CivilDate greatest = {0, 0, 0};
  int seconds = 0;
  almanac::UtDateAndSeconds(event.Greatest, greatest, seconds);
  Line(out, "Contact timings of the transit of " + std::string(almanac::PlanetName(event.Body)) +
                " of " + almanac::DateText(greatest));
  std::string contacts = "Geocentric contacts, UT:";
  // Starts as no real date, so the first contact printed always carries its date. A contact shown
  // as "none" leaves the day unchanged.
  almanac::CivilDate day = {0, 0, 0};
  for (std::size_t c = 0; c < ContactCount; ++c) {
    const double mjd = fit.Model.GeocentricMjd[c];
    contacts += std::string(c == 0 ? " " : ", ") + std::string(ContactNames[c]) + " " +
                (std::isfinite(mjd) ? InstantText(mjd, day) : "none");
  }
  Line(out, contacts);
  // The ephemeris line is taken at the TT of the greatest transit.
  Line(out, almanac::EphemerisLine(almanac::InstantOfUtMjd(event.Greatest).TtB));
}

struct Tally {
  std::size_t Read = 0, Used = 0, Rejected = 0, NotSeen = 0;
};

void WriteTallyLine(toolkit::OutputStream& out, std::string_view label, const Tally& t) {
  toolkit::Write(out, label);
  // The label must be no longer than ContactColumnWidth, so labels from "I" to "all" fit under
  // "contact".
  toolkit::Write(out, std::string(ContactColumnWidth - label.size(), ' '));
  for (std::size_t n : {t.Read, t.Used, t.Rejected, t.NotSeen}) {
    PadLeft(out, std::to_string(n), CountColumnWidth);
  }
  toolkit::Write(out, '\n');
}

void WriteTallies(toolkit::OutputStream& out, const TimingTable& table, const TimingFit& fit) {
  std::array<Tally, ContactCount> tallies{};
  Tally all;
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    const TimingVerdict verdict = fit.Rows[i].Verdict;
    // Each row counts twice, once for its contact and once for the total. Every verdict other than
    // Used and NotSeen, SiteMisread included, counts as rejected, so read = used + rejected + not
    // seen.
    for (Tally* t : {&tallies[table.Rows[i].Contact], &all}) {
      ++t->Read;
      if (verdict == TimingVerdict::Used) ++t->Used;
      if (verdict == TimingVerdict::NotSeen) ++t->NotSeen;
      if (verdict != TimingVerdict::Used && verdict != TimingVerdict::NotSeen) ++t->Rejected;
    }
  }
  toolkit::Write(out, '\n');
  toolkit::Write(out, "contact");
  for (const char* heading : {"read", "used", "rejected", "not seen"}) {
    PadLeft(out, heading, CountColumnWidth);
  }
  toolkit::Write(out, '\n');
  for (std::size_t c = 0; c < ContactCount; ++c) WriteTallyLine(out, ContactNames[c], tallies[c]);
  WriteTallyLine(out, "all", all);
}

// "line 14, Smith, contact III at 03:12:05.2 UT", or the row's own name
// for "line 14" (TimingTable::RowNames).
std::string TimingName(const TimingTable& table, std::size_t row) {
  const Timing& t = table.Rows[row];
  // RowNames may be shorter than Rows; rows past its end are named by their line number.
  const std::string where =
      row < table.RowNames.size() ? table.RowNames[row] : "line " + std::to_string(t.Line);
  return where + ", " + table.Observers[t.Observer] + ", contact " +
         std::string(ContactNames[t.Contact]) + " at " + t.Time + " UT";
}

// The timings whose site fits them only read another way (each alone, or
// all of a site's together): each with its residual at the site as given,
// where it has one.
void WriteMisreadSites(toolkit::OutputStream& out, const TimingTable& table, const TimingFit& fit) {
  toolkit::Write(out, '\n');
  Line(out, "Rejected as timings of a site typed wrong: read another way, it sees them and fits:");
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    const TimingOutcome& o = fit.Rows[i];
    if (o.Verdict != TimingVerdict::SiteMisread) continue;
    // The residual is left out when it is not finite.
    const std::string residual =
        std::isfinite(o.Residual)
            ? ": residual " + reduction::FormatFixed(o.Residual, 0, SecondsDecimals) + " s"
            : "";
    Line(out, "  " + TimingName(table, i) + residual + ": " + VerdictReason(o, fit.Model.Rows[i]));
  }
}

void WriteLeftOut(toolkit::OutputStream& out, const TimingTable& table, const TimingFit& fit) {
  bool rejected = false, unseen = false, misread = false;
  // A first pass decides which sections have entries, so a heading is printed only above a list
  // that is not empty.
  for (const TimingOutcome& o : fit.Rows) {
    rejected =
        rejected || (o.Verdict != TimingVerdict::Used && o.Verdict != TimingVerdict::NotSeen &&
                     o.Verdict != TimingVerdict::SiteMisread);
    unseen = unseen || o.Verdict == TimingVerdict::NotSeen;
    misread = misread || o.Verdict == TimingVerdict::SiteMisread;
  }
  if (rejected) {
    toolkit::Write(out, '\n');
    Line(out, "Rejected as gross errors, beyond " + reduction::FormatFixed(RejectionSigmas, 0, 0) +
                  " times the robust scatter:");
    // This section takes every verdict except Used, NotSeen and SiteMisread, which is the
    // complement of the two sections that follow.
    for (std::size_t i = 0; i < table.Rows.size(); ++i) {
      const TimingOutcome& o = fit.Rows[i];
      if (o.Verdict == TimingVerdict::Used || o.Verdict == TimingVerdict::NotSeen ||
          o.Verdict == TimingVerdict::SiteMisread) {
        continue;
      }
      Line(out, "  " + TimingName(table, i) + ": residual " +
                    reduction::FormatFixed(o.Residual, 0, SecondsDecimals) +
                    " s: " + VerdictReason(o, fit.Model.Rows[i]));
    }
  }
  if (unseen) {
    toolkit::Write(out, '\n');
    Line(out, "Not seen from the site, not used:");
    for (std::size_t i = 0; i < table.Rows.size(); ++i) {
      if (fit.Rows[i].Verdict != TimingVerdict::NotSeen) continue;
      Line(out, "  " + TimingName(table, i) + ": " + VerdictReason(fit.Rows[i], fit.Model.Rows[i]));
    }
  }
  if (misread) WriteMisreadSites(out, table, fit);
}

std::string Offsets(const SlopeFit& fit) {
  std::string text;
  for (std::size_t c = 0; c < ContactCount; ++c) {
    // If Offsets does not hold exactly one value per contact, every contact shows "none"; a NaN
    // offset also shows "none".
    const double offset = fit.Offsets.size() == ContactCount ? fit.Offsets[c] : NAN;
    text += std::string(c == 0 ? "" : ", ") + std::string(ContactNames[c]) + " " +
            (std::isfinite(offset) ? Signed(offset, SecondsDecimals) + " s" : "none");
  }
  return text;
}

// How many observers have a timing used.
std::size_t ObserversUsed(const TimingTable& table, const TimingFit& fit) {
  // One flag per observer, so an observer with several used timings is counted once.
  std::vector<bool> used(table.Observers.size(), false);
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    if (fit.Rows[i].Verdict == TimingVerdict::Used) used[table.Rows[i].Observer] = true;
  }
  return static_cast<std::size_t>(std::count(used.begin(), used.end(), true));
}

// An offset beyond this, seconds, is more than the ephemeris or the black
// drop explain: timings of another contact under its name, or a wrong date.
constexpr double LargestPlainOffset = 60.0;

// Timing residuals are single-axis seconds, and the slope is in units of the IAU solar parallax.
const FindingUnits TimingUnits = {.Residual = " s",
                                  .ResidualDecimals = SecondsDecimals,
                                  .TwoAxes = false,
                                  .Row = "timing",
                                  .Rows = "timings",
                                  .ParallaxDecimals = ParallaxDecimals,
                                  .UnitParallax = geometry::IauSunParallax,
                                  .ObserverHint = ": a clock off by seconds?"};

// "Scatter of one timing, robust: I and IV 21.3 s, II and III 5.2 s", or
// chi^2 against the uncertainties given.
std::string ScatterLine(const SlopeFit& f, bool weighted) {
  if (weighted) {
    return "Chi-squared per degree of freedom: " +
           reduction::FormatFixed(f.ChiSquarePerDegree, 0, 2) +
           " (against the uncertainties given; 1 when they are right)";
  }
  if (f.Scatters.size() != 2) {
    return "Scatter of one timing: " + reduction::FormatFixed(f.UnitSigma, 0, SecondsDecimals) +
           " s";
  }
  return "Scatter of one timing, robust: I and IV " +
         reduction::FormatFixed(f.Scatters[0], 0, SecondsDecimals) + " s, II and III " +
         reduction::FormatFixed(f.Scatters[1], 0, SecondsDecimals) + " s";
}

// A warning for each contact whose offset is more than a minute, and for
// each whose timings were mostly rejected.
void WriteContactWarnings(toolkit::OutputStream& out, const TimingTable& table,
                          const TimingFit& fit) {
  std::array<std::size_t, ContactCount> rejected{}, judged{};
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    const TimingVerdict v = fit.Rows[i].Verdict;
    // Timings not seen are left out of both counts; every other verdict that is not Used is
    // counted as rejected.
    if (v == TimingVerdict::NotSeen) continue;
    ++judged[table.Rows[i].Contact];
    if (v != TimingVerdict::Used) ++rejected[table.Rows[i].Contact];
  }
  for (std::size_t c = 0; c < ContactCount; ++c) {
    const std::string name(ContactNames[c]);
    const double offset = fit.Fit.Offsets.size() == ContactCount ? fit.Fit.Offsets[c] : NAN;
    // A NaN offset fails this comparison, so it gives no warning.
    if (std::fabs(offset) > LargestPlainOffset) {
      Line(out, "Warning: contact " + name + "'s offset, " + Signed(offset, SecondsDecimals) +
                    " s, is more than a minute: timings of another contact named " + name +
                    ", or a wrong date?");
    }
    // The warning needs strictly more than half. Example: 2 of 4 rejected gives none, 3 of 5 gives
    // one, and a contact with none judged gives none.
    if (2 * rejected[c] > judged[c]) {
      Line(out, "Warning: most of contact " + name + "'s timings rejected (" +
                    std::to_string(rejected[c]) + " of " + std::to_string(judged[c]) + ")");
    }
  }
}

void WriteFit(toolkit::OutputStream& out, const TimingTable& table, const TimingFit& fit) {
  const SlopeFit& f = fit.Fit;
  const SlopeParallax p = FittedParallax(fit);
  bool weighted = false;
  // One positive uncertainty in the table is enough to switch the scatter line to chi-squared.
  for (const Timing& t : table.Rows) weighted = weighted || t.Uncertainty > 0.0L;
  toolkit::Write(out, '\n');
  Line(out, "Least squares: the parallax and an offset for each contact, from " +
                Count(f.Used, "timing", "timings") + " of " +
                Count(ObserversUsed(table, fit), "observer", "observers"));
  // Without a defined slope, only the undefined parallax and astronomical unit are written, and
  // the offsets, warnings and findings are skipped.
  if (!p.Defined) {
    Line(out,
         "Solar parallax: undefined (too few timings used, or none of a contact at sites of "
         "different sensitivity)");
    Line(out, TimingAstronomicalUnitLine(fit));
    return;
  }
  Line(out, "Offsets, observed less predicted: " + Offsets(f));
  WriteContactWarnings(out, table, fit);
  Line(out, ScatterLine(f, weighted));
  Line(out, "Solar parallax: " + Arcseconds(p.Parallax, ParallaxDecimals) + " +/- " +
                Arcseconds(p.Error, ParallaxDecimals) + " (" + std::string(StatedErrorName(f)) +
                ", the largest of the errors)");
  Line(out, "Formal error of the parallax: " + FormalErrorText(f, TimingUnits));
  Line(out, "Jackknifes of the parallax: " + JackknifesText(f, TimingUnits));
  Line(out, TimingAstronomicalUnitLine(fit));
  // The astronomical unit, in Earth radii, is turned into km only when it and its error are both
  // finite.
  if (std::isfinite(p.AstronomicalUnit) && std::isfinite(p.AstronomicalUnitError)) {
    Line(out, "In km: " + Whole(p.AstronomicalUnit * geometry::EarthRadiusKm, "km") + " +/- " +
                  Whole(p.AstronomicalUnitError * geometry::EarthRadiusKm, "km"));
  }
  const long double pi0 = geometry::IauSunParallax;
  std::string iau = "IAU value of piS: " + Arcseconds(pi0, IauDecimals);
  // The deviation is in units of the stated error, and its sign chooses the wording. Example: -1.5
  // prints "1.50 errors below it".
  if (std::isfinite(p.IauDeviation)) {
    iau += "; the fit is " +
           reduction::FormatFixed(std::fabs(p.IauDeviation), 0, DeviationDecimals) +
           (std::signbit(p.IauDeviation) ? " errors below it" : " errors above it");
  }
  Line(out, iau);
  for (const std::string& line : FindingLines(f, table.Observers, TimingUnits)) Line(out, line);
}

std::string ClassicalText(const ClassicalSlope& slope) {
  const SlopeParallax p = ParallaxOfSlope(slope.Defined, slope.Slope, slope.Error);
  std::string text = "piS " + Arcseconds(p.Parallax, ClassicalDecimals);
  if (std::isfinite(p.Error)) text += " +/- " + Arcseconds(p.Error, ClassicalDecimals);
  // The astronomical unit is given in Earth radii here, with no km line.
  text += ", AU " + Whole(p.AstronomicalUnit, "RE");
  if (std::isfinite(p.AstronomicalUnitError)) {
    text += " +/- " + Whole(p.AstronomicalUnitError, "RE");
  }
  return text;
}

void WriteClassical(toolkit::OutputStream& out, const TimingTable& table,
                    const HalleyResult& halley,
                    const std::array<DelisleResult, ContactCount>& delisle) {
  toolkit::Write(out, '\n');
  Line(out, "Classical methods:");
  std::string h = "Halley's method, durations II to III";
  if (halley.Result.Defined) {
    h += " of " + Count(halley.Observers.size(), "observer", "observers");
    if (halley.Fit.Rejected > 0) h += " (" + std::to_string(halley.Fit.Rejected) + " rejected)";
    h += ": " + ClassicalText(halley.Result);
  } else {
    h += ": undefined (needs two observers who timed both, of different durations)";
  }
  Line(out, h);
  for (std::size_t c = 0; c < ContactCount; ++c) {
    const DelisleResult& d = delisle[c];
    std::string text = "Delisle's method, contact " + std::string(ContactNames[c]);
    if (d.Result.Defined) {
      // First and Second are row numbers in the table, used to name the two observers.
      text += ", " + table.Observers[table.Rows[d.First].Observer] + " and " +
              table.Observers[table.Rows[d.Second].Observer] + ": " + ClassicalText(d.Result);
    } else {
      text += ": undefined (needs two timings used, at sites of different sensitivity)";
    }
    Line(out, text);
  }
}

}  // namespace

SlopeParallax ParallaxOfSlope(bool defined, double slope, double error) {
  SlopeParallax p;
  // A slope that is not finite makes the result undefined even when defined is passed true. Every
  // field is then NaN.
  p.Defined = defined && std::isfinite(slope);
  if (!p.Defined) {
    p.Parallax = p.Error = p.AstronomicalUnit = p.AstronomicalUnitError = p.IauDeviation = NAN;
    return p;
  }
  const long double k = slope, e = error;
  // The slope k is the parallax in units of the IAU value. Example: k = 1.01 and error 0.02 give
  // 1.01 and 0.02 times that value, and an IAU deviation of (1.01 - 1) / 0.02 = 0.5.
  p.Parallax = k * geometry::IauSunParallax;
  p.Error = e * geometry::IauSunParallax;
  p.AstronomicalUnit = reduction::AstronomicalUnitOf(p.Parallax);
  // The astronomical unit gets the same relative error as the slope, e / |k|.
  p.AstronomicalUnitError = p.AstronomicalUnit * e / std::fabs(k);
  p.IauDeviation = (p.Parallax - geometry::IauSunParallax) / p.Error;
  return p;
}

SlopeParallax FittedParallax(const TimingFit& fit) {
  const SlopeFit& f = fit.Fit;
  ErrorSource source = ErrorSource::Formal;
  // The error passed in is the largest of the slope's errors, which the report calls "the largest
  // of the errors".
  return ParallaxOfSlope(f.Defined, f.Slope, LargestSlopeError(f, source));
}

std::string TimingAstronomicalUnitLine(const TimingFit& fit) {
  const SlopeParallax p = FittedParallax(fit);
  // Undefined without a parallax, and for a parallax of 0.
  if (!p.Defined || !std::isfinite(p.AstronomicalUnit) || !std::isfinite(p.AstronomicalUnitError)) {
    return "Astronomical unit: undefined";
  }
  return "Astronomical unit: " + Whole(p.AstronomicalUnit, "RE") + " +/- " +
         Whole(p.AstronomicalUnitError, "RE");
}

void WriteTimingReport(toolkit::OutputStream& out, const TimingTable& table, const TimingFit& fit,
                       const HalleyResult& halley,
                       const std::array<DelisleResult, ContactCount>& delisle) {
  // The sections are written in this order, each starting with its own blank line.
  WriteHeading(out, fit);
  WriteTallies(out, table, fit);
  WriteLeftOut(out, table, fit);
  WriteFit(out, table, fit);
  WriteClassical(out, table, halley, delisle);
}

}  // namespace campaign
