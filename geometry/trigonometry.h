// The trigonometric functions of the reduction, in extended precision.
#ifndef GEOMETRY_TRIGONOMETRY_H_
#define GEOMETRY_TRIGONOMETRY_H_

namespace geometry {

// Sine and cosine of an angle in radians.  An angle whose magnitude is 2^63
// or more (or infinite) has lost every bit below a whole turn, and its sine
// and cosine are taken as 0.
long double Sine(long double angle);
long double Cosine(long double angle);

struct SineCosine {
  long double Sine;
  long double Cosine;
};

// SineAndCosine: Sine and Cosine of one angle, exactly as those two give
// them, from a single reduction of the angle to the first turn.
SineCosine SineAndCosine(long double angle);

}  // namespace geometry

#endif  // GEOMETRY_TRIGONOMETRY_H_
