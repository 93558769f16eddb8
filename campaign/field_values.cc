#include "campaign/field_values.h"

#include <algorithm>

#include "toolkit/real_parser.h"

namespace {

constexpr int SecondsPerMinute = 60;
constexpr int MinutesPerHour = 60;
constexpr int HoursPerDay = 24;
constexpr std::size_t TimeLength = 8;  // hh:mm:ss
constexpr std::size_t MinutesAt = 3;
constexpr std::size_t SecondsAt = 6;

std::optional<int> TwoDigits(std::string_view text, std::size_t at) {
  const char high = text[at], low = text[at + 1];
  if (high < '0' || high > '9' || low < '0' || low > '9') return std::nullopt;
  return (high - '0') * 10 + (low - '0');
}

}  // namespace

std::optional<long double> ReadFieldNumber(std::string_view text, bool decimalComma) {
  std::string copy(text);
  if (decimalComma) std::replace(copy.begin(), copy.end(), ',', '.');
  const ParsedReal parsed = ParseReal(copy);
  if (parsed.ErrorPosition != 0) return std::nullopt;
  return parsed.Value;
}

std::optional<int> ReadTimeOfDay(std::string_view text) {
  if (text.size() != TimeLength || text[MinutesAt - 1] != ':' || text[SecondsAt - 1] != ':') {
    return std::nullopt;
  }
  const std::optional<int> h = TwoDigits(text, 0), m = TwoDigits(text, MinutesAt),
                           s = TwoDigits(text, SecondsAt);
  if (!h || !m || !s || *h >= HoursPerDay || *m >= MinutesPerHour || *s >= SecondsPerMinute) {
    return std::nullopt;
  }
  return (*h * MinutesPerHour + *m) * SecondsPerMinute + *s;
}

std::string TimeText(int secondsOfDay) {
  const int parts[] = {secondsOfDay / (MinutesPerHour * SecondsPerMinute),
                       secondsOfDay / SecondsPerMinute % MinutesPerHour,
                       secondsOfDay % SecondsPerMinute};
  std::string text;
  for (int part : parts) {
    if (!text.empty()) text += ':';
    text += static_cast<char>('0' + part / 10);
    text += static_cast<char>('0' + part % 10);
  }
  return text;
}
