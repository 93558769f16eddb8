// The picture of a campaign as SVG text: on the left the parallax of every
// pair against its projected baseline, with the weighted mean, its error band
// and the IAU value; on the right the solar disc with every observer's place
// of the planet at the instant with the most observers, each named in a
// column beside the disc and joined to its name by a leader line.
#ifndef CAMPAIGN_POSITIONS_SVG_PICTURE_H_
#define CAMPAIGN_POSITIONS_SVG_PICTURE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "campaign/common/svg_writer.h"
#include "campaign/positions/pair_reduction.h"
#include "campaign/positions/pair_statistics.h"
#include "campaign/tables/observation_table.h"
#include "toolkit/output_stream.h"

namespace campaign {

// Beyond this many pairs, every k-th pair is drawn, k the smallest whole
// number that keeps the count at most this.
constexpr std::size_t MaxPicturePairs = 20000;

struct PicturePoint {
  long double Projected;  // Earth radii
  long double Parallax;   // arcseconds
};

// The pairs to draw, gathered while the pairs are reduced.
struct PictureSamples {
  std::size_t Stride = 1;  // every Stride-th pair is drawn (counting every pair)
  std::size_t PairsSeen = 0;
  std::size_t PairsTotal = 0;
  std::size_t PairsDrawn = 0;  // of those taken, the ones used (with a parallax)
  std::vector<PicturePoint> Points;
};

// StartPictureSamples: for a campaign of pairs pairs.
PictureSamples StartPictureSamples(std::size_t pairs);

// AddPictureSample: the next pair, in the order of the report; kept when it
// falls on the stride and has a parallax.
void AddPictureSample(PictureSamples& samples, const PairResult& pair);

// BusiestGroup: the time group with the most rows (the first of equals).
std::size_t BusiestGroup(const ObservationTable& table);

// WriteSvgPicture: the whole picture.
// Given:    samples and summary, of the pairs; table; scaleRows, per row of
//           the table, whether it sets the mean place and the
//           magnification of the disc (empty: every row), so that a gross
//           error does not shrink the others to a dot.
// Notes:    A place beyond PlacesArea is drawn on its edge as an open square
//           with an arrow towards where it lies, and its label says so.
void WriteSvgPicture(toolkit::OutputStream& out, const PictureSamples& samples,
                     const CampaignSummary& summary, const ObservationTable& table,
                     const std::vector<bool>& scaleRows = {});

// The disc's panel, in SVG user units (pixels).
constexpr long double DiscCentreX = 910.0L;
constexpr long double DiscCentreY = 300.0L;
constexpr long double DiscRadius = 230.0L;

// Where the places may be drawn: the disc's panel.
constexpr SvgBox PlacesArea = {620.0L, 70.0L, DiscCentreX + DiscRadius + 20.0L, 666.0L};

// The labels of the places: one column right of the panel, one label a
// line of LabelHeight, at most MaxLabelCharacters characters of about
// LabelCharacterWidth each (the font's size is 10).
constexpr long double LabelColumnLeft = PlacesArea.Right + 20.0L;
constexpr long double LabelHeight = 12.0L;
constexpr long double LabelCharacterWidth = 6.0L;
constexpr std::size_t MaxLabelCharacters = 40;

// LabelCapacity: how many labels of height a column from top to bottom
// (the first and last baselines) holds.
std::size_t LabelCapacity(long double top, long double bottom, long double height);

// StackLabels: the baselines of the labels of one column, each as near its
// wanted one as the others allow.
// Given:    wanted, the baselines (in any order); top and bottom, the first
//           and last baselines of the column; height, a label's.
// Returned: a baseline for each label, in the order of wanted: in the order
//           of the wanted ones, any two at least height apart, within top
//           and bottom when LabelCapacity holds them all.
std::vector<long double> StackLabels(const std::vector<long double>& wanted, long double top,
                                     long double bottom, long double height);

// A place as drawn: inside PlacesArea, or on its edge.
struct DrawnPlace {
  long double X, Y;
  bool Beyond;  // the place lies outside the area: drawn on its edge
};

// PlaceInArea: the point of PlacesArea nearest to the place (x, y).
DrawnPlace PlaceInArea(long double x, long double y);

// DiscMagnification: the factor by which the observers' displacements from
// their mean place are drawn: the largest of 1, 2, 5 times a power of ten
// that keeps the largest displacement within 0.3 of the solar radius
// (1 when they all coincide, and never below 1).
long double DiscMagnification(long double largestDisplacement);

}  // namespace campaign

#endif  // CAMPAIGN_POSITIONS_SVG_PICTURE_H_
