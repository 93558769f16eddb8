/*
 * Draws an SVG of the fit's residuals on the solar disc. ViewOfPlaces picks a scale and centre
 * that fit the places of the used rows into ResidualPanel. TypicalResidual takes the median
 * residual length of those rows, and ResidualMagnification rounds up the magnification that makes
 * it about TypicalArrow pixels long. DrawRows then draws an arrow for each used row, a cross for
 * each rejected row and a ring for each kept-out row, all clipped to the panel, and Key draws the
 * legend from the counts DrawRows returns. The document is built in one string and written in a
 * single call.
 */
#include "campaign/positions/residual_picture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "campaign/common/plot_scale.h"
#include "campaign/common/svg_writer.h"

namespace campaign {

namespace {

// The canvas in SVG units; the key starts 30 units to the right of the panel.
constexpr long double Width = 1100.0L, Height = 700.0L;
constexpr long double KeyX = ResidualPanel.Right + 30.0L;
constexpr long double Margin = 0.05L;  // solar radii about the places shown
constexpr long double KeyLine = 20.0L;
constexpr long double CrossHalf = 4.0L;
constexpr long double RingRadius = 3.5L;
constexpr long double HeadLength = 4.0L;
constexpr const char* UsedColour = "#1f5fbf";
constexpr const char* RejectedColour = "#c0392b";
constexpr const char* LeftOutColour = "#999999";
constexpr const char* LimbColour = "#d4a017";

// Where the panel puts the disc: its centre's place and its radius, pixels.
struct View {
  // Places are in solar radii, and Scale is pixels per radius. Y subtracts because SVG y grows
  // downward, which puts north at the top.
  long double CentreX, CentreY, Scale;
  long double X(long double x) const { return CentreX + x * Scale; }
  long double Y(long double y) const { return CentreY - y * Scale; }
};

// True on or inside the limb, since the disc has radius 1 in solar radii.
bool OnDisc(const Observation& o) { return o.X * o.X + o.Y * o.Y <= 1.0L; }

// An arrow from (x0, y0) to (x1, y1), its head two short strokes.
void Arrow(std::string& svg, long double x0, long double y0, long double x1, long double y1) {
  const std::string style = "stroke=\"" + std::string(UsedColour) + "\" stroke-width=\"1.2\"";
  SvgLine(svg, x0, y0, x1, y1, style);
  const long double length = std::hypot(x1 - x0, y1 - y0);
  // No head is drawn when the arrow is no longer than the head. A NaN length also fails this
  // comparison and returns here.
  if (!(length > HeadLength)) return;
  const long double ux = (x1 - x0) / length, uy = (y1 - y0) / length;
  for (long double side : {-1.0L, 1.0L}) {
    // Each stroke goes back HeadLength along the arrow and half that to one side. For an arrow
    // pointing along +x, the ends are (x1 - 4, y1 - 2) and (x1 - 4, y1 + 2).
    SvgLine(svg, x1, y1, x1 - HeadLength * (ux - side * 0.5L * uy),
            y1 - HeadLength * (uy + side * 0.5L * ux), style);
  }
}

void Cross(std::string& svg, long double x, long double y) {
  const std::string style = "stroke=\"" + std::string(RejectedColour) + "\" stroke-width=\"1.5\"";
  SvgLine(svg, x - CrossHalf, y - CrossHalf, x + CrossHalf, y + CrossHalf, style);
  SvgLine(svg, x - CrossHalf, y + CrossHalf, x + CrossHalf, y - CrossHalf, style);
}

bool Used(const RowOutcome& r) { return r.X == FitVerdict::Used && r.Y == FitVerdict::Used; }

// The part of the disc that holds the places of the rows used, with a
// margin, as large as the panel holds it; the whole disc when there are
// none.
View ViewOfPlaces(const ObservationTable& table, const PositionFit& fit) {
  // The bounds start inverted so the first place sets them; if they stay inverted, no used row is
  // on the disc and the whole disc is shown.
  long double left = 1.0L, right = -1.0L, bottom = 1.0L, top = -1.0L;
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    const Observation& o = table.Rows[i];
    if (!OnDisc(o) || !Used(fit.Rows[i])) continue;
    left = std::min(left, o.X), right = std::max(right, o.X);
    bottom = std::min(bottom, o.Y), top = std::max(top, o.Y);
  }
  if (left > right) left = bottom = -1.0L, right = top = 1.0L;
  left -= Margin, right += Margin, bottom -= Margin, top += Margin;
  const long double width = ResidualPanel.Right - ResidualPanel.Left;
  const long double height = ResidualPanel.Bottom - ResidualPanel.Top;
  // The smaller scale makes the longer extent fill its axis, and the other axis is centred with
  // room to spare.
  const long double scale = std::min(width / (right - left), height / (top - bottom));
  // These put the box's midpoint at the panel's midpoint. For y the term is added because the view
  // flips y.
  return {.CentreX = (ResidualPanel.Left + ResidualPanel.Right) / 2 - scale * (left + right) / 2,
          .CentreY = (ResidualPanel.Top + ResidualPanel.Bottom) / 2 + scale * (bottom + top) / 2,
          .Scale = scale};
}

long double TypicalResidual(const PositionFit& fit) {
  std::vector<long double> sizes;
  for (const RowOutcome& r : fit.Rows) {
    if (Used(r)) {
      sizes.push_back(std::hypot(r.ResidualX, r.ResidualY));
    }
  }
  if (sizes.empty()) return 0.0L;
  // For an even count this takes the upper middle value and does not average the two.
  const auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
  std::nth_element(sizes.begin(), middle, sizes.end());
  return *middle;
}

struct Drawn {
  std::size_t Used = 0, Rejected = 0, LeftOut = 0, OffDisc = 0;
  std::size_t Outside = 0;  // rejected or kept out, on the disc but beyond the panel
};

bool InPanel(long double x, long double y) {
  return x >= ResidualPanel.Left && x <= ResidualPanel.Right && y >= ResidualPanel.Top &&
         y <= ResidualPanel.Bottom;
}

Drawn DrawRows(std::string& svg, const ObservationTable& table, const PositionFit& fit,
               const View& view, long double k) {
  Drawn drawn;
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    const Observation& o = table.Rows[i];
    const RowOutcome& r = fit.Rows[i];
    if (!OnDisc(o)) {
      ++drawn.OffDisc;
      continue;
    }
    const long double x = view.X(o.X), y = view.Y(o.Y);
    if (Used(r)) {
      if (std::isfinite(r.ResidualX) && std::isfinite(r.ResidualY)) {
        // The head is at the observed place. The tail lies k residuals back, with the y term added
        // because the view flips y.
        Arrow(svg, x - k * r.ResidualX * view.Scale, y + k * r.ResidualY * view.Scale, x, y);
      }
      ++drawn.Used;
      continue;
    }
    const bool rejected = r.X == FitVerdict::Rejected || r.Y == FitVerdict::Rejected;
    // A row with either coordinate rejected counts as rejected, any other not-used row as left
    // out, and each row is counted once.
    ++(rejected ? drawn.Rejected : drawn.LeftOut);
    // Only crosses and rings are counted as beyond the panel. Arrows are not, since the clip path
    // cuts them.
    if (!InPanel(x, y)) {
      ++drawn.Outside;
    } else if (rejected) {
      Cross(svg, x, y);
    } else {
      SvgCircle(svg, x, y, RingRadius,
                "fill=\"none\" stroke=\"" + std::string(LeftOutColour) + "\"");
    }
  }
  return drawn;
}

