// Text as a message on standard error shows it: one line, no byte that a
// terminal would act on, and a cut of a long text.
#ifndef TOOLKIT_SHOWN_TEXT_H_
#define TOOLKIT_SHOWN_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace toolkit {

// How much of a text a message shows before it cuts it with "...".
constexpr std::size_t ShownTextBytes = 60;

// ShownBytes: 8-bit text with every control byte and every byte above 126
// written as \xNN.
std::string ShownBytes(std::string_view text);

// ShownExcerpt: ShownBytes of the first ShownTextBytes bytes of text, with
// "..." after them when there were more.
std::string ShownExcerpt(std::string_view text);

// ShownUtf8Excerpt: the same for UTF-8 text, whose letters are shown as
// they are.
// Returned: the text with every control character (U+0000 to U+001F,
//           U+007F to U+009F) and every byte that is not well-formed UTF-8
//           written as \xNN, byte by byte; cut after at most ShownTextBytes
//           bytes of text, at a character's end, "..." added.
std::string ShownUtf8Excerpt(std::string_view text);

}  // namespace toolkit

#endif  // TOOLKIT_SHOWN_TEXT_H_
