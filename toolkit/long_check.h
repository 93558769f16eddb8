// For tests that compare a fast path against a reference on very many
// values: the scale of the run and the count of its mismatches.
#ifndef TOOLKIT_LONG_CHECK_H_
#define TOOLKIT_LONG_CHECK_H_

#include <cstdlib>

namespace toolkit {

// LongCheckScale: N from TRANSIT_LONG_CHECKS=N in the environment (1 when it
// is unset or not a positive number); a long check runs N times its cases.
inline long LongCheckScale() {
  const char* text = std::getenv("TRANSIT_LONG_CHECKS");
  const long n = text != nullptr ? std::atol(text) : 1;
  return n > 0 ? n : 1;
}

// The cases checked and the mismatches found.
struct MismatchCounter {
  long Checked = 0;
  long Mismatches = 0;
};

// Tally: counts one case, the same in both or not.  Returns true for the
// first few mismatches, which the caller reports; the rest are only counted.
inline bool Tally(MismatchCounter& counter, bool same) {
  constexpr long Reported = 10;
  ++counter.Checked;
  return !same && ++counter.Mismatches <= Reported;
}

}  // namespace toolkit

#endif  // TOOLKIT_LONG_CHECK_H_
