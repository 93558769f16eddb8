/*
 * Builds one SVG picture as a string and writes it out. It has a title line and two panels: each
 * sampled pair's solar parallax plotted against its projected baseline, and the observers' places
 * on the solar disc at the busiest time. The sampling must come first: StartPictureSamples fixes a
 * stride from the total pair count, then AddPictureSample is called for each pair in report order
 * and keeps every stride-th pair that was used. WriteSvgPicture draws from those samples, the
 * summary and the table. Both panels map values to pixels with y increasing downward, so north and
 * larger parallaxes are flipped to point up.
 */
#include "campaign/svg_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "campaign/xml_text.h"

namespace {

// The canvas and its two panels, in SVG user units (pixels).
constexpr long double CanvasWidth = 1200.0L;
constexpr long double CanvasHeight = 680.0L;
struct Box {
  long double Left, Top, Right, Bottom;
};
// The parallax plot's frame as left, top, right and bottom in pixels; Bottom is the larger y.
constexpr Box PlotBox = {90.0L, 80.0L, 570.0L, 530.0L};
constexpr long double DiscCentreX = 910.0L;
constexpr long double DiscCentreY = 300.0L;
constexpr long double DiscRadius = 230.0L;
constexpr long double TickLength = 6.0L;
constexpr long double PanelTitleY = 56.0L;
constexpr long double PointRadius = 2.5L;
constexpr long double PlaceRadius = 3.5L;
constexpr long double LabelOffset = 7.0L;
constexpr int TargetTicks = 6;
// The parallaxes drawn span these quantiles of the pairs drawn, so that a
// few pairs of tiny baseline do not squeeze the rest into a line.
constexpr long double LowQuantile = 0.02L;
constexpr long double HighQuantile = 0.98L;
// Each axis range is widened by 5% of its span on each side, or only above, for the baseline axis,
// which starts at 0.
constexpr long double RangeMargin = 0.05L;
// Target size of the largest displacement on the disc, in solar radii, after magnification.
constexpr long double DisplacementShown = 0.3L;  // solar radii, after magnification

constexpr const char* MeanColour = "#1f5fbf";
constexpr const char* BandColour = "#9fc0f0";
constexpr const char* IauColour = "#c0392b";
constexpr const char* PointColour = "#333333";
constexpr const char* SunColour = "#fff3c4";
constexpr const char* LimbColour = "#d4a017";

// Every coordinate is written with two decimals, which is plenty for pixels.
std::string Number(long double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2Lf", v);
  return buffer;
}

std::string Fixed(long double v, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, v);
  return buffer;
}

// A step of 1, 2 or 5 times a power of ten giving about TargetTicks ticks.
long double NiceStep(long double span) {
  // Rounds span/6 to 1, 2, 5 or 10 times a power of ten. For a span of 10: raw is 1.667 and normal
  // is 1.667, giving a step of 2. For a span of 0.45: raw is 0.075, magnitude 0.01 and normal 7.5,
  // giving a step of 0.1.
  const long double raw = span / TargetTicks;
  const long double magnitude = std::pow(10.0L, std::floor(std::log10(raw)));
  const long double normal = raw / magnitude;
  const long double factor = normal < 1.5L   ? 1.0L
                             : normal < 3.0L ? 2.0L
                             : normal < 7.0L ? 5.0L
                                             : 10.0L;
  return factor * magnitude;
}

int StepDecimals(long double step) {
  // Decimals enough to show one step: 0.1 gives 1 and 2 gives 0. The small addition stops a
  // slightly low log10 of an exact power of ten from asking for one decimal more.
  return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9L)));
}

struct Range {
  long double Low, High;
};

// The multiples of step within the range, each a whole number of steps (so
// zero is zero, not -0).
std::vector<long double> Ticks(Range range, long double step) {
  std::vector<long double> ticks;
  // k counts whole steps from the first multiple at or above Low. For the range [-0.3, 1.1] with
  // step 0.5, the ticks are 0, 0.5 and 1.0. ceil can return -0.0, which compares equal to 0 and is
  // written as 0.0.
  for (long double k = std::ceil(range.Low / step); k * step <= range.High; k += 1.0L) {
    ticks.push_back(k == 0.0L ? 0.0L : k * step);
  }
  return ticks;
}

long double Scale(long double v, Range from, long double to0, long double to1) {
  // Maps v linearly onto [to0, to1]. Passing Bottom and then Top as targets puts larger values
  // higher, and the range's span must be nonzero.
  return to0 + (v - from.Low) / (from.High - from.Low) * (to1 - to0);
}

