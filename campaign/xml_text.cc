/*
 * Escapes text for XML output. XmlEscaped walks the text one UTF-8 character at a time with
 * DecodeAt. It writes U+FFFD for a byte that starts no well-formed character, or for a character
 * XML does not allow. It turns the five markup characters into entities and copies everything else
 * unchanged.
 */
#include "campaign/xml_text.h"

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD

// One character of UTF-8 text: its code point and its length in bytes, or
// length 0 for a byte that starts no well-formed character.
struct Utf8Character {
  char32_t Code = 0;
  std::size_t Length = 0;
};

// Lead bytes 0xC0 and 0xC1, those above 0xF4 and continuation bytes are refused; a character cut
// off by the end of the text is malformed too.
Utf8Character DecodeAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, min = 0x10000;
  } else {
    return {};
  }
  if (at + length > text.size()) return {};
  // The mask keeps the lead's payload bits: 0x7F >> 2 is 0x1F for length 2. Each continuation byte
  // adds six more, so 0xC3 then 0xA9 gives 0x03 << 6 | 0x29 = 0xE9.
  char32_t code = lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return {};
    code = code << 6 | (next & 0x3F);
  }
  // Overlong forms, values past 0x10FFFF and surrogates are malformed.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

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
    const Utf8Character c = DecodeAt(text, at);
    if (c.Length == 0 || !IsXmlCharacter(c.Code)) {
      escaped += Replacement;
      // A malformed lead advances one byte, so the next byte is tried as a start; a decoded but
      // disallowed character is replaced whole.
      at += c.Length == 0 ? 1 : c.Length;
      continue;
    }
    // Only single-byte characters can be markup, since every byte of a longer character is 0x80 or
    // above.
    const std::string_view entity = c.Length == 1 ? Entity(text[at]) : std::string_view();
    escaped += entity.empty() ? text.substr(at, c.Length) : entity;
    at += c.Length;
  }
  return escaped;
}
