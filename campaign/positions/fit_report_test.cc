/*
 * Checks the exact text of WriteFitReport against a PositionFit filled in by hand, so that column
 * widths, rounding and each summary line can be read straight off the numbers. A second case turns
 * off dates, the ephemeris and definedness to reach the other branches of the layout and the
 * summary.
 */
#include "campaign/positions/fit_report.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

// Two rows of two dates, with chosen numbers: the fit is not run.
ObservationTable Table() {
  ObservationTable table;
  table.Observers = {"Zürich", "Cape Town"};
  table.HasDates = true;
  // 23 * 3600 + 50 * 60 seconds prints as "23:50:00", and the row's own date, the day before the
  // run's, fills the date column.
  Observation a{
      .Line = 2, .Observer = 0, .Date = {2012, 6, 5}, .SecondsOfDay = 23 * 3600 + 50 * 60};
  // 3600 + 5 seconds prints as "01:00:05".
  Observation b{.Line = 3, .Observer = 1, .Date = {2012, 6, 6}, .SecondsOfDay = 3600 + 5};
  table.Rows = {a, b};
  return table;
}

PositionModel Model() {
  PositionModel model;
  model.FromEphemeris = true;
  model.RunDate = {2012, 6, 6};
  // Two windows make the summary read "x and y in each of 2 hours of UT".
  model.Windows = {"2012-06-05 23:00 to 23:59 UT", "2012-06-06 01:00 to 01:59 UT"};
  model.Rows.resize(2);
  model.Rows[1].Window = 1;
  return model;
}

PositionFit Fit() {
  PositionFit fit;
  fit.Fit.Used = 3;
  fit.Fit.Rejected = 1;
  fit.Fit.ObserversUsed = 2;
  fit.Fit.Defined = true;
  fit.Fit.UnitSigma = 1.02;
  // A single scatter selects the robust wording; 0.000494 at five decimals prints as 0.00049.
  fit.Fit.Scatters = {0.000494};
  // Above 1, so the formal-error line says it was scaled by 1.42.
  fit.Fit.BirgeFactor = 1.42;
  // Times 8.794143": 0.032362", 0.035089", 0.017588".
  fit.Fit.SlopeError = 0.00368;
  fit.Fit.JackknifeError = 0.00399;
  fit.Fit.RegionJackknifeError = 0.002;
  // Only two regions bring the closing finding that the region jackknife says little.
  fit.Fit.RegionsUsed = 2;
  fit.Fit.WideRegionsUsed = 1;
  // A NaN jackknife prints as "1 wide region undefined".
  fit.Fit.WideRegionJackknifeError = NAN;
  // Observers as the source make the piS line name that jackknife and add the formal error,
  // 0.0324, printed as 0.032.
  fit.StatedSource = ErrorSource::Observers;
  fit.Coordinates = 4;
  fit.LeftOut = 0;
  fit.Observers = 2;
  fit.JackknifeError = true;
  // 0.000125 and 8.7645 are exact enough that the rounding, half away
  // from zero, is the hand's.
  fit.Rows = {
      {.X = FitVerdict::Used, .Y = FitVerdict::Used, .ResidualX = 0.000125, .ResidualY = -0.0004},
      {.X = FitVerdict::Used,
       .Y = FitVerdict::Rejected,
       .ResidualX = NAN,
       .ResidualY = 0.5,
       .SigmasY = 1140.86}};
  // At three decimals 8.7645 rounds half away from zero to 8.765, and 0.0351 rounds to 0.035.
  fit.Parallax = 8.7645L;
  fit.ParallaxError = 0.0351L;
  fit.FormalError = 0.0324L;
  // These print with no decimals: 23535 RE +/- 93 RE, and 150108656 km +/- 591810 km.
  fit.AstronomicalUnit = 23535.4L;
  fit.AstronomicalUnitError = 93.2L;
  fit.AstronomicalUnitKm = 150108656.2L;
  fit.AstronomicalUnitKmError = 591810.4L;
  // A deviation of -0.8666 reads "0.87 errors below it".
  fit.IauDeviation = -0.8666L;
  return fit;
}