void Line(std::string& svg, long double x1, long double y1, long double x2, long double y2,
          const std::string& style) {
  svg += "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) +
         "\" y2=\"" + Number(y2) + "\" " + style + "/>\n";
}

void Text(std::string& svg, long double x, long double y, const std::string& text,
          const std::string& attributes = "") {
  svg += "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\"" +
         (attributes.empty() ? "" : " " + attributes) + ">" + XmlEscaped(text) + "</text>\n";
}

Range Padded(long double low, long double high) {
  // A span that is empty or NaN becomes ±1 around the values, which keeps Scale from dividing by
  // zero.
  if (!(high > low)) return {low - 1.0L, high + 1.0L};
  const long double margin = (high - low) * RangeMargin;
  return {low - margin, high + margin};
}

long double Quantile(const std::vector<long double>& sorted, long double q) {
  // Takes an index by truncation with no interpolation. For 51 values, 0.02 picks index 1 and 0.98
  // picks index 49. The vector must be nonempty.
  const auto at = static_cast<std::size_t>(q * static_cast<long double>(sorted.size() - 1));
  return sorted[at];
}

// The parallaxes shown: the central pairs, the mean with its band and the IAU value.
Range ParallaxRange(const PictureSamples& samples, const CampaignSummary& summary) {
  // Starting from the IAU value keeps the IAU line inside the range.
  long double low = IauSunParallax, high = IauSunParallax;
  if (!samples.Points.empty()) {
    std::vector<long double> values;
    values.reserve(samples.Points.size());
    for (const PicturePoint& p : samples.Points) values.push_back(p.Parallax);
    std::sort(values.begin(), values.end());
    low = std::min(low, Quantile(values, LowQuantile));
    high = std::max(high, Quantile(values, HighQuantile));
  }
  for (long double v : {summary.WeightedMean - summary.WeightedMeanError,
                        summary.WeightedMean + summary.WeightedMeanError, summary.WeightedMean}) {
    // The mean and its band enter the range only if they are finite.
    if (std::isfinite(v)) low = std::min(low, v), high = std::max(high, v);
  }
  return Padded(low, high);
}

Range BaselineRange(const PictureSamples& samples) {
  long double high = 0.0L;
  for (const PicturePoint& p : samples.Points) high = std::max(high, p.Projected);
  // With no positive baseline the axis runs from 0 to 1.05.
  if (!(high > 0.0L)) high = 1.0L;
  return {0.0L, high * (1.0L + RangeMargin)};
}

void Axes(std::string& svg, Range xs, Range ys) {
  const Box& b = PlotBox;
  svg += "<rect x=\"" + Number(b.Left) + "\" y=\"" + Number(b.Top) + "\" width=\"" +
         Number(b.Right - b.Left) + "\" height=\"" + Number(b.Bottom - b.Top) +
         "\" fill=\"none\" stroke=\"black\"/>\n";
  const long double xStep = NiceStep(xs.High - xs.Low);
  for (long double v : Ticks(xs, xStep)) {
    const long double x = Scale(v, xs, b.Left, b.Right);
    Line(svg, x, b.Bottom, x, b.Bottom + TickLength, "stroke=\"black\"");
    // Tick labels are written with the decimals of the step, so all labels on one axis match.
    Text(svg, x, b.Bottom + 22, Fixed(v, StepDecimals(xStep)), "text-anchor=\"middle\"");
  }
  const long double yStep = NiceStep(ys.High - ys.Low);
  for (long double v : Ticks(ys, yStep)) {
    const long double y = Scale(v, ys, b.Bottom, b.Top);
    Line(svg, b.Left - TickLength, y, b.Left, y, "stroke=\"black\"");
    Text(svg, b.Left - 10, y + 4, Fixed(v, StepDecimals(yStep)), "text-anchor=\"end\"");
  }
  Text(svg, (b.Left + b.Right) / 2, b.Bottom + 48, "projected baseline \u0394 sin w (Earth radii)",
       "text-anchor=\"middle\"");
  // The title is rotated about its own anchor point to run up the left side.
  Text(
      svg, 24, (b.Top + b.Bottom) / 2, "solar parallax \u03c0\u209b (arcseconds)",
      "text-anchor=\"middle\" transform=\"rotate(-90 24 " + Number((b.Top + b.Bottom) / 2) + ")\"");
}

