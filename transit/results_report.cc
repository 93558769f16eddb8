/*
 * Writes the block of results after a reduction: a header, then beta, the baseline and its
 * projection, a blank line, and the parallax and the astronomical unit. After these come the fault
 * sentence and the geocentre note when they apply. The first four labels come from the message
 * catalog in data's language and are padded to 60 characters; the last label is a fixed constant
 * one character wider. WriteResult prints a value in fixed form with the given width and decimals,
 * followed by its unit, or the word undefined when the value is NaN or infinite.
 */
#include "transit/results_report.h"

#include <cmath>
#include <string_view>

#include "reduction/fixed_format.h"
#include "reduction/result_decimals.h"
#include "toolkit/console.h"
#include "transit/message_catalog.h"
#include "transit/text_layout.h"

namespace transit {

namespace {

// The catalog's labels are padded to this width; the fixed last label is one
// character wider.
constexpr std::size_t LabelWidth = 60;
constexpr AlignedLine<LabelWidth + 1> AstronomicalUnitLabel =
    AlignRight<LabelWidth + 1>("1 Astronomical Unit (AU) : ");
constexpr std::string_view ArcsecondMark = "\"";
constexpr std::string_view EarthRadiiMark = " RE";
constexpr std::string_view Undefined = "undefined";
constexpr std::string_view Site2AtGeocentreNote =
    "Site 2 is taken at the geocentre (|latitude x theta| <= 1 deg).";

// One result line: the label (already padded), then the number and its unit,
// or the word undefined when the value is not a finite number.
void WriteResult(std::string_view label, long double value, std::size_t width, std::size_t decimals,
                 std::string_view unit) {
  toolkit::WriteText(label);
  if (std::isfinite(value)) {
    toolkit::WriteText(reduction::FormatFixed(value, width, decimals));
    toolkit::WriteText(unit);
  } else {
    // A padded label normally ends in a blank; when it does not, one is inserted so that the word
    // undefined stays apart from the colon.
    if (label.back() != ' ') toolkit::WriteChar(' ');  // one blank after the label's colon
    toolkit::WriteText(Undefined);
  }
  toolkit::WriteText(toolkit::LineEnd);
}

void WriteCatalogResult(const TransitData& data, CatalogSlot slot, long double value,
                        std::size_t width, std::size_t decimals, std::string_view unit) {
  WriteResult(PadLeft(CatalogText(data, slot), LabelWidth), value, width, decimals, unit);
}

}  // namespace

void PrintResults(const TransitData& data, const reduction::ReductionResult& result) {
  toolkit::WriteEmptyLine();
  WriteHeader(CatalogText(data, CatalogSlot::ResultsHeader));
  WriteCatalogResult(data, CatalogSlot::BetaLabel, result.Beta, 5, reduction::ResultDecimals.Beta,
                     ArcsecondMark);
  WriteCatalogResult(data, CatalogSlot::DeltaLabel, result.Delta, 5,
                     reduction::ResultDecimals.Delta, EarthRadiiMark);
  WriteCatalogResult(data, CatalogSlot::ProjectedLabel, result.Projected, 5,
                     reduction::ResultDecimals.Projected, EarthRadiiMark);
  toolkit::WriteEmptyLine();
  WriteCatalogResult(data, CatalogSlot::ParallaxLabel, result.SunParallax, 4,
                     reduction::ResultDecimals.SunParallax, ArcsecondMark);
  WriteResult(LineText(AstronomicalUnitLabel), result.AstronomicalUnit, 5,
              reduction::ResultDecimals.AstronomicalUnit, EarthRadiiMark);
  // Only a recorded fault gets a line; the numbers above it already show undefined wherever that
  // fault left no value.
  if (result.Status.Fault != reduction::ReductionFault::None)
    toolkit::WriteLine(reduction::FaultText(result.Status.Fault));
  // This note is written whether or not a fault occurred, because the rule moves site 2 even when
  // every result is defined.
  if (result.Status.Site2AtGeocentre) toolkit::WriteLine(Site2AtGeocentreNote);
  toolkit::WriteEmptyLine();
}

}  // namespace transit
