/*
 * Reads and writes clock times of the form hh:mm:ss. ParseClockTime checks the fixed shape, reads
 * each two-character field leniently with FieldValue and folds the three fields into decimal
 * hours. ReadTimeOfDay reuses that parse but keeps only two-decimal-digit fields within one day,
 * giving seconds. TimeOfDayText writes such seconds back in the same shape, so an accepted text
 * round-trips.
 */
#include "toolkit/clock_time.h"

namespace toolkit {

namespace {

constexpr std::size_t ClockTextLength = 8;
constexpr std::size_t FieldLength = 2;
// Field i starts at index i * 3, so the colons sit at indexes 2 and 5.
constexpr std::size_t FieldStride = 3;  // two digits and a ':'
constexpr std::size_t FieldCount = 3;
constexpr long double SixtyL = 60.0L;
constexpr int SecondsPerMinute = 60;
constexpr int MinutesPerHour = 60;
constexpr int HoursPerDay = 24;

// The value of a hexadecimal digit, or -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int DecimalDigit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

bool IsTwoDigits(std::string_view field) {
  return DecimalDigit(field[0]) >= 0 && DecimalDigit(field[1]) >= 0;
}

// The integer value of one field.  A field that is not a number is no error:
// the digits read up to the first other character count, 0 if there are none.
// A '-' negates only when the digits run to the end of the field.
long FieldValue(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  // The sign is only remembered here; whether it applies is decided after the digits are read.
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  int base = 10;
  // A one-character prefix '$', 'x' or 'X'; '0x' needs two characters, hence i + 1 < size. A field
  // "0x" reads no digits and gives 0.
  if (i < field.size() && (field[i] == '$' || field[i] == 'x' || field[i] == 'X')) {
    base = 16;
    i += 1;
  } else if (i + 1 < field.size() && field[i] == '0' &&
             (field[i + 1] == 'x' || field[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  long value = 0;
  for (; i < field.size(); ++i) {
    int digit = base == 16 ? HexDigit(field[i]) : DecimalDigit(field[i]);
    if (digit < 0) break;
    value = value * base + digit;
  }
  // "-1" reads to the end and gives -1; in "-a" the digits stop at index 1, so the value 0 is not
  // negated.
  return negative && i == field.size() ? -value : value;
}

}  // namespace

ParsedClockTime ParseClockTime(std::string_view text) {
  if (text.size() != ClockTextLength || text[FieldStride - 1] != ':' ||
      text[2 * FieldStride - 1] != ':') {
    // A malformed text still gets zero fields, so ReadTimeOfDay can read them before checking
    // WellFormed.
    return {.WellFormed = false, .Hours = 0.0L, .Fields = {0, 0, 0}, .DecimalFields = false};
  }
  ParsedClockTime parsed{.WellFormed = true, .Hours = 0.0L, .Fields = {}, .DecimalFields = true};
  for (std::size_t i = 0; i < FieldCount; ++i) {
    const std::string_view field = text.substr(i * FieldStride, FieldLength);
    parsed.Fields[i] = FieldValue(field);
    // Starts true and is cleared by the first field that is not two decimal digits.
    parsed.DecimalFields = parsed.DecimalFields && IsTwoDigits(field);
  }
  const long double h = parsed.Fields[0];
  const long double m = parsed.Fields[1];
  const long double s = parsed.Fields[2];
  // "15:08:57" gives 15 + (8 + 57 / 60) / 60 = 15 + 8.95 / 60 = 15.14916...
  parsed.Hours = h + (m + s / SixtyL) / SixtyL;
  return parsed;
}

std::optional<int> ReadTimeOfDay(std::string_view text) {
  const ParsedClockTime clock = ParseClockTime(text);
  const long h = clock.Fields[0], m = clock.Fields[1], s = clock.Fields[2];
  // Two decimal digits cannot be negative, so upper bounds alone keep each field in its range:
  // 24:00:00 and 12:60:00 fail here.
  if (!clock.WellFormed || !clock.DecimalFields || h >= HoursPerDay || m >= MinutesPerHour ||
      s >= SecondsPerMinute) {
    return std::nullopt;
  }
  // "05:07:09" gives (5 * 60 + 7) * 60 + 9 = 18429.
  return static_cast<int>((h * MinutesPerHour + m) * SecondsPerMinute + s);
}

std::string TimeOfDayText(int secondsOfDay) {
  const int parts[] = {secondsOfDay / (MinutesPerHour * SecondsPerMinute),
                       secondsOfDay / SecondsPerMinute % MinutesPerHour,
                       secondsOfDay % SecondsPerMinute};
  std::string text;
  for (int part : parts) {
    if (!text.empty()) text += ':';
    // One character per digit holds only while each part is below 100, which the range 0 to 86399
    // ensures (hours at most 23).
    text += static_cast<char>('0' + part / 10);
    text += static_cast<char>('0' + part % 10);
  }
  return text;
}

}  // namespace toolkit
