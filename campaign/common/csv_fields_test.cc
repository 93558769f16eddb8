#include "campaign/common/csv_fields.h"

#include <cmath>
#include <utility>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

TEST(CsvFieldsTest, QuotesWhereNeeded) {
  const std::pair<const char*, const char*> cases[] = {
      {"Paris", "Paris"},
      {"Smith, J.", "\"Smith, J.\""},
      {"the \"Great\" one", "\"the \"\"Great\"\" one\""},
      {" padded", "\" padded\""},  // kept blanks survive a reader that trims
      {"Zürich", "Zürich"},
      {"", ""},
  };
  for (const auto& [text, field] : cases) EXPECT_EQ(CsvField(text), field);
}

TEST(CsvFieldsTest, TwentyOneSignificantDigits) {
  // The extended reals nearest to 0.1 and 1/3, and 2^64 (exact), by hand:
  // 0.1 is 0xCCCCCCCCCCCCCCCD / 2^67 = 0.1000000000000000000013553...
  EXPECT_EQ(CsvNumber(0.1L), "0.100000000000000000001");
  EXPECT_EQ(CsvNumber(1.0L / 3.0L), "0.333333333333333333342");
  EXPECT_EQ(CsvNumber(18446744073709551616.0L), "18446744073709551616");
  EXPECT_EQ(CsvNumber(-8.75L), "-8.75");
  EXPECT_EQ(CsvNumber(std::nanl("")), "");
  EXPECT_EQ(CsvNumber(HUGE_VALL), "");
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
