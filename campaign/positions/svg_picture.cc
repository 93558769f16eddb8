/*
 * Builds the picture of a campaign as one SVG string and writes it out in a single call. Pairs are
 * gathered beforehand: StartPictureSamples fixes a stride from the pair count, then
 * AddPictureSample is called once per pair in report order and keeps every Stride-th pair that has
 * a parallax. WriteSvgPicture appends the title, then the parallax panel (band, axes, points, mean
 * and IAU lines, legend), then the places panel (disc, magnified places, edge marks, stacked
 * labels, mean cross). Later elements paint over earlier ones. The places panel clamps places with
 * PlaceInArea, picks which to label with Labelled and spaces the label baselines with StackLabels.
 */
#include "campaign/positions/svg_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "campaign/common/plot_scale.h"
#include "campaign/common/svg_writer.h"
#include "campaign/common/xml_text.h"
#include "geometry/astronomical_constants.h"

namespace campaign {

namespace {

// The canvas and its two panels, in SVG user units (pixels).
constexpr long double CanvasWidth =
    LabelColumnLeft + MaxLabelCharacters * LabelCharacterWidth + 20.0L;
constexpr long double CanvasHeight = 680.0L;
constexpr SvgBox PlotBox = {90.0L, 80.0L, 570.0L, 530.0L};
constexpr long double PanelTitleY = 56.0L;
constexpr long double PointRadius = 2.5L;
constexpr long double PlaceRadius = 3.5L;
constexpr long double ArrowLength = 12.0L;
constexpr long double LeaderGap = 4.0L;      // between a leader line and its label
constexpr long double LabelBaseline = 4.0L;  // a label's baseline below its middle
constexpr int TargetTicks = 6;
// The parallaxes drawn span these quantiles of the pairs drawn, so that a
// few pairs of tiny baseline do not squeeze the rest into a line.
constexpr long double LowQuantile = 0.02L;
constexpr long double HighQuantile = 0.98L;
// BaselineRange stretches its top by this fraction, so a largest baseline of 2 gives an axis from
// 0 to 2.1.
constexpr long double RangeMargin = 0.05L;
// DiscMagnification uses this value: a largest displacement of 0.047 wants 0.3/0.047 ≈ 6.4, which
// is drawn as 5.
constexpr long double DisplacementShown = 0.3L;  // solar radii, after magnification

constexpr const char* MeanColour = "#1f5fbf";
constexpr const char* BandColour = "#9fc0f0";
constexpr const char* IauColour = "#c0392b";
constexpr const char* PointColour = "#333333";
constexpr const char* SunColour = "#fff3c4";
constexpr const char* LimbColour = "#d4a017";
constexpr const char* LeaderColour = "#888888";
constexpr std::string_view BeyondNote = " (beyond the edge)";

// Picks the value by truncating q·(n−1) to an index, with no interpolation. For 1000 values, q =
// 0.02 gives index 19 and q = 0.98 gives index 979. sorted must be non-empty and ascending.
long double Quantile(const std::vector<long double>& sorted, long double q) {
  const auto at = static_cast<std::size_t>(q * static_cast<long double>(sorted.size() - 1));
  return sorted[at];
}

// The parallaxes shown: the central pairs, the mean with its band and the IAU value.
PlotRange ParallaxRange(const PictureSamples& samples, const CampaignSummary& summary) {
  // Starting both ends at the IAU value keeps its dashed line inside the range even with no points
  // and no finite mean.
  long double low = geometry::IauSunParallax, high = geometry::IauSunParallax;
  if (!samples.Points.empty()) {
    std::vector<long double> values;
    values.reserve(samples.Points.size());
    for (const PicturePoint& p : samples.Points) values.push_back(p.Parallax);
    std::sort(values.begin(), values.end());
    low = std::min(low, Quantile(values, LowQuantile));
    high = std::max(high, Quantile(values, HighQuantile));
  }
  // The mean and both edges of its band widen the range only when finite, so a NaN or infinite
  // summary leaves the range as the points and the IAU value set it.
  for (long double v : {summary.WeightedMean - summary.WeightedMeanError,
                        summary.WeightedMean + summary.WeightedMeanError, summary.WeightedMean}) {
    if (std::isfinite(v)) low = std::min(low, v), high = std::max(high, v);
  }
  return PaddedRange(low, high, RangeMargin);
}

// Runs from zero rather than from the smallest baseline, so horizontal position reads directly as
// baseline length.
PlotRange BaselineRange(const PictureSamples& samples) {
  long double high = 0.0L;
  for (const PicturePoint& p : samples.Points) high = std::max(high, p.Projected);
  // With no points, or none with a positive baseline, the axis falls back to 0 to 1.05 rather than
  // an empty span.
  if (!(high > 0.0L)) high = 1.0L;
  return {0.0L, high * (1.0L + RangeMargin)};
}

// A horizontal line across the plot at parallax v, if it is in range.
void LevelLine(std::string& svg, long double v, PlotRange ys, const std::string& style) {
  // Nothing is drawn for a non-finite value or one outside the range, so a level line never strays
  // beyond the plot box.
  if (!std::isfinite(v) || v < ys.Low || v > ys.High) return;
  const long double y = PlotPosition(v, ys, PlotBox.Bottom, PlotBox.Top);
  SvgLine(svg, PlotBox.Left, y, PlotBox.Right, y, style);
}

void Band(std::string& svg, const CampaignSummary& s, PlotRange ys) {
  if (!std::isfinite(s.WeightedMean) || !std::isfinite(s.WeightedMeanError)) return;
  // Each edge of the band is first clipped to the range. A band wholly outside it, e.g. 8.90 ±
  // 0.01 when the range ends at 8.85, clips to edges at 8.85 and 8.89 that come out in the wrong
  // order, and the check below skips it.
  const long double top = PlotPosition(std::min(ys.High, s.WeightedMean + s.WeightedMeanError), ys,
                                       PlotBox.Bottom, PlotBox.Top);
  const long double bottom = PlotPosition(std::max(ys.Low, s.WeightedMean - s.WeightedMeanError),
                                          ys, PlotBox.Bottom, PlotBox.Top);
  if (!(bottom > top)) return;
  svg += "<rect x=\"" + SvgNumber(PlotBox.Left) + "\" y=\"" + SvgNumber(top) + "\" width=\"" +
         SvgNumber(PlotBox.Right - PlotBox.Left) + "\" height=\"" + SvgNumber(bottom - top) +
         "\" fill=\"" + BandColour + "\" fill-opacity=\"0.5\"/>\n";
}

// The pairs; those beyond the range are drawn open on its edge.  Returns how many.
std::size_t Points(std::string& svg, const PictureSamples& samples, PlotRange xs, PlotRange ys) {
  // Parallaxes outside the range are clamped onto its edge and drawn as open circles, and the
  // legend reports how many there were. A negative baseline is drawn at zero.
  std::size_t beyond = 0;
  svg += "<g fill=\"" + std::string(PointColour) + "\" fill-opacity=\"0.6\">\n";
  for (const PicturePoint& p : samples.Points) {
    const long double v = std::clamp(p.Parallax, ys.Low, ys.High);
    const bool clipped = v != p.Parallax;
    beyond += clipped ? 1 : 0;
    svg += "<circle cx=\"" +
           SvgNumber(PlotPosition(std::max(p.Projected, 0.0L), xs, PlotBox.Left, PlotBox.Right)) +
           "\" cy=\"" + SvgNumber(PlotPosition(v, ys, PlotBox.Bottom, PlotBox.Top)) + "\" r=\"" +
           SvgNumber(PointRadius) + "\"" +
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
  // Legend entries start 72 pixels below the plot box, and each entry moves y 18 lower. The swatch
  // line sits 4 above the text baseline.
  long double y = PlotBox.Bottom + 72;
  auto entry = [&](const std::string& colour, const std::string& dash, const std::string& text) {
    SvgLine(svg, PlotBox.Left, y - 4, PlotBox.Left + 30, y - 4,
            "stroke=\"" + colour + "\" stroke-width=\"2\"" + dash);
    SvgText(svg, PlotBox.Left + 38, y, text);
    y += 18;
  };
  // The mean is written to three decimals with a seconds mark, or as undefined. A non-finite error
  // is left out entirely.
  const std::string mean =
      std::isfinite(s.WeightedMean) ? FixedText(s.WeightedMean, 3) + "\"" : "undefined";
  const std::string error = std::isfinite(s.WeightedMeanError)
                                ? " \u00b1 " + FixedText(s.WeightedMeanError, 3) + "\""
                                : "";
  entry(MeanColour, "", "weighted mean " + mean + error + " (band: jackknife error)");
  entry(IauColour, " stroke-dasharray=\"6 4\"",
        "IAU value " + FixedText(geometry::IauSunParallax, 6) + "\"");
  std::string drawn = Count(samples.PairsDrawn, "pair", "pairs") + " drawn";
  // The stride note appears only when pairs were skipped, e.g. one in every 100 of 1999000.
  if (samples.Stride > 1) {
    drawn += ": one in every " + std::to_string(samples.Stride) + " of " +
             std::to_string(samples.PairsTotal) + ", from the first, in the order of the report";
  }
  if (beyond > 0) drawn += "; " + std::to_string(beyond) + " beyond the axis, open on its edge";
  SvgText(svg, PlotBox.Left, y, drawn);
}

void ParallaxPanel(std::string& svg, const PictureSamples& samples, const CampaignSummary& s) {
  // The order matters. The band goes down before the axes and points so they paint over it, and
  // the mean and IAU lines go over the points. Points must run before Legend, which prints how
  // many of them it clamped.
  const PlotRange xs = BaselineRange(samples);
  const PlotRange ys = ParallaxRange(samples, s);
  SvgText(svg, PlotBox.Left, PanelTitleY, "Parallax of the Sun from each pair",
          "font-weight=\"bold\"");
  Band(svg, s, ys);
  SvgAxes(svg, PlotBox,
          {.X = xs,
           .Y = ys,
           .XTicks = TargetTicks,
           .YTicks = TargetTicks,
           .XTitle = "projected baseline \u0394 sin w (Earth radii)",
           .YTitle = "solar parallax \u03c0\u209b (arcseconds)"});
  const std::size_t beyond = Points(svg, samples, xs, ys);
  LevelLine(svg, s.WeightedMean, ys,
            "stroke=\"" + std::string(MeanColour) + "\" stroke-width=\"2\"");
  LevelLine(
      svg, geometry::IauSunParallax, ys,
      "stroke=\"" + std::string(IauColour) + "\" stroke-width=\"2\" stroke-dasharray=\"6 4\"");
  Legend(svg, samples, s, beyond);
}

// The solar disc with ticks in solar radii; x grows to the west (right), y
// to the north (up).
void Disc(std::string& svg) {
  svg += "<circle cx=\"" + SvgNumber(DiscCentreX) + "\" cy=\"" + SvgNumber(DiscCentreY) +
         "\" r=\"" + SvgNumber(DiscRadius) + "\" fill=\"" + SunColour + "\" stroke=\"" +
         LimbColour + "\" stroke-width=\"2\"/>\n";
  // The tick axes sit 16 pixels below and to the left of the limb, each spanning one diameter.
  const long double bottom = DiscCentreY + DiscRadius + 16;
  const long double left = DiscCentreX - DiscRadius - 16;
  SvgLine(svg, DiscCentreX - DiscRadius, bottom, DiscCentreX + DiscRadius, bottom,
          "stroke=\"black\"");
  SvgLine(svg, left, DiscCentreY - DiscRadius, left, DiscCentreY + DiscRadius, "stroke=\"black\"");
  // i from −2 to 2 gives ticks at −1, −0.5, 0, 0.5 and 1 solar radius. y subtracts because SVG's y
  // grows downward while north is up.
  for (int i = -2; i <= 2; ++i) {
    const long double v = i / 2.0L;
    const long double x = DiscCentreX + v * DiscRadius;
    const long double y = DiscCentreY - v * DiscRadius;
    SvgLine(svg, x, bottom, x, bottom + AxisTickLength, "stroke=\"black\"");
    SvgText(svg, x, bottom + 22, FixedText(v, 1), "text-anchor=\"middle\"");
    SvgLine(svg, left - AxisTickLength, y, left, y, "stroke=\"black\"");
    SvgText(svg, left - 10, y + 4, FixedText(v, 1), "text-anchor=\"end\"");
  }
  SvgText(svg, DiscCentreX, bottom + 44, "x, towards the west (solar radii)",
          "text-anchor=\"middle\"");
  SvgText(svg, DiscCentreX, DiscCentreY - DiscRadius - 8, "N", "text-anchor=\"middle\"");
  SvgText(svg, DiscCentreX + DiscRadius + 14, DiscCentreY + 4, "W");
}

// A place's label: its name, cut with "..." to leave room for the note,
// within MaxLabelCharacters characters.
std::string LabelText(std::string_view name, std::string_view note) {
  // room is counted in characters but uses the note's size in bytes, so the note must be ASCII.
  // With the beyond note of 18 characters, room is 22.
  const std::size_t room = MaxLabelCharacters - note.size();
  std::size_t bytes = 0, characters = 0;
  for (; bytes < name.size(); ++bytes) {
    // Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx.
    if ((static_cast<unsigned char>(name[bytes]) & 0xC0) != 0x80) ++characters;
  }
  if (characters <= room) return std::string(name) + std::string(note);
  // Otherwise room−3 characters are kept and the ellipsis fills the other three. A 30-character
  // name with the beyond note keeps 19 characters, giving 19 + 3 + 18 = 40.
  characters = 0;
  for (bytes = 0; bytes < name.size(); ++bytes) {
    // The loop breaks on the lead byte of the first character to drop, so bytes ends on a
    // character boundary and no multibyte character is split.
    if ((static_cast<unsigned char>(name[bytes]) & 0xC0) != 0x80 && characters++ == room - 3) {
      break;
    }
  }
  return std::string(name.substr(0, bytes)) + "..." + std::string(note);
}

// The mean place and the magnification, from the rows that set the scale
// (all of the group's when none of them does).
struct PlaceScale {
  long double MeanX = 0.0L, MeanY = 0.0L, Magnification = 1.0L;
};

// scaleRows is indexed by table row, not by position in the group, so when non-empty it needs an
// entry for every row the group names. Leaving out a gross error, like an x of 2675 among places
// near 0.3, keeps it from setting the mean and the largest displacement.
PlaceScale ScaleOfPlaces(const ObservationTable& table, const TimeGroup& group,
                         const std::vector<bool>& scaleRows) {
  std::vector<std::size_t> rows;
  for (std::size_t row : group.Rows) {
    if (scaleRows.empty() || scaleRows[row]) rows.push_back(row);
  }
  // When no row of the group is marked, all of the group's rows set the scale instead.
  if (rows.empty()) rows = group.Rows;
  PlaceScale scale;
  for (std::size_t row : rows) scale.MeanX += table.Rows[row].X, scale.MeanY += table.Rows[row].Y;
  scale.MeanX /= static_cast<long double>(rows.size());
  scale.MeanY /= static_cast<long double>(rows.size());
  long double largest = 0.0L;
  for (std::size_t row : rows) {
    largest = std::max(
        largest, std::hypot(table.Rows[row].X - scale.MeanX, table.Rows[row].Y - scale.MeanY));
  }
  scale.Magnification = DiscMagnification(largest);
  return scale;
}

// A place drawn on the edge of the area, with an arrow towards where it is.
void EdgeMark(std::string& svg, const DrawnPlace& place, long double trueX, long double trueY) {
  // Draws an open square of side 7 centred on the clamped place, with an arrow 12 pixels long
  // pointing from it towards the true place.
  svg += "<rect class=\"beyond\" x=\"" + SvgNumber(place.X - PlaceRadius) + "\" y=\"" +
         SvgNumber(place.Y - PlaceRadius) + "\" width=\"" + SvgNumber(2 * PlaceRadius) +
         "\" height=\"" + SvgNumber(2 * PlaceRadius) + "\" fill=\"white\" stroke=\"" + IauColour +
         "\"/>\n";
  const long double dx = trueX - place.X, dy = trueY - place.Y, length = std::hypot(dx, dy);
  // No arrow is drawn when the true place coincides with the drawn one or the distance is not
  // finite, as when a coordinate is NaN.
  if (!(length > 0.0L) || !std::isfinite(length)) return;
  SvgLine(svg, place.X, place.Y, place.X + ArrowLength * dx / length,
          place.Y + ArrowLength * dy / length,
          "stroke=\"" + std::string(IauColour) + "\" stroke-width=\"2\"");
}

// Which places get a label: all when the column holds them, else those
// farthest from the mean place, the odd ones.
std::vector<bool> Labelled(const std::vector<DrawnPlace>& places, long double cx, long double cy) {
  // With the header's values the column holds LabelCapacity(70, 666, 12) = 50 labels. Up to that
  // many places, every place gets a label.
  const std::size_t room = LabelCapacity(PlacesArea.Top, PlacesArea.Bottom, LabelHeight);
  std::vector<bool> labelled(places.size(), places.size() <= room);
  if (places.size() <= room) return labelled;
  std::vector<std::size_t> order(places.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts farthest from the mean place first. The sort is stable, so equal distances keep the
  // group's order. Only the first room places are labelled, so outlying places such as a gross
  // error are named before crowded ones.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::hypot(places[a].X - cx, places[a].Y - cy) >
           std::hypot(places[b].X - cx, places[b].Y - cy);
  });
  for (std::size_t i = 0; i < room; ++i) labelled[order[i]] = true;
  return labelled;
}

// The labels in their column beside the disc, each joined to its place by
// a leader line; returns how many places have none.
std::size_t Labels(std::string& svg, const ObservationTable& table, const TimeGroup& group,
                   const std::vector<DrawnPlace>& places, long double cx, long double cy) {
  const std::vector<bool> labelled = Labelled(places, cx, cy);
  std::vector<long double> wanted;
  std::vector<std::size_t> which;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (!labelled[i]) continue;
    // Each label's baseline is wanted 4 below its place's y, which puts the label's middle level
    // with the place. The leader line later ends at baseline − 4.
    wanted.push_back(places[i].Y + LabelBaseline);
    which.push_back(i);
  }
  // The first allowed baseline is PlacesArea.Top + 4, so a label's middle never rises above the
  // area's top.
  const std::vector<long double> baselines =
      StackLabels(wanted, PlacesArea.Top + LabelBaseline, PlacesArea.Bottom, LabelHeight);
  for (std::size_t j = 0; j < which.size(); ++j) {
    const DrawnPlace& place = places[which[j]];
    SvgLine(svg, place.X, place.Y, LabelColumnLeft - LeaderGap, baselines[j] - LabelBaseline,
            "stroke=\"" + std::string(LeaderColour) + "\" stroke-width=\"0.7\"");
    // which[j] indexes places, which PlacesPanel builds in the order of group.Rows, so the same
    // index finds the observation.
    const Observation& o = table.Rows[group.Rows[which[j]]];
    SvgText(svg, LabelColumnLeft, baselines[j],
            LabelText(table.Observers[o.Observer], place.Beyond ? BeyondNote : ""),
            "class=\"place-label\"");
  }
  return places.size() - which.size();
}

void PlacesPanel(std::string& svg, const ObservationTable& table,
                 const std::vector<bool>& scaleRows) {
  // The busiest group is Groups[0] when all groups are equal in size. The table needs at least one
  // group.
  const TimeGroup& group = table.Groups[BusiestGroup(table)];
  const PlaceScale scale = ScaleOfPlaces(table, group, scaleRows);
  const long double k = scale.Magnification;
  SvgText(svg, DiscCentreX - DiscRadius - 60, PanelTitleY,
          "The planet on the Sun at " + group.Time + " UT, seen by " +
              Count(group.Rows.size(), "observer", "observers"),
          "font-weight=\"bold\"");
  Disc(svg);
  // The mean place in canvas pixels: X and Y are in solar radii, and y is negated so north is up.
  const long double cx = DiscCentreX + scale.MeanX * DiscRadius,
                    cy = DiscCentreY - scale.MeanY * DiscRadius;
  std::vector<DrawnPlace> places;
  std::size_t beyond = 0;
  svg += "<g font-size=\"10\">\n";
  for (std::size_t row : group.Rows) {
    const Observation& o = table.Rows[row];
    // Each place keeps the mean where it is and magnifies its displacement by k. Mean x 0.3, o.X
    // 0.302 and k = 100 give 0.3 + 100 × 0.002 = 0.5, so x = 910 + 0.5 × 230 = 1025.
    const long double x = DiscCentreX + (scale.MeanX + k * (o.X - scale.MeanX)) * DiscRadius;
    const long double y = DiscCentreY - (scale.MeanY + k * (o.Y - scale.MeanY)) * DiscRadius;
    places.push_back(PlaceInArea(x, y));
    // A clamped place gets an edge mark instead of a dot, with its arrow pointing to the unclamped
    // position.
    if (places.back().Beyond) {
      ++beyond;
      EdgeMark(svg, places.back(), x, y);
    } else {
      svg += "<circle cx=\"" + SvgNumber(x) + "\" cy=\"" + SvgNumber(y) + "\" r=\"" +
             SvgNumber(PlaceRadius) + "\" fill=\"" + MeanColour + "\"/>\n";
    }
  }
  // Labels are drawn after all the marks, inside the same font-size 10 group. The mean cross is
  // drawn after both, so it lies on top.
  const std::size_t unlabelled = Labels(svg, table, group, places, cx, cy);
  svg += "</g>\n";
  SvgLine(svg, cx - 6, cy, cx + 6, cy, "stroke=\"black\"");
  SvgLine(svg, cx, cy - 6, cx, cy + 6, "stroke=\"black\"");
  // k is written as a whole number, which DiscMagnification's results always are, being 1, 2 or 5
  // times a power of ten at least 1.
  std::string note =
      "displacements from the mean place (+) magnified " + FixedText(k, 0) + " times";
  if (beyond > 0) note += "; " + Count(beyond, "place", "places") + " beyond the edge, on it";
  if (unlabelled > 0) note += "; " + std::to_string(unlabelled) + " not labelled";
  SvgText(svg, DiscCentreX, DiscCentreY + DiscRadius + 84, note, "text-anchor=\"middle\"");
}

}  // namespace

