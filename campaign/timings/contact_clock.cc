/*
 * Reads and writes times of day for contact timings. ReadContactClock lets toolkit::ReadTimeOfDay
 * read the first eight characters as whole seconds, then accepts a point, or a comma when allowed,
 * followed by 1 to MaxClockDecimals digits. ContactClockText rounds to whole units of the last
 * decimal, wraps them into one day and writes hh:mm:ss with a zero-padded fraction.
 */
#include "campaign/timings/contact_clock.h"

#include <cmath>

#include "toolkit/clock_time.h"

namespace campaign {

namespace {

constexpr std::size_t WholeSecondsLength = 8;  // hh:mm:ss
constexpr long long SecondsPerDay = 86400;
constexpr long long SecondsPerHour = 3600;
constexpr long long SecondsPerMinute = 60;

// Exponent 0 gives 1, so zero decimals work in whole seconds.
long long PowerOfTen(int exponent) {
  long long power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

void AppendTwoDigits(std::string& text, long long value) {
  text += static_cast<char>('0' + value / 10);
  text += static_cast<char>('0' + value % 10);
}

}  // namespace

std::optional<ContactClock> ReadContactClock(std::string_view text, bool decimalComma) {
  const std::optional<int> whole = toolkit::ReadTimeOfDay(text.substr(0, WholeSecondsLength));
  if (!whole) return std::nullopt;
  ContactClock clock{.Seconds = static_cast<long double>(*whole), .Decimals = 0};
  if (text.size() == WholeSecondsLength) return clock;
  // For "05:13:07." this is empty and the text is refused below.
  const std::string_view fraction = text.substr(WholeSecondsLength + 1);
  const char point = text[WholeSecondsLength];
  if (!(point == '.' || (decimalComma && point == ',')) || fraction.empty() ||
      fraction.size() > static_cast<std::size_t>(MaxClockDecimals)) {
    return std::nullopt;
  }
  long long digits = 0;
  for (char c : fraction) {
    if (c < '0' || c > '9') return std::nullopt;
    // At most six digits reach here, so the value stays below 1000000.
    digits = digits * 10 + (c - '0');
  }
  clock.Decimals = static_cast<int>(fraction.size());
  clock.Seconds +=
      static_cast<long double>(digits) / static_cast<long double>(PowerOfTen(clock.Decimals));
  return clock;
}

std::string ContactClockText(long double seconds, int decimals) {
  const long long unit = PowerOfTen(decimals);
  const long long day = SecondsPerDay * unit;
  // Rounding before the modulo lets a carry wrap the day. For 86399.96 s at one decimal, 863999.6
  // rounds to 864000, which wraps to 0, written "00:00:00.0". For -0.25 s at two decimals, -25
  // becomes 8639975, written "23:59:59.75".
  long long units = std::llround(seconds * static_cast<long double>(unit)) % day;
  if (units < 0) units += day;
  const long long whole = units / unit;
  std::string text;
  AppendTwoDigits(text, whole / SecondsPerHour);
  text += ':';
  AppendTwoDigits(text, whole / SecondsPerMinute % SecondsPerMinute);
  text += ':';
  AppendTwoDigits(text, whole % SecondsPerMinute);
  if (decimals == 0) return text;
  // With units % unit of 4 and a unit of 100, "104" loses its 1 and the fraction is "04", keeping
  // the leading zero.
  const std::string fraction = std::to_string(units % unit + unit);  // a leading 1, then the digits
  return text + "." + fraction.substr(1);
}

}  // namespace campaign