// A horizontal line across the plot at parallax v, if it is in range.
void LevelLine(std::string& svg, long double v, Range ys, const std::string& style) {
  if (!std::isfinite(v) || v < ys.Low || v > ys.High) return;
  const long double y = Scale(v, ys, PlotBox.Bottom, PlotBox.Top);
  Line(svg, PlotBox.Left, y, PlotBox.Right, y, style);
}

void Band(std::string& svg, const CampaignSummary& s, Range ys) {
  // The band is clipped to the range. With a zero error, or a band wholly outside the range, top
  // and bottom meet and nothing is drawn.
  if (!std::isfinite(s.WeightedMean) || !std::isfinite(s.WeightedMeanError)) return;
  const long double top = Scale(std::min(ys.High, s.WeightedMean + s.WeightedMeanError), ys,
                                PlotBox.Bottom, PlotBox.Top);
  const long double bottom = Scale(std::max(ys.Low, s.WeightedMean - s.WeightedMeanError), ys,
                                   PlotBox.Bottom, PlotBox.Top);
  if (!(bottom > top)) return;
  svg += "<rect x=\"" + Number(PlotBox.Left) + "\" y=\"" + Number(top) + "\" width=\"" +
         Number(PlotBox.Right - PlotBox.Left) + "\" height=\"" + Number(bottom - top) +
         "\" fill=\"" + BandColour + "\" fill-opacity=\"0.5\"/>\n";
}

// The pairs; those beyond the range are drawn open on its edge.  Returns how many.
std::size_t Points(std::string& svg, const PictureSamples& samples, Range xs, Range ys) {
  std::size_t beyond = 0;
  svg += "<g fill=\"" + std::string(PointColour) + "\" fill-opacity=\"0.6\">\n";
  for (const PicturePoint& p : samples.Points) {
    // A point outside the range is drawn on its edge as an open circle and counted; a negative
    // baseline is drawn at 0.
    const long double v = std::clamp(p.Parallax, ys.Low, ys.High);
    const bool clipped = v != p.Parallax;
    beyond += clipped ? 1 : 0;
    svg += "<circle cx=\"" +
           Number(Scale(std::max(p.Projected, 0.0L), xs, PlotBox.Left, PlotBox.Right)) +
           "\" cy=\"" + Number(Scale(v, ys, PlotBox.Bottom, PlotBox.Top)) + "\" r=\"" +
           Number(PointRadius) + "\"" +
           (clipped ? " fill=\"none\" stroke=\"" + std::string(PointColour) + "\"" : "") + "/>\n";
  }
  svg += "</g>\n";
  return beyond;
}

std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

void Legend(std::string& svg, const PictureSamples& samples, const CampaignSummary& s,
            std::size_t beyond) {
  // Starts below the tick labels (Bottom+22) and the axis title (Bottom+48); each entry moves down
  // 18 pixels.
  long double y = PlotBox.Bottom + 72;
  auto entry = [&](const std::string& colour, const std::string& dash, const std::string& text) {
    Line(svg, PlotBox.Left, y - 4, PlotBox.Left + 30, y - 4,
         "stroke=\"" + colour + "\" stroke-width=\"2\"" + dash);
    Text(svg, PlotBox.Left + 38, y, text);
    y += 18;
  };
  const std::string mean =
      std::isfinite(s.WeightedMean) ? Fixed(s.WeightedMean, 3) + "\"" : "undefined";
  const std::string error =
      std::isfinite(s.WeightedMeanError) ? " \u00b1 " + Fixed(s.WeightedMeanError, 3) + "\"" : "";
  entry(MeanColour, "", "weighted mean " + mean + error + " (band: jackknife error)");
  entry(IauColour, " stroke-dasharray=\"6 4\"", "IAU value " + Fixed(IauSunParallax, 6) + "\"");
  std::string drawn = Count(samples.PairsDrawn, "pair", "pairs") + " drawn";
  // The stride note appears only when pairs were skipped, so the reader knows which ones are
  // shown.
  if (samples.Stride > 1) {
    drawn += ": one in every " + std::to_string(samples.Stride) + " of " +
             std::to_string(samples.PairsTotal) + ", from the first, in the order of the report";
  }
  if (beyond > 0) drawn += "; " + std::to_string(beyond) + " beyond the axis, open on its edge";
  Text(svg, PlotBox.Left, y, drawn);
}