PictureSamples StartPictureSamples(std::size_t pairs) {
  PictureSamples samples;
  samples.PairsTotal = pairs;
  // Stride is the pair count divided by MaxPicturePairs, rounded up, and at least 1. So 20000
  // gives 1, 20001 gives 2, 1999000 gives 100, and 0 gives 1.
  samples.Stride = std::max<std::size_t>(1, (pairs + MaxPicturePairs - 1) / MaxPicturePairs);
  samples.Points.reserve(std::min(pairs, MaxPicturePairs));
  return samples;
}

void AddPictureSample(PictureSamples& samples, const PairResult& pair) {
  // PairsSeen counts every pair, used or not, so which pairs are taken depends only on their
  // order. A pair on the stride that has no parallax is dropped, not replaced by the next pair.
  const bool taken = samples.PairsSeen++ % samples.Stride == 0;
  if (!taken || pair.Status != PairStatus::Used) return;
  samples.Points.push_back({pair.Reduction.Projected, pair.Reduction.SunParallax});
  ++samples.PairsDrawn;
}

std::size_t BusiestGroup(const ObservationTable& table) {
  std::size_t busiest = 0;
  // Strict > keeps the first of equal groups. An empty table gives 0.
  for (std::size_t g = 1; g < table.Groups.size(); ++g) {
    if (table.Groups[g].Rows.size() > table.Groups[busiest].Rows.size()) busiest = g;
  }
  return busiest;
}

