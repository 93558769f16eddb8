#include "almanac/almanac_report.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace almanac {

namespace TRANSIT_TEST_FILE {

// A transit whose every value is a number, built by hand: greatest transit
// 2016-05-09 12:00:00 (MJD 57517.5), contacts an hour apart.
const TransitEvent Whole = {Planet::Mercury,
                            57517.5 - 2.0 / 24.0,
                            57517.5 - 1.0 / 24.0,
                            57517.5,
                            57517.5 + 1.0 / 24.0,
                            57517.5 + 2.0 / 24.0,
                            true,
                            318.25};

// A value that is not a number leaves the line unwritten: the flag says
// so, and no "nan" or "inf" is in the text.
TEST(AlmanacReport, ATransitWithAValueNotFiniteIsNotWritten) {
  bool finite = true;
  EXPECT_EQ(TransitLine(Whole, finite),
            "2016-05-09 Mercury 10:00:00 11:00:00 12:00:00 13:00:00 14:00:00 318.2\"");
  EXPECT_TRUE(finite);
  double TransitEvent::*const fields[] = {
      &TransitEvent::ContactI,   &TransitEvent::ContactII, &TransitEvent::Greatest,
      &TransitEvent::ContactIII, &TransitEvent::ContactIV, &TransitEvent::LeastSeparationArcsec};
  for (double TransitEvent::*field : fields) {
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
      TransitEvent e = Whole;
      e.*field = bad;
      finite = true;
      const std::string line = TransitLine(e, finite);
      EXPECT_FALSE(finite) << line;
      EXPECT_EQ(line.find("nan"), std::string::npos) << line;
      EXPECT_EQ(line.find("inf"), std::string::npos) << line;
    }
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace almanac
