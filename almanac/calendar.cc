/*
 * Reads, writes and compares dates as YYYY-MM-DD. ParseDate checks the layout and digits by hand,
 * then lets ERFA's eraCal2jd reject days that do not exist.
 */
#include "almanac/calendar.h"

#include <cstdio>

#include <erfa.h>

namespace almanac {

namespace {

constexpr std::size_t DateLength = 10;

// Reads count decimal digits starting at from; the caller keeps them inside text, and any sign or
// blank fails.
bool Digits(std::string_view text, std::size_t from, std::size_t count, int& value) {
  value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

bool ParseDate(std::string_view text, CivilDate& date) {
  // Positions are fixed: exactly ten characters with dashes at 4 and 7, so "2016-5-09" fails here.
  if (text.size() != DateLength || text[4] != '-' || text[7] != '-') return false;
  CivilDate parsed = {0, 0, 0};
  if (!Digits(text, 0, 4, parsed.Year) || !Digits(text, 5, 2, parsed.Month) ||
      !Digits(text, 8, 2, parsed.Day)) {
    return false;
  }
  double mjdZero = 0.0, mjd = 0.0;
  // A nonzero status marks a day that does not exist, such as 2015-02-29; the Julian day parts are
  // not used.
  if (eraCal2jd(parsed.Year, parsed.Month, parsed.Day, &mjdZero, &mjd) != 0) return false;
  // date is written only after every check passes, so a failure leaves it unchanged.
  date = parsed;
  return true;
}

std::string DateText(const CivilDate& date) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
  return buffer;
}

bool SameDay(const CivilDate& a, const CivilDate& b) {
  return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day;
}

}  // namespace almanac
