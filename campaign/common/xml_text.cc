/*
 * Escapes UTF-8 text for XML by decoding one character at a time, replacing any undecodable byte
 * or disallowed code point with U+FFFD and the five markup characters with their entities.
 */
#include "campaign/common/xml_text.h"

#include "toolkit/utf8_text.h"

namespace campaign {

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsXmlCharacter(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

std::string_view Entity(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\'':
      return "&apos;";
    default:
      return {};
  }
}

}  // namespace

std::string XmlEscaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const toolkit::Utf8Character c = toolkit::DecodeUtf8(text, at);
    if (c.Length == 0 || !IsXmlCharacter(c.Code)) {
      escaped += Replacement;
      // A decoding failure moves on by one byte, so each bad byte gets its own replacement: a
      // surrogate's three bytes give three.
      at += c.Length == 0 ? 1 : c.Length;
      continue;
    }
    // Only single-byte characters are looked up, since the markup characters are all ASCII.
    const std::string_view entity = c.Length == 1 ? Entity(text[at]) : std::string_view();
    escaped += entity.empty() ? text.substr(at, c.Length) : entity;
    at += c.Length;
  }
  return escaped;
}

}  // namespace campaign