long double DiscMagnification(long double largestDisplacement) {
  // A zero, negative or NaN displacement gives a magnification of 1.
  if (!(largestDisplacement > 0.0L)) return 1.0L;
  const long double wanted = DisplacementShown / largestDisplacement;
  if (wanted < 1.0L) return 1.0L;
  // The result is 1, 2 or 5 times this power of ten, whichever is largest without exceeding
  // wanted. For example, a largest displacement of 0.001 wants 300 and gives a magnitude of 100;
  // 500 is too big, so the result is 200.
  const long double magnitude = std::pow(10.0L, std::floor(std::log10(wanted)));
  for (long double factor : {5.0L, 2.0L, 1.0L}) {
    if (factor * magnitude <= wanted) return factor * magnitude;
  }
  return magnitude;
}

void WriteSvgPicture(toolkit::OutputStream& out, const PictureSamples& samples,
                     const CampaignSummary& summary, const ObservationTable& table,
                     const std::vector<bool>& scaleRows) {
  // The white rectangle comes first so every later element lies on top of it. The whole string is
  // built before the single write.
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      SvgNumber(CanvasWidth) + "\" height=\"" + SvgNumber(CanvasHeight) + "\" viewBox=\"0 0 " +
      SvgNumber(CanvasWidth) + " " + SvgNumber(CanvasHeight) +
      "\" font-family=\"sans-serif\" font-size=\"13\">\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  // The title compares the pairs used, taken from the summary, with all pairs, taken from the
  // samples.
  SvgText(svg, 20, 28,
          "transit-campaign: " + Count(summary.Pairs, "pair", "pairs") + " used of " +
              std::to_string(samples.PairsTotal) + ", " +
              Count(table.Groups.size(), "time", "times") + ", " +
              Count(table.Observers.size(), "observer", "observers"),
          "font-size=\"16\"");
  ParallaxPanel(svg, samples, summary);
  PlacesPanel(svg, table, scaleRows);
  svg += "</svg>\n";
  toolkit::Write(out, svg);
}

