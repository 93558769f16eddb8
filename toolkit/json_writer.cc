/*
 * Writes JSON straight to the output as calls arrive, with no tree in memory. HasMembers is a
 * stack of one flag per open container: its depth sets the indent and its top decides the comma.
 * AfterName keeps a value on its name's line. Each JsonOpen needs a matching JsonClose.
 */
#include "toolkit/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>

namespace toolkit {

namespace {

constexpr std::size_t IndentPerLevel = 2;

void NewLine(JsonWriter& json) {
  Write(*json.Out, '\n');
  Write(*json.Out, std::string(IndentPerLevel * json.HasMembers.size(), ' '));
}

// What comes before a value or a name: nothing after a name, else a comma
// after an earlier member and a new line.
void Separate(JsonWriter& json) {
  if (json.AfterName) {
    json.AfterName = false;
    return;
  }
  if (json.HasMembers.empty()) return;
  // A comma only after an earlier member; the first member gets just the new line.
  if (json.HasMembers.back()) Write(*json.Out, ',');
  json.HasMembers.back() = true;
  NewLine(json);
}

}  // namespace

void JsonOpen(JsonWriter& json, char bracket) {
  Separate(json);
  Write(*json.Out, bracket);
  json.HasMembers.push_back(false);
}

void JsonClose(JsonWriter& json, char bracket) {
  const bool any = json.HasMembers.back();
  json.HasMembers.pop_back();
  // An empty container closes on the same line as "{}"; a filled one puts its bracket on a new
  // line at the outer indent, since the level was popped first.
  if (any) NewLine(json);
  Write(*json.Out, bracket);
  // Closing the outermost container ends the text with a new line.
  if (json.HasMembers.empty()) Write(*json.Out, '\n');
}

void JsonName(JsonWriter& json, std::string_view name) {
  Separate(json);
  Write(*json.Out, JsonQuoted(name));
  Write(*json.Out, ": ");
  json.AfterName = true;
}

void JsonText(JsonWriter& json, std::string_view text) {
  Separate(json);
  Write(*json.Out, JsonQuoted(text));
}

void JsonReal(JsonWriter& json, long double value) {
  Separate(json);
  // Narrowed to double, so to_chars gives the fewest digits that give back the double rather than
  // the long double; 8.79L shows as 8.79.
  const double shown = static_cast<double>(value);
  if (!std::isfinite(shown)) {
    Write(*json.Out, "null");
    return;
  }
  std::array<char, 32> digits{};
  const std::to_chars_result end =
      std::to_chars(digits.data(), digits.data() + digits.size(), shown);
  Write(*json.Out,
        std::string_view(digits.data(), static_cast<std::size_t>(end.ptr - digits.data())));
}

void JsonCount(JsonWriter& json, std::size_t value) {
  Separate(json);
  Write(*json.Out, std::to_string(value));
}

void JsonBool(JsonWriter& json, bool value) {
  Separate(json);
  Write(*json.Out, value ? "true" : "false");
}

void JsonNull(JsonWriter& json) {
  Separate(json);
  Write(*json.Out, "null");
}

std::string JsonQuoted(std::string_view text) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (byte < 0x20) {
          quoted += "\\u00";
          quoted += Hex[byte >> 4];
          quoted += Hex[byte & 0xF];
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "\"";
}

}  // namespace toolkit
