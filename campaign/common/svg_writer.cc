/*
 * Appends SVG elements as text to a caller's string: lines, text, circles and framed rectangles,
 * each ending in a line break, with every coordinate formatted by SvgNumber. SvgAxes builds on the
 * others. It draws the frame, then the x ticks along the bottom edge and the y ticks along the
 * left edge, placing each tick value in the box with PlotPosition, and then the titles. Only text
 * content passes through XmlEscaped; style and attribute strings are copied as given, so callers
 * must pass them well formed.
 */
#include "campaign/common/svg_writer.h"

#include "campaign/common/xml_text.h"

namespace campaign {

// The elements are appended piece by piece, with no text made between: a
// campaign's picture holds 100,000 of them.
void SvgLine(std::string& svg, long double x1, long double y1, long double x2, long double y2,
             const std::string& style) {
  svg += "<line x1=\"";
  svg += SvgNumber(x1);
  svg += "\" y1=\"";
  svg += SvgNumber(y1);
  svg += "\" x2=\"";
  svg += SvgNumber(x2);
  svg += "\" y2=\"";
  svg += SvgNumber(y2);
  svg += "\" ";
  svg += style;
  svg += "/>\n";
}

void SvgText(std::string& svg, long double x, long double y, const std::string& text,
             const std::string& attributes) {
  // Attributes, when given, follow the y attribute after a single space; an empty string adds no
  // space, giving <text x="90.00" y="22.00"> as the test expects.
  svg += "<text x=\"" + SvgNumber(x) + "\" y=\"" + SvgNumber(y) + "\"" +
         (attributes.empty() ? "" : " " + attributes) + ">" + XmlEscaped(text) + "</text>\n";
}

void SvgCircle(std::string& svg, long double x, long double y, long double r,
               const std::string& style) {
  svg += "<circle cx=\"";
  svg += SvgNumber(x);
  svg += "\" cy=\"";
  svg += SvgNumber(y);
  svg += "\" r=\"";
  svg += SvgNumber(r);
  svg += "\" ";
  svg += style;
  svg += "/>\n";
}

void SvgFrame(std::string& svg, const SvgBox& box, const char* fill) {
  // Width and height come from the box's edges: a box from (90, 80) to (570, 530) gives width 480
  // and height 450.
  svg += "<rect x=\"" + SvgNumber(box.Left) + "\" y=\"" + SvgNumber(box.Top) + "\" width=\"" +
         SvgNumber(box.Right - box.Left) + "\" height=\"" + SvgNumber(box.Bottom - box.Top) +
         "\" fill=\"" + fill + "\" stroke=\"black\"/>\n";
}

void SvgAxes(std::string& svg, const SvgBox& box, const PlotAxes& axes) {
  const SvgBox& b = box;
  SvgFrame(svg, b, "none");
  // An empty XTitle hides the numbers under the x ticks, but the tick marks themselves are still
  // drawn.
  const bool labelled = !axes.XTitle.empty();
  const long double xStep = RoundStep(axes.X.High - axes.X.Low, axes.XTicks);
  for (long double v : PlotTicks(axes.X, xStep)) {
    const long double x = PlotPosition(v, axes.X, b.Left, b.Right);
    SvgLine(svg, x, b.Bottom, x, b.Bottom + AxisTickLength, "stroke=\"black\"");
    if (labelled) {
      SvgText(svg, x, b.Bottom + 22, FixedText(v, StepDecimals(xStep)), "text-anchor=\"middle\"");
    }
  }
  const long double yStep = RoundStep(axes.Y.High - axes.Y.Low, axes.YTicks);
  for (long double v : PlotTicks(axes.Y, yStep)) {
    // The y range maps from Bottom to Top, so larger values sit higher on the canvas, where SVG's
    // y grows downward.
    const long double y = PlotPosition(v, axes.Y, b.Bottom, b.Top);
    SvgLine(svg, b.Left - AxisTickLength, y, b.Left, y, "stroke=\"black\"");
    // Each y label is right-aligned 10 pixels left of the frame, its baseline 4 pixels below its
    // tick.
    SvgText(svg, b.Left - 10, y + 4, FixedText(v, StepDecimals(yStep)), "text-anchor=\"end\"");
  }
  if (labelled) {
    SvgText(svg, (b.Left + b.Right) / 2, b.Bottom + 48, axes.XTitle, "text-anchor=\"middle\"");
  }
  const long double middle = (b.Top + b.Bottom) / 2;
  // The y title is rotated -90 degrees about its own anchor (24, middle), so it reads upward at
  // the vertical centre of the box; the rotation centre must match the text's x and y, or the text
  // would swing away from the edge.
  SvgText(svg, 24, middle, axes.YTitle,
          "text-anchor=\"middle\" transform=\"rotate(-90 24 " + SvgNumber(middle) + ")\"");
}

}  // namespace campaign