std::size_t LabelCapacity(long double top, long double bottom, long double height) {
  if (!(bottom >= top) || !(height > 0.0L)) return 0;
  // Counts the baselines top, top + height, and so on up to bottom. 100 to 160 at height 12 gives
  // floor(5) + 1 = 6, and 100 to 159 gives floor(4.9) + 1 = 5. Reversed bounds, or a non-positive
  // or NaN height, give 0.
  return static_cast<std::size_t>(std::floor((bottom - top) / height)) + 1;
}

std::vector<long double> StackLabels(const std::vector<long double>& wanted, long double top,
                                     long double bottom, long double height) {
  std::vector<std::size_t> order(wanted.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The sort is stable, so equal wanted baselines keep their input order. Results are written back
  // by index, so they come out in the order of wanted.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return wanted[a] < wanted[b]; });
  std::vector<long double> placed(wanted.size());
  // Down from the top, each below the one before; then, where that runs
  // past the bottom, up from the bottom, each above the one after.
  long double next = top;
  for (std::size_t i : order) {
    // A non-finite wanted baseline is placed as if it wanted the top.
    const long double w = std::isfinite(wanted[i]) ? wanted[i] : top;
    placed[i] = std::max(w, next);
    next = placed[i] + height;
  }
  // Wanted baselines 158, 159 and 160 come out of the down pass as 158, 170 and 182, then go up
  // from 160 as 160, 148 and 136. With more labels than LabelCapacity, this pass pushes the first
  // ones above top.
  long double last = bottom;
  for (auto i = order.rbegin(); i != order.rend(); ++i) {
    placed[*i] = std::min(placed[*i], last);
    last = placed[*i] - height;
  }
  return placed;
}

DrawnPlace PlaceInArea(long double x, long double y) {
  const SvgBox& a = PlacesArea;
  // A NaN coordinate goes to the left or top edge, and because NaN compares unequal to everything,
  // the place is marked beyond. A point exactly on an edge stays inside.
  const long double cx = std::isnan(x) ? a.Left : std::clamp(x, a.Left, a.Right);
  const long double cy = std::isnan(y) ? a.Top : std::clamp(y, a.Top, a.Bottom);
  return {cx, cy, cx != x || cy != y};
}

}  // namespace campaign
