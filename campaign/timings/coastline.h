// The coastlines under the map of the observers' sites: GSHHG's crude
// shorelines, simplified to 0.3 degrees, made once by
// campaign/timings/data/make-coastline.py into coastline_data.cc.
#ifndef CAMPAIGN_TIMINGS_COASTLINE_H_
#define CAMPAIGN_TIMINGS_COASTLINE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "campaign/common/svg_writer.h"

namespace campaign {

// A point of a coastline, in tenths of a degree: longitude east, -1800 to
// 1800, and latitude north, -900 to 900.
struct CoastPoint {
  std::int16_t Lon10, Lat10;
};

// The polylines one after another in CoastlinePoints, each of its length
// in CoastlineLengths.
extern const CoastPoint CoastlinePoints[];
extern const std::size_t CoastlinePointCount;
extern const std::uint16_t CoastlineLengths[];
extern const std::size_t CoastlineCount;

// DrawCoastlines: every coastline as a polyline in box, which spans
// longitude -180 to 180 degrees left to right and latitude -90 to 90
// bottom to top.
void DrawCoastlines(std::string& svg, const SvgBox& box);

}  // namespace campaign

#endif  // CAMPAIGN_TIMINGS_COASTLINE_H_
