/*
 * Writes the least-squares section of the report from a finished PositionFit. WriteFitReport puts
 * out a heading, one fixed-width line per table row and a blank line, then WriteSummary's labelled
 * lines. The column widths are worked out once in RowLayout and shared by the column heads and
 * every row, so headings and values line up. Numbers go through the shared summary helpers with
 * the units from PositionUnits. FitAstronomicalUnitLine gives the Earth-radii line both to the
 * summary and to callers that show it alone.
 */
#include "campaign/positions/fit_report.h"

#include <cmath>
#include <string>
#include <string_view>

#include "almanac/ephemeris.h"
#include "campaign/common/fit_findings.h"
#include "campaign/positions/text_report.h"
#include "reduction/fixed_format.h"
#include "toolkit/clock_time.h"

namespace campaign {

namespace {

constexpr std::string_view Gap = "  ";
constexpr std::string_view ObserverHeading = "observer";
// The date and time headings are padded to the width of their values, "2012-06-05" and "23:50:00",
// so each value fills its column exactly.
constexpr std::string_view DateHeading = "date      ";
constexpr std::string_view TimeHeading = "time    ";
// The lengths of these two headings set the width that WriteRow right-aligns each residual in.
constexpr std::string_view ResidualXHeading = "residual x";
constexpr std::string_view ResidualYHeading = "residual y";
constexpr std::string_view StatusHeading = "status";
constexpr std::size_t ResidualDecimals = 5;  // solar radii: 1e-5 is 0.01"
constexpr std::size_t ScatterDecimals = 5;
// Chi-squared per degree of freedom is a ratio near 1 and gets two decimals; a scatter in solar
// radii gets five.
constexpr std::size_t UnitScatterDecimals = 2;

struct RowLayout {
  std::size_t NameWidth = 0;
  bool Dates = false;
};

// A date column is shown when the model comes from the ephemeris or the table has dates; a fit
// from setup answers with undated rows has none.
RowLayout MakeRowLayout(const ObservationTable& table, const PositionModel& model) {
  return {.NameWidth = MakePairLineLayout(table).NameWidth,
          .Dates = model.FromEphemeris || table.HasDates};
}

// A NaN residual, from a row with no model or whose window has no offset, prints as empty, so its
// column is only padding.
std::string Residual(double value) {
  return std::isfinite(value) ? reduction::FormatFixed(value, 0, ResidualDecimals) : std::string();
}

void WriteHeading(toolkit::OutputStream& out, const PositionModel& model) {
  toolkit::Write(
      out, model.FromEphemeris
               ? "Least squares: piS, and an offset of the planet's place in each hour of UT, "
                 "fitted to every row's x and y"
               : "Least squares: piS, and the planet's place at each time, fitted to every "
                 "row's x and y");
  toolkit::Write(out, '\n');
  if (model.FromEphemeris) {
    // The ephemeris of the run's date at 0 h UT: a campaign's rows lie
    // within hours of it.
    toolkit::Write(out, almanac::EphemerisLine(almanac::InstantOf(model.RunDate, 0).TtB));
    toolkit::Write(out, '\n');
  }
}

void WriteColumnHeads(toolkit::OutputStream& out, const RowLayout& layout) {
  WritePaddedRight(out, ObserverHeading, layout.NameWidth);
  if (layout.Dates) {
    toolkit::Write(out, Gap);
    toolkit::Write(out, DateHeading);
  }
  toolkit::Write(out, Gap);
  toolkit::Write(out, TimeHeading);
  for (std::string_view heading : {ResidualXHeading, ResidualYHeading}) {
    toolkit::Write(out, Gap);
    toolkit::Write(out, heading);
  }
  toolkit::Write(out, Gap);
  toolkit::Write(out, StatusHeading);
  toolkit::Write(out, '\n');
}

// The steps here must match WriteColumnHeads one for one: the name is padded right to NameWidth
// and the residuals are padded left to their headings' lengths, so a value such as 0.00013 ends
// under the heading's last letter.
void WriteRow(toolkit::OutputStream& out, const RowLayout& layout, const ObservationTable& table,
              const PositionModel& model, const PositionFit& fit, std::size_t i) {
  const Observation& row = table.Rows[i];
  WriteNameColumn(out, table.Observers[row.Observer], layout.NameWidth);
  if (layout.Dates) {
    toolkit::Write(out, Gap);
    toolkit::Write(out, RowDate(table, model, i));
  }
  toolkit::Write(out, Gap);
  toolkit::Write(out, toolkit::TimeOfDayText(row.SecondsOfDay));
  toolkit::Write(out, Gap);
  WritePaddedLeft(out, Residual(fit.Rows[i].ResidualX), ResidualXHeading.size());
  toolkit::Write(out, Gap);
  WritePaddedLeft(out, Residual(fit.Rows[i].ResidualY), ResidualYHeading.size());
  toolkit::Write(out, Gap);
  toolkit::Write(out, RowStatus(model, fit, i));
  toolkit::Write(out, '\n');
}

// These units are passed to FormalErrorText, JackknifesText and FindingLines, so those lines use
// this report's words and decimals.
FindingUnits PositionUnits() {
  return {.Residual = " solar radii",
          .ResidualDecimals = ResidualDecimals,
          .TwoAxes = true,
          .Row = "position",
          .Rows = "positions",
          .ParallaxDecimals = ParallaxDecimals,
          .UnitParallax = UnitParallaxArcsec(),
          .ObserverHint = ": a camera turned, or a clock off?"};
}

// The error the result carries, as the piS line names it.
std::string StatedErrorText(const PositionFit& fit) {
  // Only a jackknife source shows the formal error beside it; ErrorSource::Formal, and any value
  // not listed, ends with the plain tag.
  switch (fit.StatedSource) {
    case ErrorSource::Observers:
      return " (jackknife over observers); formal error " +
             SummaryQuantity(fit.FormalError, ParallaxDecimals, ArcsecondMark);
    case ErrorSource::Regions:
      return " (jackknife over regions); formal error " +
             SummaryQuantity(fit.FormalError, ParallaxDecimals, ArcsecondMark);
    case ErrorSource::WideRegions:
      return " (jackknife over wide regions); formal error " +
             SummaryQuantity(fit.FormalError, ParallaxDecimals, ArcsecondMark);
    case ErrorSource::Formal:
      break;
  }
  return " (formal error)";
}

// For example, Count(1, "time", "times") gives "1 time" and Count(2, "hour", "hours") gives "2
// hours".
std::string Count(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

void WriteSummary(toolkit::OutputStream& out, const ObservationTable& table,
                  const PositionModel& model, const PositionFit& fit) {
  const SlopeFit& f = fit.Fit;
  WriteSummaryLine(out, "Coordinates used, x and y of each row:",
                   std::to_string(f.Used) + " of " + std::to_string(fit.Coordinates) + " (" +
                       std::to_string(f.Rejected) + " rejected, " + std::to_string(fit.LeftOut) +
                       " left out)");
  WriteSummaryLine(out, "Observers used:",
                   std::to_string(f.ObserversUsed) + " of " + std::to_string(fit.Observers));
  const std::size_t windows = model.Windows.size();
  // With one window "each of" is dropped: "x and y at 1 time", but "x and y in each of 2 hours of
  // UT".
  const std::string each = windows == 1 ? "" : "each of ";
  WriteSummaryLine(out, "Offsets of the planet's place:",
                   model.FromEphemeris
                       ? "x and y in " + each + Count(windows, "hour", "hours") + " of UT"
                       : "x and y at " + each + Count(windows, "time", "times"));
  // When uncertainties are given, the fit's chi-squared per degree of freedom is shown; otherwise
  // a scatter in solar radii.
  if (table.HasUncertainties) {
    WriteSummaryLine(out, "Chi-squared per degree of freedom:",
                     SummaryQuantity(f.ChiSquarePerDegree, UnitScatterDecimals,
                                     " (against the uncertainties given; 1 when they are right)"));
  } else {
    // Exactly one scatter is taken as the robust one and printed, e.g. 0.000494 as "0.00049 solar
    // radii, robust"; any other count prints UnitSigma without that word.
    const bool robust = f.Scatters.size() == 1;
    WriteSummaryLine(out, "Scatter of a coordinate:",
                     SummaryQuantity(robust ? f.Scatters[0] : f.UnitSigma, ScatterDecimals,
                                     robust ? " solar radii, robust" : " solar radii"));
  }
  WriteSummaryLine(
      out, "piS by least squares:",
      SummaryWithError(fit.Parallax, fit.ParallaxError, ParallaxDecimals, ArcsecondMark) +
          StatedErrorText(fit));
  // An undefined fit leaves out the formal-error and jackknife lines altogether, and its piS line
  // reads "undefined +/- undefined".
  if (f.Defined) {
    WriteSummaryLine(out, "Formal error of piS:", FormalErrorText(f, PositionUnits()));
    WriteSummaryLine(out, "Jackknifes of piS:", JackknifesText(f, PositionUnits()));
  }
  // The astronomical unit's line stands whole, not in the column, so that
  // it reads the same in every reduction's summary.
  const std::string label = std::string(AstronomicalUnitLabel) + " ";
  toolkit::Write(out, FitAstronomicalUnitLine(fit));
  toolkit::Write(out, '\n');
  // The second line is indented by the label and its space, so the km value starts in the same
  // column as the value in Earth radii above it.
  toolkit::Write(out, std::string(label.size(), ' '));
  toolkit::Write(out,
                 SummaryWithError(fit.AstronomicalUnitKm, fit.AstronomicalUnitKmError, 0, " km"));
  toolkit::Write(out, '\n');
  WriteSummaryLine(out,
                   "IAU value of piS:", IauComparison(fit.IauDeviation, "the least-squares value"));
  // The findings, such as too few regions for the region jackknife, follow as whole lines after
  // the labelled ones.
  for (const std::string& line : FindingLines(f, table.Observers, PositionUnits())) {
    toolkit::Write(out, line);
    toolkit::Write(out, '\n');
  }
}

}  // namespace

// WriteSummary calls this too, so the line shown on its own and the line in the report are the
// same text.
std::string FitAstronomicalUnitLine(const PositionFit& fit) {
  return std::string(AstronomicalUnitLabel) + " " +
         SummaryWithError(fit.AstronomicalUnit, fit.AstronomicalUnitError, 0, " RE");
}

void WriteFitReport(toolkit::OutputStream& out, const ObservationTable& table,
                    const PositionModel& model, const PositionFit& fit) {
  const RowLayout layout = MakeRowLayout(table, model);
  WriteHeading(out, model);
  WriteColumnHeads(out, layout);
  // Index i is used in table.Rows, fit.Rows and the model alike, so fit.Rows must have an entry
  // for every table row.
  for (std::size_t i = 0; i < table.Rows.size(); ++i) WriteRow(out, layout, table, model, fit, i);
  toolkit::Write(out, '\n');
  WriteSummary(out, table, model, fit);
}

}  // namespace campaign
