#include "almanac/delta_t.h"

#include <gtest/gtest.h>

#include <erfam.h>

namespace almanac {

namespace TRANSIT_TEST_FILE {

struct DeltaTCase {
  double Year;
  double Seconds;
  double Tolerance;
};

// Expected values worked by hand from the sources named in delta_t.h.
//
// After 2025 the cubic in t = (year - 2025) / 125 from p0 = 69.14 s (2025),
// m0 = 125 (69.14 - 69.36) / 5 = -5.5 s (the last five-year rate over the
// span) to the parabola at 2150, u = 3.3: p1 = -20 + 32 u^2 = 328.48 s,
// m1 = 125 * 64 u / 100 = 264 s.  Its coefficients:
//   p0 = 69.14, m0 = -5.5,
//   3 (p1 - p0) - 2 m0 - m1 = 778.02 + 11 - 264 = 525.02,
//   2 (p0 - p1) + m0 + m1 = -518.68 - 5.5 + 264 = -260.18.
const DeltaTCase Cases[] = {
    {1000.0, 1574.2, 1e-9},       // Espenak-Meeus 500-1600 at u = 0
    {1600.0, 120.0, 1e-9},        // 1600-1700 at t = 0
    {1750.0, 13.3701, 1e-3},      // 1700-1800 at t = 50
    {1899.99999, -2.7016, 1e-3},  // 1860-1900 at its end meets the observed -2.72
    {1950.0, 29.15, 1e-9},        // an observed value
    {2017.5, 68.50, 1e-9},        // halfway between 2015 (67.64) and 2020 (69.36)
    {2025.0, 69.14, 1e-9},        // the last observed value, t = 0
    // t = 0.056: 69.14 - 0.308 + 525.02 * 0.003136 - 260.18 * 0.000175616
    {2032.0, 70.43277, 1e-4},
    // t = 0.2: 69.14 - 1.1 + 525.02 * 0.04 - 260.18 * 0.008
    {2050.0, 86.95936, 1e-4},
    // t = 0.6: 69.14 - 3.3 + 525.02 * 0.36 - 260.18 * 0.216
    {2100.0, 198.64832, 1e-4},
    {2150.0, 328.48, 1e-6},   // the parabola, u = 3.3
    {3000.0, 4435.68, 1e-6},  // the parabola, u = 11.8
};

TEST(DeltaT, ObservedValuesPolynomialsAndForecast) {
  for (const DeltaTCase& c : Cases) {
    EXPECT_NEAR(DeltaTSeconds(c.Year), c.Seconds, c.Tolerance) << c.Year;
  }
}

// Neither the value nor its rate jumps where the forecast takes over from
// the observed values, nor where the parabola takes over from the forecast.
// The rates are differences over a hundredth of a year on each side; over a
// whole year on each side they part only by the forecast's curvature,
// 2 * 525.02 / 125^2 = 0.067 s per year per year.
TEST(DeltaT, NoJumpWhereTheForecastBeginsOrEnds) {
  const double small = 0.01;
  for (const double year : {2025.0, 2150.0}) {
    const double at = DeltaTSeconds(year);
    EXPECT_NEAR(DeltaTSeconds(year - 1e-6), at, 1e-5) << year;
    const double before = (at - DeltaTSeconds(year - small)) / small;
    const double after = (DeltaTSeconds(year + small) - at) / small;
    EXPECT_NEAR(before, after, 2e-3) << year;
  }
  const double yearBefore = DeltaTSeconds(2025.0) - DeltaTSeconds(2024.0);
  const double yearAfter = DeltaTSeconds(2026.0) - DeltaTSeconds(2025.0);
  EXPECT_NEAR(yearBefore, -0.044, 1e-9);
  // 2026, t = 0.008: -0.044 + 525.02 * 0.000064 - 260.18 * 0.000000512
  EXPECT_NEAR(yearAfter, -0.010532, 1e-5);
}

// From 2150 on the value is the long-term parabola's.
TEST(DeltaT, FarFutureIsTheLongTermParabola) {
  for (const double year : {2150.0, 2200.0, 2500.0, 3000.0}) {
    const double u = (year - 1820.0) / 100.0;
    EXPECT_DOUBLE_EQ(DeltaTSeconds(year), -20.0 + 32.0 * u * u) << year;
  }
}

struct UncertaintyCase {
  double Year;
  double Seconds;
};

// 0.5 s for each year after 2025.0, nothing up to it.
const UncertaintyCase Uncertainties[] = {
    {1000.0, 0.0}, {1950.0, 0.0},  {2025.0, 0.0},   {2026.0, 0.5},
    {2032.0, 3.5}, {2150.0, 62.5}, {3000.0, 487.5},
};

TEST(DeltaT, UncertaintyGrowsAfterTheLastObservedValue) {
  for (const UncertaintyCase& c : Uncertainties) {
    EXPECT_NEAR(DeltaTUncertaintySeconds(c.Year), c.Seconds, 1e-9) << c.Year;
  }
}

// J2000.0 is 2000.0 however the Julian date is split; a Julian year later
// is 2001.0, and 2032-11-13 0 h UT (MJD 63549) is 2032.866...
TEST(DeltaT, YearOfAJulianDate) {
  EXPECT_DOUBLE_EQ(DeltaTYear(ERFA_DJ00, 0.0), 2000.0);
  EXPECT_DOUBLE_EQ(DeltaTYear(ERFA_DJM0, ERFA_DJM00), 2000.0);
  EXPECT_DOUBLE_EQ(DeltaTYear(ERFA_DJM0, ERFA_DJM00 + 365.25), 2001.0);
  // (63549 - 51544.5) / 365.25 = 12004.5 / 365.25 = 32.86653...
  EXPECT_NEAR(DeltaTYear(ERFA_DJM0, 63549.0), 2032.866530, 1e-6);
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace almanac
