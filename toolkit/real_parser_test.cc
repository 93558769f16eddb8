#include "toolkit/real_parser.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "transit/transit_data.h"

namespace {

struct Accepted {
  const char* Text;
  long double Value;
};

// Every value is the compiler's own correctly rounded reading of the literal.
const Accepted AcceptedCases[] = {
    {"46.59", 46.59L},
    {" -3.2E1", -32.0L},  // leading blanks are skipped
    {"+7", 7.0L},
    {"5.", 5.0L},
    {".5", 0.5L},
    {".", 0.0L},   // a mantissa without digits is zero
    {"E5", 0.0L},  // ... also with an exponent
    {"-.e-3", -0.0L},
    {"1.1", SpaceSiteLimit},
    {"1.10", SpaceSiteLimit},
    {"11e-1", SpaceSiteLimit},
    {"0.1234567890123456789", 0.1234567890123456789L},  // 19 significant digits
    {"9876543210987654321", 9876543210987654321.0L},
    {"1e27", 1e27L},
    {"1e-27", 1e-27L},
    {"-13.48e+0", -13.48L},
    // Halfway between two neighbours at 2^64: rounded to the even one.
    {"18446744073709551617", 18446744073709551616.0L},
    {"18446744073709551619", 18446744073709551620.0L},
    {"0e99999", 0.0L},     // zero digits with a huge power of ten are still zero
    {"1e-99999", 0.0L},    // underflow gives the nearest extended value
    {"1e-4940", 1e-4940L}, // a subnormal
    {"00000000000000000000000000001.5", 1.5L},
    {"1e0000000000000000000000000000003", 1000.0L},
};

TEST(ParseRealTest, AcceptedTextsRoundToTheNearestExtendedReal) {
  for (const Accepted& c : AcceptedCases) {
    SCOPED_TRACE(c.Text);
    const ParsedReal parsed = ParseReal(c.Text);
    EXPECT_EQ(parsed.ErrorPosition, 0u);
    EXPECT_EQ(parsed.Value, c.Value);
    EXPECT_EQ(std::signbit(parsed.Value), std::signbit(c.Value));
  }
}

struct Rejected {
  const char* Text;
  std::size_t ErrorPosition;
};

const Rejected RejectedCases[] = {
    {"", 1},
    {"   ", 4},     // blanks only
    {"-", 2},       // a sign only
    {"e", 2},       // an exponent letter without digits
    {"1e", 3},
    {"1e+", 4},
    {"-3.2E1 ", 7},  // a trailing blank
    {"abc", 1},
    {"1,5", 2},      // the parser itself knows no comma
    {"1.5.5", 4},
    {"1 000", 2},
    {"0x1A", 2},
    {"inf", 1},
    {"nan", 1},
    {"1e5000", 1},   // beyond the range of the extended reals
    {"-1e5000", 1},
    {"1e99999999999999999999999", 1},
};

TEST(ParseRealTest, MalformedOrOutOfRangeTextsAreRejected) {
  for (const Rejected& c : RejectedCases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ParseReal(c.Text).ErrorPosition, c.ErrorPosition);
  }
  EXPECT_EQ(ParseReal(std::string_view("1\0", 2)).ErrorPosition, 2u);  // a NUL byte
}

TEST(ParseRealTest, LongMantissaIsRoundedCorrectly) {
  // 0.1 followed by many zeros and a last 1: just above 0.1, but far less than
  // half a unit above it, so the value is the extended real nearest 0.1.
  const std::string text = "0.1" + std::string(10000, '0') + "1";
  EXPECT_EQ(ParseReal(text).Value, 0.1L);
}

}  // namespace
