/*
 * Turns a data range into a plot axis. RoundStep picks a tick step of 1, 2 or 5 times a power of
 * ten, and StepDecimals gives the decimals its labels need. PlotTicks lists the whole multiples of
 * the step inside the range, and PlotPosition maps a value linearly onto canvas coordinates.
 * PaddedRange widens the data range so points sit off the edges, and FixedText and SvgNumber print
 * numbers with fixed decimals.
 */
#include "campaign/common/plot_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace campaign {

namespace {

// A step of this part of a decade or less shows with the decimals of the
// decade below it.
constexpr long double DecadeRounding = 1e-9L;

}  // namespace

// Normalises the raw step into [1, 10) and rounds to 1, 2, 5 or 10; e.g. span 0.96 over 6 ticks
// gives raw 0.16, normal 1.6, factor 2, step 0.2.
long double RoundStep(long double span, int ticks) {
  const long double raw = span / ticks;
  const long double magnitude = std::pow(10.0L, std::floor(std::log10(raw)));
  const long double normal = raw / magnitude;
  const long double factor = normal < 1.5L   ? 1.0L
                             : normal < 3.0L ? 2.0L
                             : normal < 7.0L ? 5.0L
                                             : 10.0L;
  return factor * magnitude;
}

int StepDecimals(long double step) {
  // The nudge keeps a power of ten whose log10 lands just below the integer from gaining a
  // decimal; step 0.2 gives floor(-0.699) = -1, one decimal, and 500 gives 0.
  return std::max(0, static_cast<int>(-std::floor(std::log10(step) + DecadeRounding)));
}

std::vector<long double> PlotTicks(PlotRange range, long double step) {
  std::vector<long double> ticks;
  // Counting whole steps k keeps every tick an exact multiple with no sum drifting; ceil(-0.4) is
  // -0, and -0 times step stays -0, hence the test for zero.
  for (long double k = std::ceil(range.Low / step); k * step <= range.High; k += 1.0L) {
    ticks.push_back(k == 0.0L ? 0.0L : k * step);
  }
  return ticks;
}

long double PlotPosition(long double value, PlotRange range, long double to0, long double to1) {
  return to0 + (value - range.Low) / (range.High - range.Low) * (to1 - to0);
}

PlotRange PaddedRange(long double low, long double high, long double margin) {
  // Also takes reversed or NaN bounds; low = high = 3 gives 2 to 4.
  if (!(high > low)) return {low - 1.0L, high + 1.0L};
  const long double pad = (high - low) * margin;
  return {low - pad, high + pad};
}

std::string SvgNumber(long double value) { return FixedText(value, 2); }

std::string FixedText(long double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, value);
  return buffer;
}

}  // namespace campaign