void ParallaxPanel(std::string& svg, const PictureSamples& samples, const CampaignSummary& s) {
  const Range xs = BaselineRange(samples);
  const Range ys = ParallaxRange(samples, s);
  Text(svg, PlotBox.Left, PanelTitleY, "Parallax of the Sun from each pair",
       "font-weight=\"bold\"");
  // SVG paints in document order, so the band goes first and lies under the frame, points and
  // lines.
  Band(svg, s, ys);
  Axes(svg, xs, ys);
  const std::size_t beyond = Points(svg, samples, xs, ys);
  LevelLine(svg, s.WeightedMean, ys,
            "stroke=\"" + std::string(MeanColour) + "\" stroke-width=\"2\"");
  LevelLine(
      svg, IauSunParallax, ys,
      "stroke=\"" + std::string(IauColour) + "\" stroke-width=\"2\" stroke-dasharray=\"6 4\"");
  Legend(svg, samples, s, beyond);
}

// The solar disc with ticks in solar radii; x grows to the west (right), y
// to the north (up).
void Disc(std::string& svg) {
  svg += "<circle cx=\"" + Number(DiscCentreX) + "\" cy=\"" + Number(DiscCentreY) + "\" r=\"" +
         Number(DiscRadius) + "\" fill=\"" + SunColour + "\" stroke=\"" + LimbColour +
         "\" stroke-width=\"2\"/>\n";
  const long double bottom = DiscCentreY + DiscRadius + 16;
  const long double left = DiscCentreX - DiscRadius - 16;
  Line(svg, DiscCentreX - DiscRadius, bottom, DiscCentreX + DiscRadius, bottom, "stroke=\"black\"");
  Line(svg, left, DiscCentreY - DiscRadius, left, DiscCentreY + DiscRadius, "stroke=\"black\"");
  for (int i = -2; i <= 2; ++i) {
    const long double v = i / 2.0L;
    const long double x = DiscCentreX + v * DiscRadius;
    const long double y = DiscCentreY - v * DiscRadius;
    Line(svg, x, bottom, x, bottom + TickLength, "stroke=\"black\"");
    Text(svg, x, bottom + 22, Fixed(v, 1), "text-anchor=\"middle\"");
    Line(svg, left - TickLength, y, left, y, "stroke=\"black\"");
    Text(svg, left - 10, y + 4, Fixed(v, 1), "text-anchor=\"end\"");
  }
  Text(svg, DiscCentreX, bottom + 44, "x, towards the west (solar radii)",
       "text-anchor=\"middle\"");
  Text(svg, DiscCentreX, DiscCentreY - DiscRadius - 8, "N", "text-anchor=\"middle\"");
  Text(svg, DiscCentreX + DiscRadius + 14, DiscCentreY + 4, "W");
}

void PlacesPanel(std::string& svg, const ObservationTable& table) {
  // The group with the most rows. Its observers' mean place is the reference from which each
  // displacement is magnified.
  const TimeGroup& group = table.Groups[BusiestGroup(table)];
  long double meanX = 0.0L, meanY = 0.0L;
  for (std::size_t row : group.Rows) meanX += table.Rows[row].X, meanY += table.Rows[row].Y;
  meanX /= static_cast<long double>(group.Rows.size());
  meanY /= static_cast<long double>(group.Rows.size());
  long double largest = 0.0L;
  for (std::size_t row : group.Rows) {
    largest = std::max(largest, std::hypot(table.Rows[row].X - meanX, table.Rows[row].Y - meanY));
  }
  // The largest distance from the mean place sets one magnification for every observer.
  const long double k = DiscMagnification(largest);
  Text(svg, DiscCentreX - DiscRadius - 60, PanelTitleY,
       "The planet on the Sun at " + group.Time + " UT, seen by " +
           Count(group.Rows.size(), "observer", "observers"),
       "font-weight=\"bold\"");
  Disc(svg);
  Text(svg, DiscCentreX, DiscCentreY + DiscRadius + 84,
       "displacements from the mean place (+) magnified " + Fixed(k, 0) + " times",
       "text-anchor=\"middle\"");
  // A cross marks the mean place; y is negated because SVG y grows downward while north is up.
  const long double cx = DiscCentreX + meanX * DiscRadius, cy = DiscCentreY - meanY * DiscRadius;
  Line(svg, cx - 6, cy, cx + 6, cy, "stroke=\"black\"");
  Line(svg, cx, cy - 6, cx, cy + 6, "stroke=\"black\"");
  svg += "<g font-size=\"10\">\n";
  for (std::size_t row : group.Rows) {
    const Observation& o = table.Rows[row];
    // Each place sits k times its offset from the mean, so relative positions are kept while the
    // spread is enlarged.
    const long double x = DiscCentreX + (meanX + k * (o.X - meanX)) * DiscRadius;
    const long double y = DiscCentreY - (meanY + k * (o.Y - meanY)) * DiscRadius;
    svg += "<circle cx=\"" + Number(x) + "\" cy=\"" + Number(y) + "\" r=\"" + Number(PlaceRadius) +
           "\" fill=\"" + MeanColour + "\"/>\n";
    // The label stands beyond the place, seen from the mean place, so that
    // labels spread as the places do.
    const long double dx = x - cx, dy = y - cy, length = std::hypot(dx, dy);
    // The label moves 7 pixels away from the mean place. A place exactly at the mean gets its
    // label to the right.
    const long double ux = length > 0.0L ? dx / length : 1.0L,
                      uy = length > 0.0L ? dy / length : 0.0L;
    // Labels pointing left are anchored at their end, so the text extends away from the place
    // instead of over it.
    Text(svg, x + LabelOffset * ux, y + LabelOffset * uy + 4, table.Observers[o.Observer],
         ux < 0.0L ? "text-anchor=\"end\"" : "");
  }
  svg += "</g>\n";
}

}  // namespace

