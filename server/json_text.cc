/*
 * Parses a request body as one flat JSON object, and writes JSON strings and numbers for answers.
 * A cursor is passed through the readers, and each advances it past what it took. ReadFlatObject
 * drives ReadMember, which reads a name with ReadString and then a value with ReadString or
 * ReadNumber. The first failure fills JsonError and stops the reading. Escapes are decoded into
 * UTF-8 as they are read, and the whole string is checked as UTF-8 at its closing quote.
 */
#include "server/json_text.h"

#include <cmath>
#include <cstdio>

#include "toolkit/csv_reader.h"
#include "toolkit/utf8_text.h"

namespace server {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;
constexpr char32_t FirstHighSurrogate = 0xD800, FirstLowSurrogate = 0xDC00,
                   LastLowSurrogate = 0xDFFF;
constexpr int HexDigitsOfEscape = 4;
// Enough significant digits that a long double reads back the same.
constexpr int NumberDigits = 21;

// The reading of a body: the text and where the reader stands.
struct JsonCursor {
  std::string_view Text;
  std::size_t At = 0;
};

void SkipBlanks(JsonCursor& in) {
  while (in.At < in.Text.size() && (in.Text[in.At] == ' ' || in.Text[in.At] == '\t' ||
                                    in.Text[in.At] == '\n' || in.Text[in.At] == '\r')) {
    ++in.At;
  }
}

bool Take(JsonCursor& in, char c) {
  SkipBlanks(in);
  if (in.At >= in.Text.size() || in.Text[in.At] != c) return false;
  ++in.At;
  return true;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::optional<char32_t> ReadHex4(JsonCursor& in) {
  // Fewer than four bytes left fails before any byte is read, so the loop never reads past the
  // end.
  if (in.Text.size() - in.At < HexDigitsOfEscape) return std::nullopt;
  char32_t code = 0;
  for (int i = 0; i < HexDigitsOfEscape; ++i) {
    const char c = in.Text[in.At++];
    code <<= 4;
    if (c >= '0' && c <= '9') {
      code |= static_cast<char32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      code |= static_cast<char32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      code |= static_cast<char32_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
  }
  return code;
}

// The character of a \u escape, the 'u' already read: one code unit, or a
// surrogate pair.
std::optional<char32_t> ReadUnicodeEscape(JsonCursor& in) {
  const std::optional<char32_t> first = ReadHex4(in);
  if (!first || (*first >= FirstLowSurrogate && *first <= LastLowSurrogate)) return std::nullopt;
  if (*first < FirstHighSurrogate || *first > LastLowSurrogate) return first;
  if (in.Text.substr(in.At, 2) != "\\u") return std::nullopt;
  in.At += 2;
  const std::optional<char32_t> second = ReadHex4(in);
  if (!second || *second < FirstLowSurrogate || *second > LastLowSurrogate) return std::nullopt;
  return 0x10000 + ((*first - FirstHighSurrogate) << 10) + (*second - FirstLowSurrogate);
}

bool ReadEscape(JsonCursor& in, std::string& out) {
  if (in.At >= in.Text.size()) return false;
  const char c = in.Text[in.At++];
  // Letters and Meant line up by index: 'n', at index 2, gives '\n'.
  static constexpr std::string_view Plain = "\"\\/", Letters = "bfnrt", Meant = "\b\f\n\r\t";
  if (Plain.find(c) != std::string_view::npos) {
    out += c;
    return true;
  }
  if (const std::size_t letter = Letters.find(c); letter != std::string_view::npos) {
    out += Meant[letter];
    return true;
  }
  if (c != 'u') return false;
  const std::optional<char32_t> code = ReadUnicodeEscape(in);
  // U+0000 is refused, so no decoded string holds a NUL byte.
  if (!code || *code == 0) return false;
  AppendUtf8(out, *code);
  return true;
}

// A string, the opening quote next.
bool ReadString(JsonCursor& in, std::string& out) {
  if (!Take(in, '"')) return false;
  out.clear();
  while (in.At < in.Text.size()) {
    const unsigned char c = static_cast<unsigned char>(in.Text[in.At]);
    if (c == '"') {
      ++in.At;
      // Raw bytes of 0x80 and above were copied unchecked, so the whole value is checked as UTF-8
      // here, once the quote closes it.
      return toolkit::ValidUtf8(out);
    }
    if (c < 0x20) return false;
    ++in.At;
    if (c == '\\') {
      if (!ReadEscape(in, out)) return false;
    } else {
      out += static_cast<char>(c);
    }
  }
  // The text ended before a closing quote.
  return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

// A number of the JSON grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool ReadNumber(JsonCursor& in, std::string& out) {
  SkipBlanks(in);
  const std::string_view text = in.Text;
  std::size_t at = in.At;
  if (at < text.size() && text[at] == '-') ++at;
  if (at >= text.size() || !IsDigit(text[at])) return false;
  // A leading 0 stands alone. In "01" only "0" is taken, and the stray 1 then fails the object's
  // grammar.
  at = text[at] == '0' ? at + 1 : SkipDigits(text, at);
  if (at < text.size() && text[at] == '.') {
    // A dot needs a digit after it, so "1." fails while "1.5" passes.
    if (at + 1 >= text.size() || !IsDigit(text[at + 1])) return false;
    at = SkipDigits(text, at + 1);
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (at >= text.size() || !IsDigit(text[at])) return false;
    at = SkipDigits(text, at);
  }
  // The cursor moves past the number only on success. Text keeps the number as written, e.g.
  // "-0.5e-3", for the caller to convert.
  out.assign(text.substr(in.At, at - in.At));
  in.At = at;
  return true;
}

bool Fail(JsonError& error, std::string what, std::string member = "") {
  error = {std::move(what), std::move(member)};
  return false;
}

bool ReadMember(JsonCursor& in, std::vector<JsonMember>& members, JsonError& error) {
  JsonMember member;
  if (!ReadString(in, member.Name)) return Fail(error, "the body is not a JSON object");
  // A duplicate is caught before its value is read, and the error names it.
  if (FindMember(members, member.Name) != nullptr) {
    return Fail(error, "the member is given twice", member.Name);
  }
  if (!Take(in, ':')) return Fail(error, "the body is not a JSON object");
  SkipBlanks(in);
  // A quote decides the kind, so a broken string is reported as a string's fault rather than as a
  // wrong kind of value.
  if (in.At < in.Text.size() && in.Text[in.At] == '"') {
    if (!ReadString(in, member.Text)) return Fail(error, "is not a JSON string", member.Name);
  } else if (ReadNumber(in, member.Text)) {
    member.Number = true;
  } else {
    return Fail(error, "is not a string or a number", member.Name);
  }
  members.push_back(std::move(member));
  return true;
}

}  // namespace

bool ReadFlatObject(std::string_view text, std::vector<JsonMember>& members, JsonError& error) {
  // On failure, members keeps those read before the failing one.
  members.clear();
  JsonCursor in{.Text = text, .At = 0};
  if (!Take(in, '{')) return Fail(error, "the body is not a JSON object");
  // A '}' straight away is the empty object. Otherwise members are read while a comma follows, and
  // a comma before '}' fails in ReadString on the name.
  if (!Take(in, '}')) {
    do {
      if (!ReadMember(in, members, error)) return false;
    } while (Take(in, ','));
    if (!Take(in, '}')) return Fail(error, "the body is not a JSON object");
  }
  SkipBlanks(in);
  if (in.At != in.Text.size()) return Fail(error, "the body holds more than one JSON object");
  return true;
}

const JsonMember* FindMember(const std::vector<JsonMember>& members, std::string_view name) {
  for (const JsonMember& member : members) {
    if (member.Name == name) return &member;
  }
  return nullptr;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t at = 0; at < text.size();) {
    const toolkit::Utf8Character c = toolkit::DecodeUtf8(text, at);
    // A Length of 0 marks a byte that starts no well-formed character. That byte alone is
    // replaced, and the next byte is tried.
    if (c.Length == 0) {
      AppendUtf8(out, ReplacementCharacter);
      ++at;
      continue;
    }
    if (c.Code == '"' || c.Code == '\\') {
      out += '\\';
      out += static_cast<char>(c.Code);
    } else if (c.Code < 0x20 || c.Code == '<' || c.Code == '>' || c.Code == '&') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c.Code));
      out += escape;
    } else {
      out.append(text.substr(at, c.Length));
    }
    at += c.Length;
  }
  return out + "\"";
}

std::string JsonNumber(std::optional<long double> value) {
  // JSON has no infinity or NaN, so they are written as null, like a missing value.
  if (!value || !std::isfinite(*value)) return "null";
  char text[64];
  // %Lg drops trailing zeros, so 23474.0 prints as 23474.
  std::snprintf(text, sizeof text, "%.*Lg", NumberDigits, *value);
  return text;
}

}  // namespace server
