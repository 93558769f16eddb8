#include "almanac/delta_t.h"

#include <gtest/gtest.h>

namespace {

struct DeltaTCase {
  double Year;
  double Seconds;
  double Tolerance;
};

// Expected values worked by hand from the sources named in delta_t.h.
const DeltaTCase Cases[] = {
    {1000.0, 1574.2, 1e-9},       // Espenak-Meeus 500-1600 at u = 0
    {1600.0, 120.0, 1e-9},        // 1600-1700 at t = 0
    {1750.0, 13.3701, 1e-3},      // 1700-1800 at t = 50
    {1899.99999, -2.7016, 1e-3},  // 1860-1900 at its end meets the observed -2.72
    {1950.0, 29.15, 1e-9},        // an observed value
    {2017.5, 68.50, 1e-9},        // halfway between 2015 (67.64) and 2020 (69.36)
    {2030.0, 77.6152, 1e-3},      // 2005-2050: 62.92 + 0.32217 t + 0.005589 t^2, t = 30
    {2100.0, 202.74, 1e-3},       // 2050-2150: -20 + 32 u^2 - 0.5628 (2150 - y), u = 2.8
    {3000.0, 4435.68, 1e-6},      // after 2150: -20 + 32 u^2, u = 11.8
};

TEST(DeltaT, ObservedValuesAndPolynomials) {
  for (const DeltaTCase& c : Cases) {
    EXPECT_NEAR(DeltaTSeconds(c.Year), c.Seconds, c.Tolerance) << c.Year;
  }
}

}  // namespace
