/*
 * Renders the recorded result history as JSON and as an SVG chart of the value and its error band
 * against the number of entries, with a km scale on the right. HistorySvg returns nothing unless
 * some point has both a value and an error. Only then does it call Axes and Legend, which both
 * rely on such a point existing. Axes fixes the ranges once; the axes, the km scale, the runs of
 * points and the legend are then drawn into one string in that order, each later part on top.
 */
#include "server/history_views.h"

#include <algorithm>
#include <cmath>

#include "campaign/common/plot_scale.h"
#include "campaign/common/svg_writer.h"
#include "geometry/astronomical_constants.h"
#include "reduction/fixed_format.h"
#include "server/json_text.h"
#include "server/page_catalog.h"

namespace server {

namespace {

constexpr campaign::SvgBox PlotBox = {100.0L, 60.0L, 600.0L, 320.0L};
constexpr long double PointRadius = 3.0L;
constexpr long double RangeMargin = 0.05L;
constexpr long double LegendTop = PlotBox.Bottom + 76.0L;
constexpr long double LegendLine = 18.0L;
constexpr int TargetTicks = 6;
constexpr std::size_t MostMarked = 100;  // more points are a line only: their marks would merge
constexpr const char* ValueColour = "#1f5fbf";  // as the fit's line in the campaign's pictures

// A point counts as defined by its AU value and error alone; the km values are optional, as Legend
// allows.
bool Defined(const HistoryPoint& p) { return p.AuRe && p.AuReError; }

std::string PointJson(const HistoryPoint& p) {
  return "{\"revision\": " + std::to_string(p.Revision) +
         ", \"entries\": " + std::to_string(p.Entries) + ", \"used\": " + std::to_string(p.Used) +
         ", \"au_re\": " + JsonNumber(p.AuRe) + ", \"au_re_error\": " + JsonNumber(p.AuReError) +
         ", \"au_km\": " + JsonNumber(p.AuKm) + ", \"au_km_error\": " + JsonNumber(p.AuKmError) +
         ", \"time\": " + JsonString(p.Time) + "}";
}

// The ranges of the axes: the entries from 0, and the bands of the defined
// points, cut about the latest (see the note of HistorySvg).
campaign::PlotAxes Axes(const std::vector<HistoryPoint>& history) {
  // most starts at 1 so the x range is never empty when every point has 0 entries. low and high
  // start at the infinities so that the first defined band sets both.
  std::size_t most = 1;
  long double low = INFINITY, high = -INFINITY;
  const HistoryPoint* latest = nullptr;
  for (const HistoryPoint& p : history) {
    most = std::max(most, p.Entries);
    if (!Defined(p)) continue;
    low = std::min(low, *p.AuRe - *p.AuReError);
    high = std::max(high, *p.AuRe + *p.AuReError);
    latest = &p;
  }
  // The range is cut to the latest value plus or minus the larger of CapErrors times its error and
  // CapFraction times its size, so one early, wide band cannot squash the rest. Bands outside the
  // cut are hidden by the clip in DrawPoints.
  const long double cap =
      std::max(CapErrors * *latest->AuReError, CapFraction * std::fabs(*latest->AuRe));
  low = std::max(low, *latest->AuRe - cap);
  high = std::min(high, *latest->AuRe + cap);
  return {.X = {0.0L, static_cast<long double>(most)},
          .Y = campaign::PaddedRange(low, high, RangeMargin),
          .XTicks = TargetTicks,
          .YTicks = TargetTicks,
          .XTitle = PageText("history.x-axis"),
          .YTitle = PageText("history.y-axis")};
}

// The km of the same scale, on the right edge.
void KmAxis(std::string& svg, const campaign::PlotRange& re) {
  // The km range is the AU range times geometry::EarthRadiusKm, so each km tick sits at the height
  // of the AU value it equals.
  const campaign::PlotRange km = {re.Low * geometry::EarthRadiusKm,
                                  re.High * geometry::EarthRadiusKm};
  // The km ticks and their decimals come from a rounded km step of their own, independent of the
  // left axis's step.
  const long double step = campaign::RoundStep(km.High - km.Low, TargetTicks);
  for (long double v : campaign::PlotTicks(km, step)) {
    const long double y = campaign::PlotPosition(v, km, PlotBox.Bottom, PlotBox.Top);
    campaign::SvgLine(svg, PlotBox.Right, y, PlotBox.Right + campaign::AxisTickLength, y,
                      "stroke=\"black\"");
    campaign::SvgText(svg, PlotBox.Right + 10, y + 4,
                      campaign::FixedText(v, campaign::StepDecimals(step)));
  }
  const long double middle = (PlotBox.Top + PlotBox.Bottom) / 2;
  const long double x = HistoryWidth - 16;
  // The label is rotated a quarter turn about its own anchor, 16 units in from the right edge.
  campaign::SvgText(svg, x, middle, "km",
                    "text-anchor=\"middle\" transform=\"rotate(-90 " + campaign::SvgNumber(x) +
                        " " + campaign::SvgNumber(middle) + ")\"");
}

std::string Place(long double x, long double y) {
  return campaign::SvgNumber(x) + "," + campaign::SvgNumber(y);
}

// One run of defined points: its band, its line and its points.
void DrawRun(std::string& svg, const campaign::PlotAxes& axes,
             const std::vector<const HistoryPoint*>& run, bool marked) {
  const auto x = [&axes](const HistoryPoint* p) {
    return campaign::PlotPosition(static_cast<long double>(p->Entries), axes.X, PlotBox.Left,
                                  PlotBox.Right);
  };
  const auto y = [&axes](long double au) {
    // Bottom and Top are passed in that order so that larger values sit higher on the page.
    return campaign::PlotPosition(au, axes.Y, PlotBox.Bottom, PlotBox.Top);
  };
  std::string band, line;
  // The band polygon runs along the upper edges from left to right and back along the lower edges
  // from right to left, so it closes without crossing itself.
  for (const HistoryPoint* p : run) band += Place(x(p), y(*p->AuRe + *p->AuReError)) + " ";
  for (auto p = run.rbegin(); p != run.rend(); ++p) {
    band += Place(x(*p), y(*(*p)->AuRe - *(*p)->AuReError)) + " ";
  }
  for (const HistoryPoint* p : run) line += Place(x(p), y(*p->AuRe)) + " ";
  // A run holds at least one point, so each string ends in a space to drop.
  band.pop_back();
  line.pop_back();
  svg += "<polygon points=\"" + band + "\" fill=\"" + ValueColour +
         "\" fill-opacity=\"0.2\" stroke=\"none\"/>\n";
  svg += "<polyline points=\"" + line + "\" fill=\"none\" stroke=\"" + ValueColour +
         "\" stroke-width=\"2\"/>\n";
  for (const HistoryPoint* p : run) {
    if (!marked) break;
    campaign::SvgCircle(svg, x(p), y(*p->AuRe), PointRadius,
                        "fill=\"" + std::string(ValueColour) + "\"");
  }
}

// The runs of defined points, each apart from the next by an undefined one.
void DrawPoints(std::string& svg, const campaign::PlotAxes& axes,
                const std::vector<HistoryPoint>& history) {
  // Marking depends on the defined points of the whole history, not of one run, so every run is
  // marked alike; past MostMarked each run is drawn as a line and band only.
  const bool marked =
      std::count_if(history.begin(), history.end(), Defined) <= static_cast<long>(MostMarked);
  // Everything drawn in this group is clipped to the plot box, which hides the parts that Axes cut
  // from the y range.
  svg += "<clipPath id=\"plot\"><rect x=\"" + campaign::SvgNumber(PlotBox.Left) + "\" y=\"" +
         campaign::SvgNumber(PlotBox.Top) + "\" width=\"" +
         campaign::SvgNumber(PlotBox.Right - PlotBox.Left) + "\" height=\"" +
         campaign::SvgNumber(PlotBox.Bottom - PlotBox.Top) +
         "\"/></clipPath>\n<g clip-path=\"url(#plot)\">\n";
  std::vector<const HistoryPoint*> run;
  for (const HistoryPoint& p : history) {
    if (Defined(p)) {
      run.push_back(&p);
      continue;
    }
    // An undefined point ends the run, so no line bridges it; several undefined points in a row
    // draw nothing.
    if (!run.empty()) DrawRun(svg, axes, run, marked);
    run.clear();
  }
  // Draws the run still open after the last point.
  if (!run.empty()) DrawRun(svg, axes, run, marked);
  svg += "</g>\n";
}

std::string Whole(long double value) { return reduction::FormatFixed(value, 0, 0); }

void Legend(std::string& svg, const std::vector<HistoryPoint>& history) {
  // The last defined point, which exists because HistorySvg returns early without one.
  const HistoryPoint* latest = nullptr;
  for (const HistoryPoint& p : history) {
    if (Defined(p)) latest = &p;
  }
  long double y = LegendTop;
  campaign::SvgLine(svg, PlotBox.Left, y - 4, PlotBox.Left + 30, y - 4,
                    "stroke=\"" + std::string(ValueColour) + "\" stroke-width=\"2\"");
  const std::string au = Whole(*latest->AuRe), error = Whole(*latest->AuReError),
                    entries = std::to_string(latest->Entries);
  // The km text needs both km values; with either absent, the legend gives the AU value, its error
  // and the entries only.
  campaign::SvgText(
      svg, PlotBox.Left + 38, y,
      latest->AuKm && latest->AuKmError
          ? PageText("history.latest-km", {{"au", au},
                                           {"error", error},
                                           {"km", Whole(*latest->AuKm)},
                                           {"kmerror", Whole(*latest->AuKmError)},
                                           {"entries", entries}})
          : PageText("history.latest", {{"au", au}, {"error", error}, {"entries", entries}}));
  y += LegendLine;
  // A swatch in the band's colour and opacity, placed so it sits just above the text's baseline.
  svg += "<rect x=\"" + campaign::SvgNumber(PlotBox.Left) + "\" y=\"" +
         campaign::SvgNumber(y - 11) + "\" width=\"30\" height=\"10\" fill=\"" + ValueColour +
         "\" fill-opacity=\"0.2\"/>\n";
  campaign::SvgText(svg, PlotBox.Left + 38, y, PageText("history.error"));
  y += LegendLine;
  campaign::SvgText(svg, PlotBox.Left, y, PageText("history.scale"));
}

}  // namespace

std::string HistoryJson(const std::vector<HistoryPoint>& history) {
  std::string json = "{\"points\": [";
  for (std::size_t i = 0; i < history.size(); ++i) {
    if (i > 0) json += ", ";
    json += PointJson(history[i]);
  }
  // max_points is the constant MaxHistoryPoints, whatever other limit may have been given to
  // RecordResult.
  return json + "], \"max_points\": " + std::to_string(MaxHistoryPoints) + "}";
}

std::string HistorySvg(const std::vector<HistoryPoint>& history) {
  std::size_t defined = 0;
  for (const HistoryPoint& p : history) defined += Defined(p);
  // With no defined point there is no picture, so the result is the empty string.
  if (defined == 0) return "";
  const campaign::PlotAxes axes = Axes(history);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      campaign::SvgNumber(HistoryWidth) + "\" height=\"" + campaign::SvgNumber(HistoryHeight) +
      "\" viewBox=\"0 0 " + campaign::SvgNumber(HistoryWidth) + " " +
      campaign::SvgNumber(HistoryHeight) +
      "\" font-family=\"sans-serif\" font-size=\"13\">\n<rect x=\"0\" y=\"0\" width=\"100%\" "
      "height=\"100%\" fill=\"white\"/>\n";
  const std::string count = std::to_string(defined);
  // The singular title is used for exactly one defined point.
  campaign::SvgText(svg, 20, 28,
                    defined == 1 ? PageText("history.title-one", {{"count", count}})
                                 : PageText("history.title", {{"count", count}}),
                    "font-size=\"16\"");
  campaign::SvgAxes(svg, PlotBox, axes);
  KmAxis(svg, axes.Y);
  DrawPoints(svg, axes, history);
  Legend(svg, history);
  return svg + "</svg>\n";
}

}  // namespace server
