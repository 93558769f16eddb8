// The scales of a plot's axes: a round step for the ticks, the ticks within
// a range, and a value carried onto the canvas.
#ifndef CAMPAIGN_COMMON_PLOT_SCALE_H_
#define CAMPAIGN_COMMON_PLOT_SCALE_H_

#include <string>
#include <vector>

namespace campaign {

struct PlotRange {
  long double Low = 0.0L, High = 1.0L;
};

// RoundStep: 1, 2 or 5 times a power of ten that cuts span into about
// ticks steps.
// Given:    span > 0; ticks > 0.
long double RoundStep(long double span, int ticks);

// StepDecimals: the decimals that show every multiple of step exactly.
int StepDecimals(long double step);

// PlotTicks: the multiples of step within range, each a whole number of
// steps (zero as 0, not -0).
std::vector<long double> PlotTicks(PlotRange range, long double step);

// PlotPosition: value carried from range onto the canvas from to0 to to1.
long double PlotPosition(long double value, PlotRange range, long double to0, long double to1);

// PaddedRange: low to high widened by margin of its span on both sides; a
// range of no span is widened by 1 on both sides.
PlotRange PaddedRange(long double low, long double high, long double margin);

// SvgNumber: a canvas coordinate with two decimals.
std::string SvgNumber(long double value);

// FixedText: value with decimals, as %.*Lf writes it.
std::string FixedText(long double value, int decimals);

}  // namespace campaign

#endif  // CAMPAIGN_COMMON_PLOT_SCALE_H_
