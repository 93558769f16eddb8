#include "geometry/trigonometry.h"

#include <cmath>

namespace geometry {

namespace {

// 2^63: beyond it the 64-bit significand holds no fraction of a turn.
constexpr long double LargestReducibleAngle = 9223372036854775808.0L;

bool BeyondReduction(long double angle) { return std::fabs(angle) >= LargestReducibleAngle; }

}  // namespace

long double Sine(long double angle) { return BeyondReduction(angle) ? 0.0L : std::sin(angle); }

long double Cosine(long double angle) { return BeyondReduction(angle) ? 0.0L : std::cos(angle); }

// The C library's sincosl reduces the angle once and then evaluates the same
// polynomials as sinl and cosl.
SineCosine SineAndCosine(long double angle) {
  if (BeyondReduction(angle)) return {0.0L, 0.0L};
  SineCosine result;
  sincosl(angle, &result.Sine, &result.Cosine);
  return result;
}

}  // namespace geometry
