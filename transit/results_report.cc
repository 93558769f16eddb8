#include "transit/results_report.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "toolkit/console.h"
#include "transit/fixed_format.h"
#include "transit/message_catalog.h"
#include "transit/reduction.h"
#include "transit/text_layout.h"

namespace {

constexpr std::size_t LabelWidth = 60;
constexpr int ResultsHeaderSlot = 13;
constexpr int BetaSlot = 14;
constexpr int DeltaSlot = 15;
constexpr int ProjectedSlot = 16;
constexpr int ParallaxSlot = 17;
// One character wider than the padded labels.
constexpr std::string_view AstronomicalUnitLabel =
    "                                  1 Astronomical Unit (AU) : ";
constexpr std::string_view ArcsecondMark = "\"";
constexpr std::string_view EarthRadiiMark = " RE";
constexpr std::string_view Undefined = "undefined";
constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();

// One result line: the label (already padded), then the number and its unit,
// or the word undefined when the value is not a finite number.
void WriteResult(std::string_view label, long double value, std::size_t width, std::size_t decimals,
                 std::string_view unit) {
  WriteText(label);
  if (std::isfinite(value)) {
    WriteText(FormatFixed(value, width, decimals));
    WriteText(unit);
  } else {
    if (label.back() != ' ') WriteChar(' ');  // one blank after the label's colon
    WriteText(Undefined);
  }
  WriteText(LineEnd);
}

void WriteCatalogResult(const TransitData& data, int slot, long double value, std::size_t width,
                        std::size_t decimals, std::string_view unit) {
  WriteResult(PadLeft(CatalogText(data, slot), LabelWidth), value, width, decimals, unit);
}

// The astronomical unit in Earth radii: 1 over the parallax in radians, the
// parallax first divided by 3600, then multiplied by Deg.
long double AstronomicalUnit(long double sunParallax) {
  if (!std::isfinite(sunParallax) || sunParallax == 0.0L) return NaN;
  return 1.0L / ((sunParallax / ArcsecondsPerDegree) * Deg);
}

// Why a result is undefined, when one is.
std::string_view FaultText(ReductionFault fault) {
  switch (fault) {
    case ReductionFault::None:
      break;
    case ReductionFault::SitesCoincide:
      return "The two sites coincide: there is no baseline.";
    case ReductionFault::BaselineAlongSunLine:
      return "The baseline lies along the line to the Sun: its projection is zero.";
    case ReductionFault::RatioZero:
      return "The distance ratio rVenus/rEarth is zero.";
    case ReductionFault::ParallaxZero:
      return "The parallax of the Sun is zero: it gives no astronomical unit.";
    case ReductionFault::OutOfRange:
      return "A value lies beyond the range of the numbers.";
  }
  return {};
}

}  // namespace

void PrintResults(const TransitData& data) {
  const long double projected = data.SineW * data.Delta;  // sin W · Delta
  const long double unit = AstronomicalUnit(data.SunParallax);
  ReductionFault fault = data.Fault;
  if (fault == ReductionFault::None && data.SunParallax == 0.0L) {
    fault = ReductionFault::ParallaxZero;
  } else if (fault == ReductionFault::None && !(std::isfinite(projected) && std::isfinite(unit))) {
    fault = ReductionFault::OutOfRange;
  }

  WriteEmptyLine();
  WriteHeader(CatalogText(data, ResultsHeaderSlot));
  WriteCatalogResult(data, BetaSlot, data.Beta, 5, 1, ArcsecondMark);
  WriteCatalogResult(data, DeltaSlot, data.Delta, 5, 2, EarthRadiiMark);
  WriteCatalogResult(data, ProjectedSlot, projected, 5, 2, EarthRadiiMark);
  WriteEmptyLine();
  WriteCatalogResult(data, ParallaxSlot, data.SunParallax, 4, 1, ArcsecondMark);
  WriteResult(AstronomicalUnitLabel, unit, 5, 0, EarthRadiiMark);
  if (fault != ReductionFault::None) WriteLine(FaultText(fault));
  WriteEmptyLine();
}
