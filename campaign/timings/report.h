// The report of a campaign's contact timings for a person, on standard
// output: the timings used, rejected and not seen, the least-squares
// parallax and astronomical unit, and the classical methods beside them.
#ifndef CAMPAIGN_TIMINGS_REPORT_H_
#define CAMPAIGN_TIMINGS_REPORT_H_

#include <array>

#include "campaign/tables/timing_table.h"
#include "campaign/timings/classical_methods.h"
#include "campaign/timings/fit.h"
#include "toolkit/output_stream.h"

namespace campaign {

// A slope k as a parallax and an astronomical unit.
struct SlopeParallax {
  bool Defined = false;
  long double Parallax = 0.0L;          // arcseconds, k times the IAU value
  long double Error = 0.0L;             // arcseconds; NaN when undefined
  long double AstronomicalUnit = 0.0L;  // Earth radii
  long double AstronomicalUnitError = 0.0L;
  long double IauDeviation = 0.0L;  // (parallax - IAU value) / error
};

// ParallaxOfSlope: the parallax, the astronomical unit and their errors.
// Given:    slope, k; error, its error (NaN when unknown).
// Notes:    AU = AstronomicalUnitOf(k pi0), its error AU error / |k|.
SlopeParallax ParallaxOfSlope(bool defined, double slope, double error);

// FittedParallax: the least-squares result, its error the largest of the
// formal one (Birge-scaled) and the jackknifes over observers and over
// regions (LargestSlopeError).
SlopeParallax FittedParallax(const TimingFit& fit);

// WriteTimingReport: the whole report.
// Given:    table, fit, halley and delisle of the same timings.
// Notes:    Its first line that starts "Astronomical unit" is the
//           least-squares result, "Astronomical unit: N RE +/- M RE" in
//           whole Earth radii (or "Astronomical unit: undefined").  Lines
//           end in LF.
void WriteTimingReport(toolkit::OutputStream& out, const TimingTable& table, const TimingFit& fit,
                       const HalleyResult& halley,
                       const std::array<DelisleResult, ContactCount>& delisle);

// TimingAstronomicalUnitLine: the report's line of the astronomical unit
// by least squares, "Astronomical unit: 23481 RE +/- 120 RE" or
// "Astronomical unit: undefined", without its line end.
std::string TimingAstronomicalUnitLine(const TimingFit& fit);

}  // namespace campaign

#endif  // CAMPAIGN_TIMINGS_REPORT_H_
