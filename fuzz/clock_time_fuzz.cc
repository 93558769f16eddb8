// ParseClockTime against a reading of its own of the clock-time rules: the
// shape hh:mm:ss (8 characters, ':' at the 3rd and 6th), each two-character
// field read as an integer, and the hours h + (m + s / 60) / 60.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/check.h"
#include "toolkit/clock_time.h"

namespace {

// The integer rule, for one field: blanks, a sign, a hexadecimal mark ('$',
// 'x', 'X' or "0x", "0X") or none, then the longest run of digits of that base.
long FieldModel(std::string field) {
  const std::size_t first = field.find_first_not_of(' ');
  field.erase(0, first == std::string::npos ? field.size() : first);
  bool minus = false;
  if (!field.empty() && (field[0] == '-' || field[0] == '+')) {
    minus = field[0] == '-';
    field.erase(0, 1);
  }
  const std::string_view hexDigits = "0123456789abcdefABCDEF";
  std::string_view digits = "0123456789";
  if (field.rfind("$", 0) == 0 || field.rfind("x", 0) == 0 || field.rfind("X", 0) == 0) {
    digits = hexDigits;
    field.erase(0, 1);
  } else if (field.rfind("0x", 0) == 0 || field.rfind("0X", 0) == 0) {
    digits = hexDigits;
    field.erase(0, 2);
  }
  const std::size_t run = std::min(field.find_first_not_of(digits), field.size());
  const long value =
      run == 0 ? 0 : std::stol(field.substr(0, run), nullptr, digits.size() == 10 ? 10 : 16);
  return minus && run == field.size() ? -value : value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const toolkit::ParsedClockTime parsed = toolkit::ParseClockTime(text);
  const bool shaped = text.size() == 8 && text[2] == ':' && text[5] == ':';
  Check(parsed.WellFormed == shaped, "well formed exactly when shaped hh:mm:ss", text);
  if (!shaped) return 0;
  const long double h = FieldModel(text.substr(0, 2));
  const long double m = FieldModel(text.substr(3, 2));
  const long double s = FieldModel(text.substr(6, 2));
  const long double hours = h + (m + s / 60.0L) / 60.0L;
  Check(parsed.Hours == hours, "hours are h + (m + s / 60) / 60", text);
  return 0;
}
