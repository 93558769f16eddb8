// Chebyshev series: a smooth function of time over a span, from its values
// at the span's Chebyshev nodes, evaluated anywhere in the span for a few
// dozen floating operations.
#ifndef ALMANAC_CHEBYSHEV_H_
#define ALMANAC_CHEBYSHEV_H_

#include <array>

namespace almanac {

constexpr int ChebyshevTerms = 12;

using ChebyshevValues = std::array<double, ChebyshevTerms>;

// A span of time, Start < End.
struct ChebyshevSpan {
  double Start, End;
};

// ChebyshevNodes: the instants at which to sample a function over the span.
ChebyshevValues ChebyshevNodes(const ChebyshevSpan& span);

// ChebyshevFit: the coefficients of the series through the function's
// values at the nodes (in the order of ChebyshevNodes).
// Notes:    exact for a polynomial of degree below ChebyshevTerms; for a
//           smooth function the error is about the size of the last
//           coefficients.
ChebyshevValues ChebyshevFit(const ChebyshevValues& values);

// ChebyshevBasis: the Chebyshev polynomials T0 to T(n-1) at the instant,
// shared by every series of the span.
// Given:    span; t, within it (outside it the series diverges).
// Notes:    Inline, with ChebyshevValue: the contacts of many sites
//           evaluate a few dozen series per instant.
inline ChebyshevValues ChebyshevBasis(const ChebyshevSpan& span, double t) {
  const double x = (2.0 * t - span.Start - span.End) / (span.End - span.Start);
  ChebyshevValues basis;
  basis[0] = 1.0;
  basis[1] = x;
  for (int k = 2; k < ChebyshevTerms; ++k) basis[k] = 2.0 * x * basis[k - 1] - basis[k - 2];
  return basis;
}

// ChebyshevValue: the series at the instant of the basis.
inline double ChebyshevValue(const ChebyshevValues& coefficients, const ChebyshevValues& basis) {
  double sum = 0.0;
  for (int k = 0; k < ChebyshevTerms; ++k) sum += coefficients[k] * basis[k];
  return sum;
}

}  // namespace almanac

#endif  // ALMANAC_CHEBYSHEV_H_
