/*
 * Checks answers that parse well but are unlikely to be what was meant, and reports each one
 * through toolkit::ReportProblem as a message beginning "warning: ". Each public check returns
 * early when its value is plausible. Otherwise it builds the message with Named, which quotes the
 * question's name and the answer as shown bytes. The checks keep no state and change no value, so
 * a caller may run them in any order once the answers are parsed.
 */
#include "transit/plausibility.h"

#include <cstdio>

#include "toolkit/console.h"
#include "toolkit/shown_text.h"
#include "toolkit/validated_entry.h"

namespace transit {

namespace {

// The Sun's angular radius and distance over the year, with a margin: a
// value outside is most likely in another unit.
constexpr long double LeastSunRadius = 14.0L;  // arcminutes
constexpr long double MostSunRadius = 18.0L;
constexpr long double LeastSunDistance = 0.97L;  // AU
constexpr long double MostSunDistance = 1.03L;
constexpr long double HoursPerDay = 24.0L;

// QUESTION: "TEXT"
std::string Named(NamedAnswer answer) {
  return std::string(toolkit::QuestionName(answer.Prompt)) + ": \"" +
         toolkit::ShownBytes(answer.Text) + "\"";
}

void Warn(const std::string& message) { toolkit::ReportProblem("warning: " + message, false); }

// A clock time's fields as they were read, two digits at least.
std::string ReadAs(const toolkit::ParsedClockTime& parsed) {
  // Three %02ld fields of at most 20 characters each, two colons and the terminator need 63 bytes,
  // so 72 holds them.
  char text[72];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", parsed.Fields[0], parsed.Fields[1],
                parsed.Fields[2]);
  return text;
}

}  // namespace

void WarnIfOffDisc(NamedAnswer x, long double xValue, NamedAnswer y, long double yValue) {
  // The test is written as a negation so that a NaN coordinate gives no warning. A place exactly
  // on the limb, with x*x + y*y = 1, also passes, while x = 0.8 and y = 0.7 give 1.13 and warn.
  if (!(xValue * xValue + yValue * yValue > 1.0L)) return;
  Warn(Named(x) + ", " + Named(y) + ": the place lies off the solar disc (x*x + y*y > 1)");
}

void WarnIfPlanetDistanceNotBelowSunDistance(NamedAnswer planetDistance, long double r,
                                             NamedAnswer sunDistance, long double d) {
  if (!(r >= d)) return;
  Warn(Named(planetDistance) +
       ": the planet's distance from the Sun is not below the Sun's distance, " +
       Named(sunDistance) + " (r >= D)");
}

void WarnIfSunRadiusUnlikely(NamedAnswer radius, long double arcminutes) {
  // Both ends are inclusive. A NaN fails both comparisons and so warns.
  if (arcminutes >= LeastSunRadius && arcminutes <= MostSunRadius) return;
  Warn(Named(radius) + ": outside 14' to 18' (a unit mistake?)");
}

void WarnIfSunDistanceUnlikely(NamedAnswer distance, long double au) {
  if (au >= LeastSunDistance && au <= MostSunDistance) return;
  Warn(Named(distance) + ": outside 0.97 to 1.03 AU (a unit mistake?)");
}

void WarnIfClockUnlikely(NamedAnswer time, const toolkit::ParsedClockTime& parsed) {
  if (!parsed.DecimalFields) {
    Warn(Named(time) + ": a field is not two decimal digits; read as " + ReadAs(parsed));
  }
  if (parsed.Hours >= HoursPerDay) Warn(Named(time) + ": 24 h or more");
}

}  // namespace transit
