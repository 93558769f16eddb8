/*
 * Decodes the one UTF-8 character at a given byte. The lead byte fixes the sequence length and the
 * smallest code point that length may carry, and each continuation byte adds six bits. A
 * truncated, overlong, surrogate or out-of-range sequence yields Length 0.
 */
#include "toolkit/utf8_text.h"

namespace toolkit {

namespace {

constexpr char32_t LastAscii = 0x7F;
constexpr char32_t LastCodePoint = 0x10FFFF;
constexpr char32_t FirstSurrogate = 0xD800;
constexpr char32_t LastSurrogate = 0xDFFF;

}  // namespace

Utf8Character DecodeUtf8(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead <= LastAscii) return {lead, 1};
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
  // 0x7F >> length keeps only the lead's payload bits; e.g. C3 A9: (0xC3 & 0x1F) = 3, then 3 << 6
  // | 0x29 = 0xE9.
  char32_t code = lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return {};
    code = code << 6 | (next & 0x3F);
  }
  // min rejects overlong forms the lead ranges let through, e.g. E0 80 80 decodes to 0, below
  // 0x800.
  if (code < min || code > LastCodePoint || (code >= FirstSurrogate && code <= LastSurrogate)) {
    return {};
  }
  return {code, length};
}

}  // namespace toolkit
