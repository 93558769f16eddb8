/*
 * Reads and writes the campaign's field values: numbers through the toolkit's real parsers, with
 * or without a decimal comma, and times of day as seconds since midnight. TimeText is the inverse
 * of ReadTimeOfDay for seconds from 0 to 86399.
 */
#include "campaign/field_values.h"

#include "toolkit/clock_time.h"
#include "toolkit/real_parser.h"

namespace {

constexpr int SecondsPerMinute = 60;
constexpr int MinutesPerHour = 60;
constexpr int HoursPerDay = 24;

}  // namespace

std::optional<long double> ReadFieldNumber(std::string_view text, bool decimalComma) {
  const ParsedReal parsed = decimalComma ? ParseDecimalCommaReal(text) : ParseReal(text);
  // A nonzero ErrorPosition marks text the parser rejected.
  if (parsed.ErrorPosition != 0) return std::nullopt;
  return parsed.Value;
}

// The clock reader's shape and fields, held to two decimal digits each and
// to the hours, minutes and seconds of one day.
std::optional<int> ReadTimeOfDay(std::string_view text) {
  const ParsedClockTime clock = ParseClockTime(text);
  const long h = clock.Fields[0], m = clock.Fields[1], s = clock.Fields[2];
  // Out-of-range fields give nothing instead of rolling over, so 24:00:00 or 12:60:00 are
  // rejected; 05:07:09 gives (5*60+7)*60+9 = 18429.
  if (!clock.WellFormed || !clock.DecimalFields || h >= HoursPerDay || m >= MinutesPerHour ||
      s >= SecondsPerMinute) {
    return std::nullopt;
  }
  return static_cast<int>((h * MinutesPerHour + m) * SecondsPerMinute + s);
}

std::string TimeText(int secondsOfDay) {
  const int parts[] = {secondsOfDay / (MinutesPerHour * SecondsPerMinute),
                       secondsOfDay / SecondsPerMinute % MinutesPerHour,
                       secondsOfDay % SecondsPerMinute};
  std::string text;
  for (int part : parts) {
    if (!text.empty()) text += ':';
    // Each part is written as two digits, which fits only 0 to 86399: 86399 gives 23:59:59.
    text += static_cast<char>('0' + part / 10);
    text += static_cast<char>('0' + part % 10);
  }
  return text;
}