void Key(std::string& svg, const Drawn& drawn, const View& view, long double k,
         long double typical) {
  long double y = ResidualPanel.Top + 20.0L;
  // With no positive typical residual, 0.001 solar radii still gives the key arrow a length.
  const long double shown = std::isfinite(typical) && typical > 0.0L ? typical : 0.001L;
  Arrow(svg, KeyX, y - 4, KeyX + k * shown * view.Scale, y - 4);
  SvgText(svg, KeyX + 30, y, FixedText(shown, 5) + " solar radii, the median residual");
  y += KeyLine;
  SvgText(svg, KeyX, y, std::to_string(drawn.Used) + " rows used: arrow from fitted to observed");
  y += KeyLine;
  Cross(svg, KeyX + 4, y - 4);
  SvgText(svg, KeyX + 16, y, std::to_string(drawn.Rejected) + " with x or y rejected");
  y += KeyLine;
  SvgCircle(svg, KeyX + 4, y - 4, RingRadius,
            "fill=\"none\" stroke=\"" + std::string(LeftOutColour) + "\"");
  SvgText(svg, KeyX + 16, y, std::to_string(drawn.LeftOut) + " kept out of the fit");
  y += KeyLine;
  if (drawn.Outside > 0) {
    SvgText(svg, KeyX, y, std::to_string(drawn.Outside) + " of those beyond the panel");
    y += KeyLine;
  }
  if (drawn.OffDisc > 0) {
    SvgText(svg, KeyX, y, std::to_string(drawn.OffDisc) + " off the disc, not drawn");
    y += KeyLine;
  }
  SvgText(svg, KeyX, y, "residuals magnified " + FixedText(k, 0) + " times");
}

}  // namespace

