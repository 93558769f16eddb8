/*
 * Turns text into something a message on standard error can show. ShownBytes escapes each byte
 * outside printable ASCII as \xNN. ShownExcerpt does the same for the first ShownTextBytes bytes.
 * ShownUtf8Excerpt decodes with DecodeUtf8 and escapes malformed bytes and control characters,
 * while other characters stay whole.
 */
#include "toolkit/shown_text.h"

#include <cstdio>

#include "toolkit/utf8_text.h"

namespace toolkit {

namespace {

constexpr std::string_view Ellipsis = "...";
constexpr unsigned char FirstPrintable = 0x20;
constexpr unsigned char Delete = 0x7F;
constexpr char32_t LastC1Control = 0x9F;

void AppendEscaped(std::string& shown, std::string_view bytes) {
  for (char c : bytes) {
    // Four characters of \xNN plus the terminating NUL.
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
    shown += escape;
  }
}

bool IsControl(char32_t code) {
  return code < FirstPrintable || (code >= Delete && code <= LastC1Control);
}

}  // namespace

std::string ShownBytes(std::string_view text) {
  std::string shown;
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < FirstPrintable || code >= Delete) {
      AppendEscaped(shown, std::string_view(&c, 1));
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string ShownExcerpt(std::string_view text) {
  std::string shown = ShownBytes(text.substr(0, ShownTextBytes));
  if (text.size() > ShownTextBytes) shown += Ellipsis;
  return shown;
}

std::string ShownUtf8Excerpt(std::string_view text) {
  std::string shown;
  std::size_t at = 0;
  while (at < text.size()) {
    const Utf8Character c = DecodeUtf8(text, at);
    // A length of 0 marks a byte that is not well-formed, so it is taken and escaped on its own.
    const std::size_t length = c.Length == 0 ? 1 : c.Length;
    // Stops before a character that would pass the limit: after 58 bytes, a 3-byte character would
    // end at 61, so "..." follows instead.
    if (at + length > ShownTextBytes) break;
    if (c.Length == 0 || IsControl(c.Code)) {
      AppendEscaped(shown, text.substr(at, length));
    } else {
      shown += text.substr(at, length);
    }
    at += length;
  }
  if (at < text.size()) shown += Ellipsis;
  return shown;
}

}  // namespace toolkit