TEST(FitReportTest, RowsAndSummary) {
  toolkit::OutputStream out;
  WriteFitReport(out, Table(), Model(), Fit());
  // The NaN ResidualX leaves Cape Town's x column blank, and SigmasY 1140.86 prints as 1140.9.
  EXPECT_EQ(out.Buffer,
            "Least squares: piS, and an offset of the planet's place in each hour of UT, fitted "
            "to every row's x and y\n"
            "Ephemeris: JPL DE405 (built in, 1959-12-10 to 2060-01-30)\n"
            "observer    date        time      residual x  residual y  status\n"
            "Zürich      2012-06-05  23:50:00     0.00013    -0.00040  used\n"
            "Cape Town   2012-06-06  01:00:05                 0.50000  y rejected (1140.9 sigma)\n"
            "\n"
            "Coordinates used, x and y of each row:          3 of 4 (1 rejected, 0 left out)\n"
            "Observers used:                                 2 of 2\n"
            "Offsets of the planet's place:                  x and y in each of 2 hours of UT\n"
            "Scatter of a coordinate:                        0.00049 solar radii, robust\n"
            "piS by least squares:                           8.765\" +/- 0.035\" (jackknife over "
            "observers); formal error 0.032\"\n"
            "Formal error of piS:                            0.032\" (scaled by sqrt(chi^2/nu) = "
            "1.42)\n"
            "Jackknifes of piS:                              over 2 observers 0.035\", 2 regions "
            "0.018\", 1 wide region undefined\n"
            "Astronomical unit: 23535 RE +/- 93 RE\n"
            "                   150108656 km +/- 591810 km\n"
            "IAU value of piS:                               8.794143\"; the least-squares value "
            "is 0.87 errors below it\n"
            "Only 2 regions (cells of about 10 degrees): the jackknife over regions says "
            "little\n");
  // The line alone, as the server shows it, is the report's.
  EXPECT_EQ(FitAstronomicalUnitLine(Fit()), "Astronomical unit: 23535 RE +/- 93 RE");
}

// From the setup answers there is no date column to show, the offsets are
// the times', and an undefined fit says so in every value.
TEST(FitReportTest, FromTheSetupAnswersAndUndefined) {
  ObservationTable table = Table();
  // With no dates here and FromEphemeris off below, the date column drops out of both the heads
  // and the rows.
  table.HasDates = false;
  // Uncertainties switch the scatter line to chi-squared, where 0.9701 prints as 0.97.
  table.HasUncertainties = true;
  PositionModel model = Model();
  model.FromEphemeris = false;
  // A single window gives "at 1 time" with no "each of".
  model.Windows = {"23:50:00"};
  PositionFit fit = Fit();
  const long double nan = std::nanl("");
  fit.JackknifeError = false;
  fit.StatedSource = ErrorSource::Formal;
  // Undefined leaves out the formal-error and jackknife lines, so the piS line is followed
  // directly by the astronomical unit.
  fit.Fit.Defined = false;
  fit.Fit.ChiSquarePerDegree = 0.9701;
  // Each NaN prints as "undefined", and a NaN deviation leaves the IAU line with the value alone.
  fit.Parallax = fit.ParallaxError = fit.FormalError = fit.AstronomicalUnit =
      fit.AstronomicalUnitError = fit.AstronomicalUnitKm = fit.AstronomicalUnitKmError =
          fit.IauDeviation = nan;
  toolkit::OutputStream out;
  WriteFitReport(out, table, model, fit);
  const std::string& text = out.Buffer;
  // A substring search checks only the lines that change; the leading "\n" makes each match start
  // at the beginning of a line.
  EXPECT_NE(text.find("\nobserver    time      residual x  residual y  status\n"
                      "Zürich      23:50:00     0.00013    -0.00040  used\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nOffsets of the planet's place:                  x and y at 1 time\n"),
            std::string::npos);
  EXPECT_NE(text.find("\nChi-squared per degree of freedom:              0.97 (against the "
                      "uncertainties given; 1 when they are right)\n"),
            std::string::npos);
  EXPECT_NE(text.find("\npiS by least squares:                           undefined +/- undefined "
                      "(formal error)\n"
                      "Astronomical unit: undefined +/- undefined\n"
                      "                   undefined +/- undefined\n"
                      "IAU value of piS:                               8.794143\"\n"),
            std::string::npos)
      << text;
  // The line shown on its own gives "undefined" just as the summary does.
  EXPECT_EQ(FitAstronomicalUnitLine(fit), "Astronomical unit: undefined +/- undefined");
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
