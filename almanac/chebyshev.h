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
ChebyshevValues ChebyshevBasis(const ChebyshevSpan& span, double t);

// ChebyshevValue: the series at the instant of the basis.
double ChebyshevValue(const ChebyshevValues& coefficients, const ChebyshevValues& basis);

}  // namespace almanac

#endif  // ALMANAC_CHEBYSHEV_H_
