/*
 * Encodes and decodes the name=value text of forms and queries, and has no shared state.
 * UrlEncoded writes each byte outside A-Z a-z 0-9 - . _ ~ as %XX with upper-case digits.
 * DecodeUrlEncoded turns '+' into a space and each valid %XX into its byte. AppendUrlEncoded
 * splits the text on '&' and then on the first '=', and decodes each half with DecodeUrlEncoded.
 */
#include "server/url_encoded.h"

namespace server {
namespace {

constexpr int NotHex = -1;
constexpr int HexBase = 16;
constexpr int LettersFrom = 10;  // 'a' and 'A' are ten

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + LettersFrom;
  if (c >= 'A' && c <= 'F') return c - 'A' + LettersFrom;
  return NotHex;
}

}  // namespace

std::string UrlEncoded(std::string_view text) {
  constexpr std::string_view Digits = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      encoded += c;
    } else {
      encoded += '%';
      // Indexing with the unsigned byte keeps high bytes in range: 0xC3 gives Digits[12] and
      // Digits[3], so "%C3".
      encoded += Digits[byte / HexBase];
      encoded += Digits[byte % HexBase];
    }
  }
  return encoded;
}

std::string DecodeUrlEncoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '+') {
      decoded += ' ';
      continue;
    }
    // Two digits must follow the '%': for "%4" (size 2, at 0), 2 < 2 fails and the '%' is kept as
    // it is.
    if (c == '%' && at + 2 < text.size()) {
      const int high = HexDigit(text[at + 1]);
      const int low = HexDigit(text[at + 2]);
      if (high != NotHex && low != NotHex) {
        decoded += static_cast<char>(high * HexBase + low);
        // Skipping both digits means a decoded byte is never read again, so "%2B" stays '+' rather
        // than becoming a space.
        at += 2;
        continue;
      }
    }
    decoded += c;
  }
  return decoded;
}

void AppendUrlEncoded(std::string_view text, std::vector<HttpField>& params) {
  std::size_t at = 0;
  // The "<=" visits the empty pair after a trailing '&', and the empty text once. The name check
  // then drops it, and at = end + 1 passes the size to stop.
  while (at <= text.size()) {
    std::size_t end = text.find('&', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view pair = text.substr(at, end - at);
    const std::size_t equals = pair.find('=');
    const std::string_view name = pair.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
    if (!name.empty()) params.push_back({DecodeUrlEncoded(name), DecodeUrlEncoded(value)});
    at = end + 1;
  }
}

}  // namespace server
