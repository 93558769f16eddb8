/*
 * Fits a Chebyshev series by sampling a function at the ChebyshevTerms instants that
 * ChebyshevNodes gives, then handing the values, in that same order, to ChebyshevFit.
 * ChebyshevFit's discrete cosine sums produce the coefficients that ChebyshevBasis and
 * ChebyshevValue evaluate.
 */
#include "almanac/chebyshev.h"

#include <cmath>
#include <numbers>

namespace almanac {

namespace {

// The node's place in the span, -1 to 1.
double NodeX(int j) { return std::cos(std::numbers::pi * (j + 0.5) / ChebyshevTerms); }

}  // namespace

ChebyshevValues ChebyshevNodes(const ChebyshevSpan& span) {
  ChebyshevValues nodes;
  const double middle = 0.5 * (span.Start + span.End), half = 0.5 * (span.End - span.Start);
  // Node 0 lies near End and the last node near Start, because the cosine falls as j rises.
  for (int j = 0; j < ChebyshevTerms; ++j) nodes[j] = middle + half * NodeX(j);
  return nodes;
}

ChebyshevValues ChebyshevFit(const ChebyshevValues& values) {
  ChebyshevValues coefficients;
  for (int k = 0; k < ChebyshevTerms; ++k) {
    double sum = 0.0;
    for (int j = 0; j < ChebyshevTerms; ++j) {
      sum += values[j] * std::cos(std::numbers::pi * k * (j + 0.5) / ChebyshevTerms);
    }
    // The constant term takes weight 1 instead of 2, so ChebyshevValue can sum coefficient times
    // T_k for every term without halving the first.
    coefficients[k] = (k == 0 ? 1.0 : 2.0) * sum / ChebyshevTerms;
  }
  return coefficients;
}

}  // namespace almanac
