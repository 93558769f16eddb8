// JSON text written as it goes, for a script or a notebook: objects and
// arrays nested, two blanks of indent a level, each member on a line of its
// own (RFC 8259).
#ifndef TOOLKIT_JSON_WRITER_H_
#define TOOLKIT_JSON_WRITER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/output_stream.h"

namespace toolkit {

// Where the text goes, and per open object or array whether it has a
// member yet.  A value follows a name (JsonName) in an object, or stands
// alone in an array or at the top.
struct JsonWriter {
  OutputStream* Out = nullptr;
  std::vector<bool> HasMembers;
  bool AfterName = false;
};

// JsonOpen, JsonClose: an object ('{', '}') or an array ('[', ']').
void JsonOpen(JsonWriter& json, char bracket);
void JsonClose(JsonWriter& json, char bracket);

// JsonName: a member's name in the open object; its value comes next.
void JsonName(JsonWriter& json, std::string_view name);

// The values.  JsonReal writes a finite value with the fewest digits that
// give back its double, and null for NaN or an infinity.
void JsonText(JsonWriter& json, std::string_view text);
void JsonReal(JsonWriter& json, long double value);
void JsonCount(JsonWriter& json, std::size_t value);
void JsonBool(JsonWriter& json, bool value);
void JsonNull(JsonWriter& json);

// JsonQuoted: text as a JSON string with its quotes: '"', '\\' and the
// controls escaped (\n, \t, ... and \u00XX), other bytes as they are
// (the caller's text is UTF-8).
std::string JsonQuoted(std::string_view text);

}  // namespace toolkit

#endif  // TOOLKIT_JSON_WRITER_H_
