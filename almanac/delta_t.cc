#include "almanac/delta_t.h"

#include <array>
#include <cstddef>

#include <erfam.h>

namespace almanac {

namespace {

constexpr double DaysPerJulianYear = 365.25;
constexpr double J2000Year = 2000.0;

// TT - UT1 at the start of every fifth year from 1900, seconds: to 1960 the
// observed values of the Astronomical Almanac's table of Delta T; from 1965
// the IERS Earth orientation series (EOP C04 and, for 2025, Bulletin A),
// TT - UT1 = 32.184 s + (TAI - UTC) - (UT1 - UTC).
constexpr double FirstObservedYear = 1900.0;
constexpr double ObservedStep = 5.0;
constexpr std::array<double, 26> Observed = {
    -2.72, 3.86,  10.46, 17.20, 21.16, 23.62, 24.02, 23.93, 24.33, 26.77, 29.15, 31.07, 33.15,
    35.73, 40.18, 45.48, 50.54, 54.34, 56.86, 60.78, 63.83, 64.69, 66.07, 67.64, 69.36, 69.14};
constexpr double LastObservedYear =
    FirstObservedYear + ObservedStep * static_cast<double>(Observed.size() - 1);

// The polynomial in u of the coefficients, lowest power first.
template <std::size_t N>
double Polynomial(const std::array<double, N>& c, double u) {
  double sum = 0.0;
  for (std::size_t i = N; i-- > 0;) sum = sum * u + c[i];
  return sum;
}

// The long-term parabola of Morrison and Stephenson, c0 + c2 u^2 seconds in
// u = (year - 1820) / 100, and its rate, seconds per year.
constexpr double LongTermYear = 1820.0;
constexpr double YearsPerCentury = 100.0;
constexpr double LongTermC0 = -20.0;
constexpr double LongTermC2 = 32.0;

double LongTerm(double year) {
  const double u = (year - LongTermYear) / YearsPerCentury;
  return LongTermC0 + LongTermC2 * u * u;
}

double LongTermRate(double year) {
  const double u = (year - LongTermYear) / YearsPerCentury;
  return 2.0 * LongTermC2 * u / YearsPerCentury;
}

// Espenak and Meeus: the polynomials for the years before 1900.
double BeforeObserved(double y) {
  if (y < 500.0) {
    return Polynomial(
        std::array{10583.6, -1014.41, 33.78311, -5.952053, -0.1798452, 0.022174192, 0.0090316521},
        y / 100.0);
  }
  if (y < 1600.0) {
    return Polynomial(
        std::array{1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998, 0.0083572073},
        (y - 1000.0) / 100.0);
  }
  if (y < 1700.0) return Polynomial(std::array{120.0, -0.9808, -0.01532, 1.0 / 7129.0}, y - 1600.0);
  if (y < 1800.0) {
    return Polynomial(std::array{8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000.0},
                      y - 1700.0);
  }
  if (y < 1860.0) {
    return Polynomial(std::array{13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272,
                                 -0.0000001699, 0.000000000875},
                      y - 1800.0);
  }
  return Polynomial(std::array{7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174.0},
                    y - 1860.0);
}

// The year at which the continuation of the observed values meets the
// long-term parabola.
constexpr double TrendYear = 2150.0;

// From the last observed value to the parabola: the cubic of Hermite with
// the value and rate of the last observed years at its start and those of
// the parabola at its end, in t = 0 to 1 over the span.
double AfterObserved(double y) {
  if (y >= TrendYear) return LongTerm(y);
  const double span = TrendYear - LastObservedYear;
  const double p0 = Observed[Observed.size() - 1];
  const double m0 = span * (p0 - Observed[Observed.size() - 2]) / ObservedStep;
  const double p1 = LongTerm(TrendYear);
  const double m1 = span * LongTermRate(TrendYear);
  const double t = (y - LastObservedYear) / span;
  return Polynomial(std::array{p0, m0, 3.0 * (p1 - p0) - 2.0 * m0 - m1, 2.0 * (p0 - p1) + m0 + m1},
                    t);
}

// The growth of the uncertainty of the forecast, seconds per year.
constexpr double UncertaintyPerYear = 0.5;

}  // namespace

double DeltaTYear(double utA, double utB) {
  return J2000Year + ((utA - ERFA_DJ00) + utB) / DaysPerJulianYear;
}

double DeltaTSeconds(double year) {
  if (year < FirstObservedYear) return BeforeObserved(year);
  if (year >= LastObservedYear) return AfterObserved(year);
  const double steps = (year - FirstObservedYear) / ObservedStep;
  const auto i = static_cast<std::size_t>(steps);
  const double f = steps - static_cast<double>(i);
  return Observed[i] + f * (Observed[i + 1] - Observed[i]);
}

double DeltaTUncertaintySeconds(double year) {
  if (year <= LastObservedYear) return 0.0;
  return UncertaintyPerYear * (year - LastObservedYear);
}

}  // namespace almanac
