// The elements of the campaign's SVG pictures, each written as one line of
// the document, every coordinate in user units (pixels) with two decimals.
#ifndef CAMPAIGN_COMMON_SVG_WRITER_H_
#define CAMPAIGN_COMMON_SVG_WRITER_H_

#include <string>

#include "campaign/common/plot_scale.h"

namespace campaign {

// A rectangle of the canvas: a plot's frame or a panel's area.
struct SvgBox {
  long double Left, Top, Right, Bottom;
};

// SvgLine: a line from (x1, y1) to (x2, y2); style, its attributes
// ("stroke=\"black\"").
void SvgLine(std::string& svg, long double x1, long double y1, long double x2, long double y2,
             const std::string& style);

// SvgText: text, escaped, with its baseline starting at (x, y); attributes,
// if any, after the place ("text-anchor=\"middle\"").
void SvgText(std::string& svg, long double x, long double y, const std::string& text,
             const std::string& attributes = "");

// SvgCircle: a circle of radius r about (x, y); style, its attributes.
void SvgCircle(std::string& svg, long double x, long double y, long double r,
               const std::string& style);

// SvgFrame: the box filled with fill ("none" for none), stroked in black.
void SvgFrame(std::string& svg, const SvgBox& box, const char* fill);

// A plot's two axes: the ranges shown, about how many ticks each, and the
// titles (an empty XTitle: the x axis's ticks without numbers or title, for
// a plot above another that shares it).
struct PlotAxes {
  PlotRange X, Y;
  int XTicks = 6, YTicks = 6;
  std::string XTitle, YTitle;
};

// AxisTickLength: the length of a tick outside the frame, pixels.
constexpr long double AxisTickLength = 6.0L;

// SvgAxes: the frame of a plot in box, its ticks at round steps (RoundStep)
// with their numbers in the step's decimals, and the titles: x below, y
// turned along the left edge.
void SvgAxes(std::string& svg, const SvgBox& box, const PlotAxes& axes);

}  // namespace campaign

#endif  // CAMPAIGN_COMMON_SVG_WRITER_H_
