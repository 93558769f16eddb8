// Reading UTF-8 text a character at a time.
#ifndef TOOLKIT_UTF8_TEXT_H_
#define TOOLKIT_UTF8_TEXT_H_

#include <cstddef>
#include <string_view>

namespace toolkit {

// One character: its code point and its length in bytes; Length 0 for a
// byte that starts no well-formed character.
struct Utf8Character {
  char32_t Code = 0;
  std::size_t Length = 0;
};

// DecodeUtf8: the character that starts at byte at of text (at < size).
// Notes:    Well-formed means the shortest form, no surrogate (U+D800 to
//           U+DFFF) and nothing above U+10FFFF.
Utf8Character DecodeUtf8(std::string_view text, std::size_t at);

}  // namespace toolkit

#endif  // TOOLKIT_UTF8_TEXT_H_
