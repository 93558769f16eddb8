// The clock times of contact timings: hh:mm:ss with an optional decimal
// fraction of the second, as an observer writes the time of a contact, and
// a time of day written back with the decimals of the one it is compared to.
#ifndef CAMPAIGN_TIMINGS_CONTACT_CLOCK_H_
#define CAMPAIGN_TIMINGS_CONTACT_CLOCK_H_

#include <optional>
#include <string>
#include <string_view>

namespace campaign {

// The most decimals of a second read: a microsecond, far finer than any
// timing of a contact.
constexpr int MaxClockDecimals = 6;

struct ContactClock {
  long double Seconds = 0.0L;  // since 0 h, 0 to below 86400
  int Decimals = 0;            // digits after the point, 0 when there is none
};

// ReadContactClock: a time of day with decimals of a second.
// Given:    text, hh:mm:ss or hh:mm:ss.f with 1 to MaxClockDecimals digits f,
//           two decimal digits each of hh, mm and ss, from 00:00:00 to
//           23:59:59 (toolkit ReadTimeOfDay); decimalComma, whether a ','
//           stands for the decimal point.
// Returned: the seconds since 0 h and the number of decimals, or nothing for
//           any other text.
std::optional<ContactClock> ReadContactClock(std::string_view text, bool decimalComma);

// ContactClockText: seconds of a day as hh:mm:ss with decimals.
// Given:    seconds, since 0 h of some day, of either sign and any size (a
//           time of the day before or after is written as its time of day);
//           decimals, 0 to MaxClockDecimals.
// Returned: the text, rounded to the decimals half away from zero in whole
//           units of the last decimal, so that 59.96 s with one decimal is
//           the next minute's 00.0.
std::string ContactClockText(long double seconds, int decimals);

}  // namespace campaign

#endif  // CAMPAIGN_TIMINGS_CONTACT_CLOCK_H_
