/*
 * Builds one warning line for each row that a reduction does not fully use, in the table's row
 * order. The table's time groups mark the rows alone at their instant. LeftOut gives the fit's
 * reason for keeping a row out, Rejected describes a rejected coordinate, and LeftOutSummary gives
 * the summary shared by each kind of warning. Opening supplies the prefix that every text starts
 * with. A row can produce two warnings: one for being alone, then one for being kept out or
 * rejected.
 */
#include "campaign/positions/row_warnings.h"

#include <algorithm>
#include <cmath>

#include "almanac/site_place.h"
#include "campaign/common/csv_fields.h"
#include "campaign/positions/pair_reduction.h"
#include "reduction/fixed_format.h"
#include "toolkit/clock_time.h"
#include "toolkit/shown_text.h"

namespace campaign {

namespace {

constexpr std::string_view NotInTheFit = ": not in the fit";
constexpr std::size_t ResidualDecimals = 5;
constexpr std::size_t SigmaDecimals = 1;
constexpr std::size_t AltitudeDecimals = 1;

// Builds the prefix "LINE: observer 'NAME' at [DATE ]TIME: ". The date and its trailing blank
// appear only when the table has dates.
std::string Opening(const ObservationTable& table, std::size_t row) {
  const Observation& o = table.Rows[row];
  const std::string date = table.HasDates ? almanac::DateText(o.Date) + " " : std::string();
  return std::to_string(o.Line) + ": observer '" +
         toolkit::ShownUtf8Excerpt(table.Observers[o.Observer]) + "' at " + date +
         toolkit::TimeOfDayText(o.SecondsOfDay) + ": ";
}

// Why the fit kept the row out, or nothing when it took it.
std::string LeftOut(const ObservationTable& table, const PositionModel& model,
                    const PositionFit& fit, std::size_t row) {
  const Observation& o = table.Rows[row];
  // An empty result means the fit took the row; RowWarnings relies on this to pass on to its
  // rejection check.
  switch (fit.Rows[row].LeftOut) {
    case RowLeftOut::No:
      return {};
    case RowLeftOut::TooFar:
      return "farther than " + reduction::FormatFixed(almanac::FarthestSiteRe, 0, 0) +
             " Earth radii from the geocentre, beyond the ephemeris's sites";
    case RowLeftOut::NotModelled:
      return "its values give no place of the planet";
    case RowLeftOut::OffDisc:
      return "the place x = " + CsvDouble(static_cast<double>(o.X)) +
             ", y = " + CsvDouble(static_cast<double>(o.Y)) + " is off the disc (x^2 + y^2 > 1)";
    case RowLeftOut::SunDown:
      return "the Sun is " +
             reduction::FormatFixed(std::fabs(model.Rows[row].SunAltitudeDeg), 0,
                                    AltitudeDecimals) +
             " degrees below the horizon there";
    // Names the row's window of offsets, looked up in model.Windows through the row's Window
    // index.
    case RowLeftOut::Alone:
      return "no other row in the fit shares its offsets (" +
             model.Windows[model.Rows[row].Window] + ")";
  }
  // Reached only for a value outside the listed enumerators, and then it is treated as "taken".
  return {};
}

std::string Rejected(const RowOutcome& r) {
  const bool x = r.X == FitVerdict::Rejected, y = r.Y == FitVerdict::Rejected;
  // Residuals are written with five decimals (solar radii), and the multiples of the scatter with
  // one.
  const auto residual = [](double v) { return reduction::FormatFixed(v, 0, ResidualDecimals); };
  const auto sigmas = [](double v) { return reduction::FormatFixed(v, 0, SigmaDecimals); };
  // The fit's scatter is undefined when too few coordinates are left.
  const bool scatter = std::isfinite(x ? r.SigmasX : r.SigmasY);
  // When both coordinates are rejected, the finiteness of SigmasX alone decides whether both
  // scatter multiples are printed.
  if (x && y) {
    return "x and y rejected by the fit: residuals " + residual(r.ResidualX) + " and " +
           residual(r.ResidualY) + " solar radii" +
           (scatter ? ", " + sigmas(r.SigmasX) + " and " + sigmas(r.SigmasY) + " times the scatter"
                    : std::string());
  }
  return std::string(x ? "x" : "y") + " rejected by the fit: residual " +
         residual(x ? r.ResidualX : r.ResidualY) + " solar radii" +
         (scatter ? ", " + sigmas(x ? r.SigmasX : r.SigmasY) + " times the scatter"
                  : std::string());
}

// What the rows kept out of the fit for one reason share, after their count.
std::string LeftOutSummary(RowLeftOut why) {
  // Each kind of leaving out has its own summary; No falls through to the generic wording.
  switch (why) {
    case RowLeftOut::TooFar:
      return "rows are farther than the ephemeris's sites and are not in the fit";
    case RowLeftOut::NotModelled:
      return "rows give no place of the planet and are not in the fit";
    case RowLeftOut::OffDisc:
      return "rows have a place off the disc and are not in the fit";
    case RowLeftOut::SunDown:
      return "rows are at a time the Sun was below their horizon and are not in the fit";
    case RowLeftOut::Alone:
      return "rows share their offsets with no other row and are not in the fit";
    case RowLeftOut::No:
      break;
  }
  return "rows are not in the fit";
}

}  // namespace

std::vector<RowWarning> RowWarnings(const ObservationTable& table, const PositionModel& model,
                                    const PositionFit& fit) {
  // A row counts as lone only when its time group holds it alone. A row in no group stays false.
  std::vector<bool> lone(table.Rows.size(), false);
  for (const TimeGroup& group : table.Groups) {
    if (group.Rows.size() == 1) lone[group.Rows.front()] = true;
  }
  std::vector<RowWarning> warnings;
  // Each warning takes its Line from the table row and its Text from Opening plus the reason.
  const auto add = [&](std::size_t row, const std::string& what, std::string summary) {
    warnings.push_back({.Line = table.Rows[row].Line,
                        .Text = Opening(table, row) + what,
                        .Summary = std::move(summary)});
  };
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    const std::string leftOut = LeftOut(table, model, fit, i);
    // Alone in its instant and so in its offsets: one line says both.
    if (lone[i] && fit.Rows[i].LeftOut == RowLeftOut::Alone && !model.FromEphemeris) {
      add(i, std::string(LoneRowReason) + " and not in the fit",
          "rows have no other observer at their instant and are in no pair and not in the fit");
      continue;
    }
    if (lone[i]) {
      add(i, std::string(LoneRowReason),
          "rows have no other observer at their instant and are in no pair");
    }
    // Being kept out takes precedence over rejection, so only rows the fit took are checked for a
    // rejected coordinate.
    if (!leftOut.empty()) {
      add(i, leftOut + std::string(NotInTheFit), LeftOutSummary(fit.Rows[i].LeftOut));
    } else if (fit.Rows[i].X == FitVerdict::Rejected || fit.Rows[i].Y == FitVerdict::Rejected) {
      add(i, Rejected(fit.Rows[i]), "rows have a coordinate rejected by the fit");
    }
  }
  return warnings;
}

}  // namespace campaign
