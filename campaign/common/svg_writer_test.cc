#include "campaign/common/svg_writer.h"

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

// Every element on a line of its own, its coordinates with two decimals
// (rounded as printf rounds the extended real), its text escaped.
TEST(SvgWriterTest, OneLinePerElement) {
  std::string svg;
  SvgLine(svg, 0.0L, 1.0L / 3.0L, 10.5L, -2.0L, "stroke=\"black\"");
  SvgText(svg, 90.0L, 22.0L, "Smith & <Jones>");
  SvgText(svg, 5.0L, 6.0L, "N", "text-anchor=\"middle\"");
  SvgCircle(svg, 1.25L, 2.0L, 3.5L, "fill=\"red\"");
  SvgFrame(svg, {90.0L, 80.0L, 570.0L, 530.0L}, "none");
  EXPECT_EQ(svg,
            "<line x1=\"0.00\" y1=\"0.33\" x2=\"10.50\" y2=\"-2.00\" stroke=\"black\"/>\n"
            "<text x=\"90.00\" y=\"22.00\">Smith &amp; &lt;Jones&gt;</text>\n"
            "<text x=\"5.00\" y=\"6.00\" text-anchor=\"middle\">N</text>\n"
            "<circle cx=\"1.25\" cy=\"2.00\" r=\"3.50\" fill=\"red\"/>\n"
            "<rect x=\"90.00\" y=\"80.00\" width=\"480.00\" height=\"450.00\" fill=\"none\" "
            "stroke=\"black\"/>\n");
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
