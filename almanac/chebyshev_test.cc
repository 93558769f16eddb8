#include "almanac/chebyshev.h"

#include <cmath>

#include <gtest/gtest.h>

namespace almanac {

namespace TRANSIT_TEST_FILE {

template <typename F>
ChebyshevValues Fitted(const ChebyshevSpan& span, const F& f) {
  const ChebyshevValues nodes = ChebyshevNodes(span);
  ChebyshevValues values;
  for (int j = 0; j < ChebyshevTerms; ++j) values[j] = f(nodes[j]);
  return ChebyshevFit(values);
}

// The series through the nodes reproduces any polynomial of lower degree
// everywhere in the span, the ends included, to the precision of its
// instants: on a span of MJD, as a transit's, a few units in the last place
// of the date (7e-12 day) times the slope (here under 3).
TEST(Chebyshev, ReproducesAPolynomialOfLowerDegree) {
  const ChebyshevSpan span = {60000.3, 60000.8};
  auto f = [](double t) {
    const double u = t - 60000.5;
    double v = 0.0;
    for (int k = ChebyshevTerms - 1; k >= 0; --k) v = v * u + (k % 3 - 1) * (k + 1);
    return v;
  };
  const ChebyshevValues series = Fitted(span, f);
  for (double t : {60000.3, 60000.31, 60000.5, 60000.77, 60000.8}) {
    EXPECT_NEAR(ChebyshevValue(series, ChebyshevBasis(span, t)), f(t), 5e-11) << t;
  }
}

// What a transit's series carry, each to a part in 1e13: over half a day
// the Moon's pull on the Earth (27.3 days), Mercury's orbit (88 days), the
// Earth's (a year) with the turning of the sidereal time (6.3 radians a
// day), and over a tenth of a day a term of a day.
TEST(Chebyshev, ApproximatesSmoothFunctionsToRounding) {
  struct Case {
    ChebyshevSpan Span;
    double Frequency, Amplitude, Rate;  // a sin(w t) + r t
  };
  const Case cases[] = {{{0.0, 0.5}, 6.2832 / 27.3, 3e-5, 0.0},
                        {{0.0, 0.5}, 6.2832 / 88.0, 0.4, 0.0},
                        {{-0.25, 0.25}, 6.2832 / 365.25, 1.0, 6.300388},
                        {{0.0, 0.1}, 6.2832 / 1.0, 1e-3, 0.0}};
  for (const Case& c : cases) {
    auto f = [&](double t) { return c.Amplitude * std::sin(c.Frequency * t) + c.Rate * t; };
    const ChebyshevValues series = Fitted(c.Span, f);
    for (int i = 0; i <= 20; ++i) {
      const double t = c.Span.Start + (c.Span.End - c.Span.Start) * i / 20.0;
      EXPECT_NEAR(ChebyshevValue(series, ChebyshevBasis(c.Span, t)), f(t),
                  1e-13 * (c.Amplitude + std::fabs(c.Rate)))
          << c.Frequency << " " << t;
    }
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace almanac
