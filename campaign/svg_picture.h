// The picture of a campaign as SVG text: on the left the parallax of every
// pair against its projected baseline, with the weighted mean, its error band
// and the IAU value; on the right the solar disc with every observer's place
// of the planet at the instant with the most observers.
#ifndef CAMPAIGN_SVG_PICTURE_H_
#define CAMPAIGN_SVG_PICTURE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "campaign/campaign_statistics.h"
#include "campaign/observation_table.h"
#include "campaign/output_stream.h"
#include "campaign/pair_reduction.h"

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
void WriteSvgPicture(OutputStream& out, const PictureSamples& samples,
                     const CampaignSummary& summary, const ObservationTable& table);

// DiscMagnification: the factor by which the observers' displacements from
// their mean place are drawn: the largest of 1, 2, 5 times a power of ten
// that keeps the largest displacement within 0.3 of the solar radius
// (1 when they all coincide, and never below 1).
long double DiscMagnification(long double largestDisplacement);

#endif  // CAMPAIGN_SVG_PICTURE_H_
