/*
 * Builds the timings picture as one SVG string and writes it to the stream in a single call. The
 * left panel turns each drawable timing into a TimingPoint. It derives the sensitivity, delay and
 * residual ranges from those points and the fitted parallax, then draws slope lines, points and
 * legends in that order, so later marks lie over earlier ones. The right panel folds the timings
 * into one mark per site, drawn over a frame, coastlines and graticule. The table's Rows, the
 * fit's Rows and its Model.Rows are read by the same index, so each must hold one entry per timing
 * in the same order.
 */
#include "campaign/timings/svg_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "campaign/common/plot_scale.h"
#include "campaign/common/svg_writer.h"
#include "campaign/timings/coastline.h"
#include "campaign/timings/contact_marks.h"
#include "campaign/timings/report.h"
#include "geometry/astronomical_constants.h"

namespace campaign {

namespace {

// Boxes are in picture units with y growing downward. PlotBox and StripBox share Left and Right,
// so the two plots line up on one sensitivity axis, and both end short of 615, where the map's
// area begins.
constexpr SvgBox PlotBox = {90.0L, 80.0L, 570.0L, 370.0L};
constexpr SvgBox StripBox = {90.0L, 390.0L, 570.0L, 530.0L};  // the residuals, below
// 520 by 260 units, so a degree of longitude and a degree of latitude both take 520/360 of a unit.
constexpr SvgBox MapBox = {640.0L, 120.0L, 1160.0L, 380.0L};  // 2 to 1: 360 by 180 degrees
constexpr long double PanelTitleY = 56.0L;
constexpr long double PointRadius = 3.0L;
constexpr long double SiteRadius = 3.5L;
constexpr int TargetTicks = 6;
constexpr int StripTicks = 3;
constexpr long double GraticuleDeg = 30.0L;
constexpr long double RangeMargin = 0.05L;
constexpr long double LegendLine = 18.0L;
constexpr long double ContactKeyWidth = 120.0L;  // one contact's entry in the key

constexpr const char* UsedColour = "#1f5fbf";
constexpr const char* RejectedColour = "#c0392b";
constexpr const char* UnseenColour = "#999999";
constexpr const char* IauColour = "#c0392b";
constexpr const char* FitColour = "#1f5fbf";
constexpr const char* LandColour = "#eef3f8";

// Every verdict other than Used and NotSeen counts as rejected, here and in MapPanel.
bool Rejected(TimingVerdict v) { return v != TimingVerdict::Used && v != TimingVerdict::NotSeen; }

// A point of the left panel: the sensitivity per arcsecond and the timing
// less its geocentric contact and offset.
struct TimingPoint {
  long double Sensitivity, Delay, Residual;
  bool Used;
  std::size_t Contact;  // 0 to 3 for I to IV
};

// Timings not seen, or with a residual that is not finite, are left out, so both plots and the
// key's counts show only the rest. Dividing the sensitivity by IauSunParallax gives seconds per
// arcsecond, so a line of slope k through these points stands for a parallax of k arcseconds.
std::vector<TimingPoint> Points(const TimingFit& fit) {
  std::vector<TimingPoint> points;
  for (std::size_t i = 0; i < fit.Rows.size(); ++i) {
    const TimingVerdict v = fit.Rows[i].Verdict;
    const TimingPrediction& p = fit.Model.Rows[i];
    if (v == TimingVerdict::NotSeen || !std::isfinite(fit.Rows[i].Residual)) continue;
    // Taking off the fitted offset of the timing's own contact lets timings of all four contacts
    // fall about one line through the origin.
    const long double delay = p.Observed - fit.Fit.Offsets[p.Contact];
    points.push_back({p.Sensitivity / geometry::IauSunParallax, delay, fit.Rows[i].Residual,
                      v == TimingVerdict::Used, p.Contact});
  }
  return points;
}

// The delays shown: those of the timings used (the rejected ones may lie
// hours away), and the two lines across the sensitivities.
PlotRange DelayRange(const std::vector<TimingPoint>& points, PlotRange xs, long double parallax) {
  std::vector<long double> delays;
  for (const TimingPoint& p : points) {
    if (p.Used) delays.push_back(p.Delay);
  }
  // With no timing used the range starts at 0 to 0. Either way it is widened so both slope lines
  // fit from end to end: a slope of 8.8 across sensitivities -10 to 20 stretches it to at least
  // -88 to 176. Rejected delays are left out, so they clip to the edge.
  long double low = 0.0L, high = 0.0L;
  if (!delays.empty()) {
    low = *std::min_element(delays.begin(), delays.end());
    high = *std::max_element(delays.begin(), delays.end());
  }
  for (long double slope : {geometry::IauSunParallax, parallax}) {
    // A fitted parallax that is not finite adds nothing, and the range rests on the used delays
    // and the IAU line alone.
    if (!std::isfinite(slope)) continue;
    for (long double x : {xs.Low, xs.High})
      low = std::min(low, slope * x), high = std::max(high, slope * x);
  }
  return PaddedRange(low, high, RangeMargin);
}

// The residuals shown: those of the timings used, about zero.
PlotRange ResidualRange(const std::vector<TimingPoint>& points) {
  std::vector<long double> sizes;
  for (const TimingPoint& p : points) {
    if (p.Used) sizes.push_back(std::fabs(p.Residual));
  }
  // Symmetric about zero from the largest used residual in magnitude: residuals 0.5 and -0.3 give
  // -0.5 to 0.5 before padding, and no timing used gives 0 to 0.
  const long double largest = sizes.empty() ? 0.0L : *std::max_element(sizes.begin(), sizes.end());
  return PaddedRange(-largest, largest, RangeMargin);
}

PlotRange SensitivityRange(const std::vector<TimingPoint>& points) {
  // Starting at 0 keeps zero sensitivity, where both slope lines meet, inside the range. Rejected
  // points count here too, so every point lies within the x range and only its y can be clipped.
  long double low = 0.0L, high = 0.0L;
  for (const TimingPoint& p : points)
    low = std::min(low, p.Sensitivity), high = std::max(high, p.Sensitivity);
  return PaddedRange(low, high, RangeMargin);
}

// The line y = slope x across a plot, cut to its box.
void SlopeLine(std::string& svg, const SvgBox& b, long double slope, PlotRange xs, PlotRange ys,
               const std::string& style) {
  if (!std::isfinite(slope)) return;
  auto at = [&](long double x) {
    // Where the line would leave the box, y is held at the edge and x is moved back to y / slope,
    // so the line ends where it crosses the edge rather than running along it. A zero slope keeps
    // x as given.
    const long double y = std::clamp(slope * x, ys.Low, ys.High);
    return std::pair(PlotPosition(slope != 0.0L ? y / slope : x, xs, b.Left, b.Right),
                     PlotPosition(y, ys, b.Bottom, b.Top));
  };
  const auto [ax, ay] = at(xs.Low);
  const auto [bx, by] = at(xs.High);
  SvgLine(svg, ax, ay, bx, by, style);
}

// The timings as points of a plot, a value of each against its
// sensitivity; returns how many lie beyond the range, drawn on its edge.
std::size_t DrawPoints(std::string& svg, const SvgBox& b, const std::vector<TimingPoint>& points,
                       long double TimingPoint::*value, PlotRange xs, PlotRange ys) {
  std::size_t beyond = 0;
  for (const TimingPoint& p : points) {
    // value selects Delay or Residual, so one routine draws both plots. A value changed by the
    // clamp counts as beyond and stands on the range's edge.
    const long double v = std::clamp(p.*value, ys.Low, ys.High);
    const bool clipped = v != p.*value;
    beyond += clipped ? 1 : 0;
    const long double x = PlotPosition(p.Sensitivity, xs, b.Left, b.Right);
    const long double y = PlotPosition(v, ys, b.Bottom, b.Top);
    // A timing used is filled in its contact's colour, a rejected one open
    // in red; the mark tells the contact either way.
    const std::string colour = p.Used ? ContactColours[p.Contact] : RejectedColour;
    // A clipped point is drawn open even when used, and a horizontal stroke 10 units wide through
    // it marks that it was moved to the edge.
    ContactMark(svg, p.Contact, x, y, PointRadius,
                p.Used && !clipped ? "fill=\"" + colour + "\" fill-opacity=\"0.6\""
                                   : "fill=\"none\" stroke=\"" + colour + "\"");
    if (clipped) SvgLine(svg, x - 5, y, x + 5, y, "stroke=\"" + colour + "\"");
  }
  return beyond;
}

void LegendEntry(std::string& svg, long double y, const std::string& style,
                 const std::string& text) {
  SvgLine(svg, PlotBox.Left, y - 4, PlotBox.Left + 30, y - 4, style);
  SvgText(svg, PlotBox.Left + 38, y, text);
}

// The key of the contacts, in a row: each mark, its name and the timings
// of it drawn.
void ContactKey(std::string& svg, const std::vector<TimingPoint>& points, long double y) {
  // Counts every point passed, used and rejected alike, so each contact's number is the timings of
  // it drawn in each plot.
  std::array<std::size_t, ContactCount> drawn{};
  for (const TimingPoint& p : points) ++drawn[p.Contact];
  long double x = PlotBox.Left + 6;
  for (std::size_t c = 0; c < ContactCount; ++c) {
    ContactMark(svg, c, x, y - 4, PointRadius + 1,
                "fill=\"" + std::string(ContactColours[c]) + "\" fill-opacity=\"0.6\"");
    SvgText(svg, x + 10, y,
            "contact " + std::string(ContactNames[c]) + " (" + std::to_string(drawn[c]) + ")");
    x += ContactKeyWidth;
  }
}

void ResidualPanel(std::string& svg, const TimingFit& fit) {
  const SlopeParallax p = FittedParallax(fit);
  const std::vector<TimingPoint> points = Points(fit);
  const PlotRange xs = SensitivityRange(points);
  // The delay range needs the sensitivity range to place the slope lines' ends, so xs must come
  // first.
  const PlotRange ys = DelayRange(points, xs, p.Parallax);
  const PlotRange rs = ResidualRange(points);
  const std::string iauStyle =
      "stroke=\"" + std::string(IauColour) + "\" stroke-width=\"2\" stroke-dasharray=\"6 4\"";
  const std::string fitStyle = "stroke=\"" + std::string(FitColour) + "\" stroke-width=\"2\"";
  SvgText(svg, PlotBox.Left, PanelTitleY,
          "Each timing against its sensitivity: the slope is the parallax", "font-weight=\"bold\"");
  SvgAxes(svg, PlotBox,
          {.X = xs,
           .Y = ys,
           .XTicks = TargetTicks,
           .YTicks = TargetTicks,
           .XTitle = "",
           .YTitle = "less geocentric contact, offset (s)"});
  // The lines are drawn before the points so that the points lie over them.
  SlopeLine(svg, PlotBox, geometry::IauSunParallax, xs, ys, iauStyle);
  SlopeLine(svg, PlotBox, p.Parallax, xs, ys, fitStyle);
  std::size_t beyond = DrawPoints(svg, PlotBox, points, &TimingPoint::Delay, xs, ys);
  SvgAxes(svg, StripBox,
          {.X = xs,
           .Y = rs,
           .XTicks = TargetTicks,
           .YTicks = StripTicks,
           .XTitle = "sensitivity: seconds later per arcsecond of parallax",
           .YTitle = "residual (s)"});
  // The strip's zero line is the fitted line with its slope taken off.
  SlopeLine(svg, StripBox, 0.0L, xs, rs, fitStyle);
  // beyond sums both plots, so a timing clipped in each counts twice: the test's one rejected
  // timing shows as 2.
  beyond += DrawPoints(svg, StripBox, points, &TimingPoint::Residual, xs, rs);
  long double y = StripBox.Bottom + 72;
  LegendEntry(svg, y, fitStyle,
              p.Defined ? "least squares: " + FixedText(p.Parallax, 4) + "\" \u00b1 " +
                              FixedText(p.Error, 4) + "\""
                        : "least squares: undefined");
  y += LegendLine;
  LegendEntry(svg, y, iauStyle, "IAU value " + FixedText(geometry::IauSunParallax, 6) + "\"");
  y += LegendLine;
  std::string drawn = "filled: used; open red: rejected";
  if (beyond > 0) drawn += "; " + std::to_string(beyond) + " beyond an axis, on its edge";
  SvgText(svg, PlotBox.Left, y, drawn);
  ContactKey(svg, points, y + LegendLine);
}

long double MapX(long double longitude) {
  // std::remainder wraps into -180 to 180: 200 becomes -160 and 360 becomes 0, so a longitude
  // given beyond 180 still lands on the map.
  const long double wrapped = std::remainder(longitude, 360.0L);  // -180 to 180
  return PlotPosition(wrapped, {-180.0L, 180.0L}, MapBox.Left, MapBox.Right);
}

long double MapY(long double latitude) {
  // Bottom is passed as the low end so that north lies up.
  return PlotPosition(latitude, {-90.0L, 90.0L}, MapBox.Bottom, MapBox.Top);
}

void Graticule(std::string& svg) {
  SvgFrame(svg, MapBox, LandColour);
  DrawCoastlines(svg, MapBox);
  // Lines start one step in from an edge and stop before the other, giving -150 to 150 in
  // longitude and -60 to 60 in latitude; the frame draws the edges.
  for (long double lon = -180.0L + GraticuleDeg; lon < 180.0L; lon += GraticuleDeg) {
    const long double x = MapX(lon);
    SvgLine(svg, x, MapBox.Top, x, MapBox.Bottom, "stroke=\"#c8d3df\"");
    SvgText(svg, x, MapBox.Bottom + 18, FixedText(lon, 0),
            "text-anchor=\"middle\" font-size=\"11\"");
  }
  for (long double lat = -90.0L + GraticuleDeg; lat < 90.0L; lat += GraticuleDeg) {
    const long double y = MapY(lat);
    SvgLine(svg, MapBox.Left, y, MapBox.Right, y, "stroke=\"#c8d3df\"");
    SvgText(svg, MapBox.Left - 6, y + 4, FixedText(lat, 0), "text-anchor=\"end\" font-size=\"11\"");
  }
  SvgText(svg, (MapBox.Left + MapBox.Right) / 2, MapBox.Bottom + 40,
          "longitude east, latitude north (degrees)", "text-anchor=\"middle\"");
}

// The order matters: MapPanel keeps the greatest mark of a site and indexes its counts by the
// enum's value.
enum class SiteMark { Unseen, Used, Rejected };

void MapPanel(std::string& svg, const TimingTable& table, const TimingFit& fit,
              long double titleY) {
  // Sites are keyed by exact latitude and longitude, so positions that differ in any digit are
  // drawn as separate sites.
  std::map<std::tuple<long double, long double>, SiteMark> sites;
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    const Timing& t = table.Rows[i];
    const TimingVerdict v = fit.Rows[i].Verdict;
    const SiteMark mark = Rejected(v)                ? SiteMark::Rejected
                          : v == TimingVerdict::Used ? SiteMark::Used
                                                     : SiteMark::Unseen;
    SiteMark& kept = sites.try_emplace({t.LatitudeDeg, t.LongitudeDeg}, mark).first->second;
    // Keeping the maximum makes rejected win over used and used over unseen, whatever the order of
    // a site's timings.
    kept = std::max(kept, mark);
  }
  SvgText(svg, MapBox.Left, titleY, "The observers' sites", "font-weight=\"bold\"");
  Graticule(svg);
  std::array<std::size_t, 3> counts{};
  for (const auto& [place, mark] : sites) {
    const auto [latitude, longitude] = place;
    const char* colour = mark == SiteMark::Rejected ? RejectedColour
                         : mark == SiteMark::Used   ? UsedColour
                                                    : UnseenColour;
    SvgCircle(svg, MapX(longitude), MapY(latitude), SiteRadius,
              "fill=\"" + std::string(colour) + "\" fill-opacity=\"0.8\"");
    // counts[0] holds the unseen sites, counts[1] the used and counts[2] the rejected, as the
    // legend below reads them.
    ++counts[static_cast<std::size_t>(mark)];
  }
  long double y = MapBox.Bottom + 72;
  const std::pair<const char*, std::string> legend[] = {
      {UsedColour, std::to_string(counts[1]) + " sites with timings used"},
      {RejectedColour, std::to_string(counts[2]) + " with a timing rejected"},
      {UnseenColour, std::to_string(counts[0]) + " whose timings were not seen"},
  };
  for (const auto& [colour, text] : legend) {
    SvgCircle(svg, MapBox.Left + 6, y - 4, SiteRadius, "fill=\"" + std::string(colour) + "\"");
    SvgText(svg, MapBox.Left + 18, y, text);
    y += LegendLine;
  }
}

// Whether two areas share more than an edge.
bool Overlaps(const SvgArea& a, const SvgArea& b) {
  // The comparisons are strict: the residuals' area ends at 615 where the map's begins, so drawing
  // either one alone leaves the other panel out.
  return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
         b.Top < a.Top + a.Height;
}

}  // namespace

