// Warnings about answers that are well formed but hardly what was meant:
// each writes one line "transit: warning: ..." on standard error, naming the
// question and the answer as typed, and changes nothing else.
#ifndef TRANSIT_PLAUSIBILITY_H_
#define TRANSIT_PLAUSIBILITY_H_

#include <string>
#include <string_view>

#include "toolkit/clock_time.h"

namespace transit {

// An answer as the warnings name it: the question (a prompt) and its text.
struct NamedAnswer {
  std::string_view Prompt;
  const std::string& Text;
};

// WarnIfOffDisc: the planet's place (x, y) in solar radii lies off the disc,
// x*x + y*y > 1.
void WarnIfOffDisc(NamedAnswer x, long double xValue, NamedAnswer y, long double yValue);

// WarnIfPlanetDistanceNotBelowSunDistance: the planet's distance from the Sun r (AU) is
// not below the Sun's distance D (AU): r >= D.
void WarnIfPlanetDistanceNotBelowSunDistance(NamedAnswer planetDistance, long double r,
                                             NamedAnswer sunDistance, long double d);

// WarnIfSunRadiusUnlikely: the angular radius (arcminutes) lies outside 14'
// to 18'.
void WarnIfSunRadiusUnlikely(NamedAnswer radius, long double arcminutes);

// WarnIfSunDistanceUnlikely: the Sun's distance (AU) lies outside 0.97 to
// 1.03.
void WarnIfSunDistanceUnlikely(NamedAnswer distance, long double au);

// WarnIfClockUnlikely: a clock time of 24 h or more, or one with a field
// that is not two decimal digits (read by the lenient field rule).
void WarnIfClockUnlikely(NamedAnswer time, const toolkit::ParsedClockTime& parsed);

}  // namespace transit

#endif  // TRANSIT_PLAUSIBILITY_H_