PictureSamples StartPictureSamples(std::size_t pairs) {
  PictureSamples samples;
  samples.PairsTotal = pairs;
  // Stride is the ceiling of pairs / MaxPicturePairs, at least 1. Up to MaxPicturePairs every pair
  // is taken; at 2.5 times that many, every third pair is.
  samples.Stride = std::max<std::size_t>(1, (pairs + MaxPicturePairs - 1) / MaxPicturePairs);
  samples.Points.reserve(std::min(pairs, MaxPicturePairs));
  return samples;
}

void AddPictureSample(PictureSamples& samples, const PairResult& pair) {
  // PairsSeen counts every pair, used or not, so the pairs taken are fixed by position. A taken
  // pair that was not used is skipped, not replaced, which is why PairsDrawn can be smaller than
  // the points expected.
  const bool taken = samples.PairsSeen++ % samples.Stride == 0;
  if (!taken || pair.Status != PairStatus::Used) return;
  samples.Points.push_back({pair.Reduction.Projected, pair.Reduction.SunParallax});
  ++samples.PairsDrawn;
}

std::size_t BusiestGroup(const ObservationTable& table) {
  std::size_t busiest = 0;
  // Ties keep the earliest group; with no groups at all, the result is 0.
  for (std::size_t g = 1; g < table.Groups.size(); ++g) {
    if (table.Groups[g].Rows.size() > table.Groups[busiest].Rows.size()) busiest = g;
  }
  return busiest;
}

long double DiscMagnification(long double largestDisplacement) {
  // The magnification rounds down to 5, 2 or 1 times a power of ten and is never below 1. For a
  // largest displacement of 0.0004, wanted is 750 and the result is 500. A zero or NaN
  // displacement gives 1.
  if (!(largestDisplacement > 0.0L)) return 1.0L;
  const long double wanted = DisplacementShown / largestDisplacement;
  if (wanted < 1.0L) return 1.0L;
  const long double magnitude = std::pow(10.0L, std::floor(std::log10(wanted)));
  for (long double factor : {5.0L, 2.0L, 1.0L}) {
    if (factor * magnitude <= wanted) return factor * magnitude;
  }
  return magnitude;
}

void WriteSvgPicture(OutputStream& out, const PictureSamples& samples,
                     const CampaignSummary& summary, const ObservationTable& table) {
  // The SVG's size and viewBox are the same, so one user unit is one pixel.
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      Number(CanvasWidth) + "\" height=\"" + Number(CanvasHeight) + "\" viewBox=\"0 0 " +
      Number(CanvasWidth) + " " + Number(CanvasHeight) +
      "\" font-family=\"sans-serif\" font-size=\"13\">\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  Text(svg, 20, 28,
       "transit-campaign: " + Count(summary.Pairs, "pair", "pairs") + " used of " +
           std::to_string(samples.PairsTotal) + ", " + Count(table.Groups.size(), "time", "times") +
           ", " + Count(table.Observers.size(), "observer", "observers"),
       "font-size=\"16\"");
  ParallaxPanel(svg, samples, summary);
  // The places panel shares the canvas with the parallax panel, to the right of the plot.
  PlacesPanel(svg, table);
  svg += "</svg>\n";
  Write(out, svg);
}
