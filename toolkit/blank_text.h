// Blanks around a field or an answer: spaces and tabs.
#ifndef TOOLKIT_BLANK_TEXT_H_
#define TOOLKIT_BLANK_TEXT_H_

#include <string_view>

namespace toolkit {

// IsBlank: true for a space or a tab, the blanks that a field, a header
// value or an answer may carry around its text.
bool IsBlank(char c);

// TrimBlanks: the text without its leading and trailing blanks.
std::string_view TrimBlanks(std::string_view text);

}  // namespace toolkit

#endif  // TOOLKIT_BLANK_TEXT_H_
