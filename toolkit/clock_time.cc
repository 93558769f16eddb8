#include "toolkit/clock_time.h"

namespace {

constexpr std::size_t ClockTextLength = 8;
constexpr std::size_t FieldLength = 2;
constexpr std::size_t MinutesStart = 3;
constexpr std::size_t SecondsStart = 6;
constexpr long double SixtyL = 60.0L;

// The value of a hexadecimal digit, or -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int DecimalDigit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// The integer value of one field.  A field that is not a number is no error:
// the digits read up to the first other character count, 0 if there are none.
// A '-' negates only when the digits run to the end of the field.
long FieldValue(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  int base = 10;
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
  return negative && i == field.size() ? -value : value;
}

}  // namespace

ParsedClockTime ParseClockTime(std::string_view text) {
  if (text.size() != ClockTextLength || text[MinutesStart - 1] != ':' ||
      text[SecondsStart - 1] != ':') {
    return {false, 0.0L};
  }
  const long double h = FieldValue(text.substr(0, FieldLength));
  const long double m = FieldValue(text.substr(MinutesStart, FieldLength));
  const long double s = FieldValue(text.substr(SecondsStart, FieldLength));
  return {true, h + (m + s / SixtyL) / SixtyL};
}
