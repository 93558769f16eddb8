// The one way the program asks a question: a prompt that shows the current
// answer as its default, kept when the user just presses Enter.
#ifndef TOOLKIT_PROMPT_H_
#define TOOLKIT_PROMPT_H_

#include <string>
#include <string_view>

#include "toolkit/console.h"

namespace toolkit {

// AskText: asks one question.
// Given:    prompt, the question, written through ToOemText;
//           value, the current answer, shown unconverted in parentheses
//           after the prompt unless it is empty.
// Returned: value, the line read if it is not empty, else unchanged (an
//           answer of blanks replaces it; nothing is trimmed);
//           whether a line was read or the input had ended.
InputState AskText(std::string_view prompt, std::string& value);

}  // namespace toolkit

#endif  // TOOLKIT_PROMPT_H_
