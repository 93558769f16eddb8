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
    coefficients[k] = (k == 0 ? 1.0 : 2.0) * sum / ChebyshevTerms;
  }
  return coefficients;
}

ChebyshevValues ChebyshevBasis(const ChebyshevSpan& span, double t) {
  const double x = (2.0 * t - span.Start - span.End) / (span.End - span.Start);
  ChebyshevValues basis;
  basis[0] = 1.0;
  basis[1] = x;
  for (int k = 2; k < ChebyshevTerms; ++k) basis[k] = 2.0 * x * basis[k - 1] - basis[k - 2];
  return basis;
}

double ChebyshevValue(const ChebyshevValues& coefficients, const ChebyshevValues& basis) {
  double sum = 0.0;
  for (int k = 0; k < ChebyshevTerms; ++k) sum += coefficients[k] * basis[k];
  return sum;
}

}  // namespace almanac
