#include "almanac/decimal_text.h"

#include <cstdio>

namespace {
constexpr int SecondsPerMinute = 60;
constexpr int SecondsPerHour = 3600;
}  // namespace

std::string FixedText(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string ClockText(int seconds) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", seconds / SecondsPerHour,
                seconds % SecondsPerHour / SecondsPerMinute, seconds % SecondsPerMinute);
  return buffer;
}
