// The picture of the fit's residuals on the solar disc, as SVG text: each
// row at its observed place, an arrow from its fitted place to it,
// magnified, so that a site's or an hour's systematic error shows as
// arrows that lean alike; the rows rejected marked in red, those kept out
// in grey.  The panel shows the part of the disc that holds the places (the
// planet's path, a chord), with the limb where it passes.
#ifndef CAMPAIGN_POSITIONS_RESIDUAL_PICTURE_H_
#define CAMPAIGN_POSITIONS_RESIDUAL_PICTURE_H_

#include "campaign/common/svg_writer.h"
#include "campaign/positions/fit.h"
#include "campaign/tables/observation_table.h"
#include "toolkit/output_stream.h"

namespace campaign {

// The panel of the places, in SVG user units (pixels), and how long the
// arrow of a typical residual (the median of the rows used) is drawn.
constexpr SvgBox ResidualPanel = {20.0L, 50.0L, 760.0L, 640.0L};
constexpr long double TypicalArrow = 20.0L;

// ResidualMagnification: the factor the residuals are drawn by: the
// largest of 1, 2, 5 times a power of ten that draws a residual of
// typical (solar radii) at most TypicalArrow long at scale (pixels per
// solar radius); 1 for none.
long double ResidualMagnification(long double typical, long double scale);

// WriteResidualSvg: the whole picture.
// Notes:    A row used in both coordinates is a blue arrow; a row with a
//           coordinate rejected a red cross at its place; a row kept out
//           (off the disc, the Sun down, ...) a grey ring where it lies
//           on the disc, and counted beside the key when off it.
void WriteResidualSvg(toolkit::OutputStream& out, const ObservationTable& table,
                      const PositionFit& fit);

}  // namespace campaign

#endif  // CAMPAIGN_POSITIONS_RESIDUAL_PICTURE_H_