long double ResidualMagnification(long double typical, long double scale) {
  // A non-positive or NaN input gives 1, with no magnification.
  if (!(typical > 0.0L) || !(scale > 0.0L)) return 1.0L;
  const long double wanted = TypicalArrow / (typical * scale);
  if (wanted < 1.0L) return 1.0L;
  // The result is the largest of 5, 2 or 1 times a power of ten that does not exceed wanted. For
  // example, 370 has magnitude 100, and since 500 is too big, 200 is returned.
  const long double magnitude = std::pow(10.0L, std::floor(std::log10(wanted)));
  for (long double factor : {5.0L, 2.0L, 1.0L}) {
    if (factor * magnitude <= wanted) return factor * magnitude;
  }
  return magnitude;
}

void WriteResidualSvg(toolkit::OutputStream& out, const ObservationTable& table,
                      const PositionFit& fit) {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      SvgNumber(Width) + "\" height=\"" + SvgNumber(Height) + "\" viewBox=\"0 0 " +
      SvgNumber(Width) + " " + SvgNumber(Height) +
      "\" font-family=\"sans-serif\" font-size=\"13\">\n<rect width=\"100%\" height=\"100%\" "
      "fill=\"white\"/>\n";
  SvgText(svg, 20, 28,
          "transit-campaign: the fit's residuals on the disc, " +
              std::to_string(table.Rows.size()) + " rows of " +
              std::to_string(table.Observers.size()) + " observers",
          "font-size=\"16\"");
  // The view is fixed before anything on the disc is drawn, since the disc, the scale text, the
  // magnification and every mark depend on it.
  const View view = ViewOfPlaces(table, fit);
  // The disc, cut to the panel: only the part that holds the places shows.
  svg += "<clipPath id=\"panel\"><rect x=\"" + SvgNumber(ResidualPanel.Left) + "\" y=\"" +
         SvgNumber(ResidualPanel.Top) + "\" width=\"" +
         SvgNumber(ResidualPanel.Right - ResidualPanel.Left) + "\" height=\"" +
         SvgNumber(ResidualPanel.Bottom - ResidualPanel.Top) + "\"/></clipPath>\n";
  // Centred on the disc's centre with a radius of one solar radius in pixels, and cut by the
  // panel's clip path so only the part in view shows.
  SvgCircle(svg, view.X(0.0L), view.Y(0.0L), view.Scale,
            "fill=\"#fff8e1\" stroke=\"" + std::string(LimbColour) +
                "\" stroke-width=\"2\" clip-path=\"url(#panel)\"");
  SvgFrame(svg, ResidualPanel, "none");
  // The panel width divided by the scale gives the panel's width in solar radii.
  SvgText(svg, ResidualPanel.Left, ResidualPanel.Bottom + 20,
          "x west, y north, solar radii: " +
              FixedText((ResidualPanel.Right - ResidualPanel.Left) / view.Scale, 2) +
              " across the panel");
  const long double typical = TypicalResidual(fit);
  const long double k = ResidualMagnification(typical, view.Scale);
  // The rows go in a clipped group so that arrows and marks reaching past the panel are cut at its
  // edge.
  svg += "<g clip-path=\"url(#panel)\">\n";
  const Drawn drawn = DrawRows(svg, table, fit, view, k);
  svg += "</g>\n";
  Key(svg, drawn, view, k, typical);
  svg += "</svg>\n";
  toolkit::Write(out, svg);
}

}  // namespace campaign
