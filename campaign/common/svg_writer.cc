#include "campaign/common/svg_writer.h"

#include "campaign/common/plot_scale.h"
#include "campaign/common/xml_text.h"

namespace campaign {

void SvgLine(std::string& svg, long double x1, long double y1, long double x2, long double y2,
             const std::string& style) {
  svg += "<line x1=\"" + SvgNumber(x1) + "\" y1=\"" + SvgNumber(y1) + "\" x2=\"" + SvgNumber(x2) +
         "\" y2=\"" + SvgNumber(y2) + "\" " + style + "/>\n";
}

void SvgText(std::string& svg, long double x, long double y, const std::string& text,
             const std::string& attributes) {
  svg += "<text x=\"" + SvgNumber(x) + "\" y=\"" + SvgNumber(y) + "\"" +
         (attributes.empty() ? "" : " " + attributes) + ">" + XmlEscaped(text) + "</text>\n";
}

void SvgCircle(std::string& svg, long double x, long double y, long double r,
               const std::string& style) {
  svg += "<circle cx=\"" + SvgNumber(x) + "\" cy=\"" + SvgNumber(y) + "\" r=\"" + SvgNumber(r) +
         "\" " + style + "/>\n";
}

void SvgFrame(std::string& svg, const SvgBox& box, const char* fill) {
  svg += "<rect x=\"" + SvgNumber(box.Left) + "\" y=\"" + SvgNumber(box.Top) + "\" width=\"" +
         SvgNumber(box.Right - box.Left) + "\" height=\"" + SvgNumber(box.Bottom - box.Top) +
         "\" fill=\"" + fill + "\" stroke=\"black\"/>\n";
}

}  // namespace campaign
