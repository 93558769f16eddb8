// The picture of a campaign's contact timings as SVG text: on the left each
// timing less its geocentric contact and its contact's offset against its
// sensitivity, where the fitted line's slope is the solar parallax; on the
// right the observers' sites on a map of the Earth in longitude and
// latitude.
#ifndef CAMPAIGN_TIMINGS_SVG_PICTURE_H_
#define CAMPAIGN_TIMINGS_SVG_PICTURE_H_

#include "campaign/tables/timing_table.h"
#include "campaign/timings/fit.h"
#include "toolkit/output_stream.h"

namespace campaign {

// A part of the picture, in its user units (pixels).
struct SvgArea {
  long double Left, Top, Width, Height;
};
// The whole picture, and its two panels: the timings against their
// sensitivity with their residuals (left), the map of the sites (right).
constexpr SvgArea WholeTimingPicture = {0.0L, 0.0L, 1200.0L, 680.0L};
constexpr SvgArea TimingResidualsArea = {0.0L, 0.0L, 615.0L, 680.0L};  // to the key of the contacts
constexpr SvgArea TimingMapArea = {615.0L, 70.0L, 585.0L, 436.0L};

// WriteTimingSvg: the whole picture, or the part of it that area frames
// (the map alone with its title just above its frame).
// Notes:    Only the panels that overlap area are drawn.  Every timing used
//           and rejected is drawn; a rejected one beyond the range of the
//           used ones stands open on the axis's edge.
//           A site is drawn once, marked rejected when one of its timings
//           was, else used when one was, else not seen.
void WriteTimingSvg(toolkit::OutputStream& out, const TimingTable& table, const TimingFit& fit,
                    const SvgArea& area = WholeTimingPicture);

}  // namespace campaign

#endif  // CAMPAIGN_TIMINGS_SVG_PICTURE_H_