void WriteTimingSvg(toolkit::OutputStream& out, const TimingTable& table, const TimingFit& fit,
                    const SvgArea& area) {
  // The viewBox starts at area's corner with area's size, so only that part of the picture is
  // shown, at its own scale, and the white rectangle fills it.
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      SvgNumber(area.Width) + "\" height=\"" + SvgNumber(area.Height) + "\" viewBox=\"" +
      SvgNumber(area.Left) + " " + SvgNumber(area.Top) + " " + SvgNumber(area.Width) + " " +
      SvgNumber(area.Height) + "\" font-family=\"sans-serif\" font-size=\"13\">\n<rect x=\"" +
      SvgNumber(area.Left) + "\" y=\"" + SvgNumber(area.Top) +
      "\" width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  SvgText(svg, 20, 28,
          "transit-campaign: " + std::to_string(fit.Fit.Used) + " contact timings used of " +
              std::to_string(table.Rows.size()) + ", from " +
              std::to_string(table.Observers.size()) + " observers",
          "font-size=\"16\"");
  // Only the panels the area shows are drawn: a campaign of 50,000 timings
  // draws 100,000 points in the timings' panel, which the map alone would
  // carry unseen.
  if (Overlaps(area, TimingResidualsArea)) ResidualPanel(svg, fit);
  // Alone, the map has its title as near its frame as the timings' panel.
  const bool mapAlone = area.Left == TimingMapArea.Left && area.Top == TimingMapArea.Top;
  if (Overlaps(area, TimingMapArea)) {
    // When area starts at the map's corner, the title goes PlotBox.Top - PanelTitleY, 24 units,
    // above the map's frame, at 96, the same gap the left panel's title keeps; otherwise it sits
    // at 56, level with the left panel's title.
    MapPanel(svg, table, fit, mapAlone ? MapBox.Top - (PlotBox.Top - PanelTitleY) : PanelTitleY);
  }
  // The closing tag comes last, after every panel has been appended.
  svg += "</svg>\n";
  toolkit::Write(out, svg);
}

}  // namespace campaign
