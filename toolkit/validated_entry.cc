#include "toolkit/validated_entry.h"

#include <algorithm>

#include "toolkit/clock_time.h"
#include "toolkit/prompt.h"
#include "toolkit/real_parser.h"

namespace {

constexpr char Bell = '\a';

// The question a prompt asks, without its alignment blanks and its ": ".
std::string_view QuestionName(std::string_view prompt) {
  prompt.remove_prefix(std::min(prompt.find_first_not_of(' '), prompt.size()));
  while (!prompt.empty() && (prompt.back() == ' ' || prompt.back() == ':')) prompt.remove_suffix(1);
  return prompt;
}

// The input has ended on a rejected answer: close the prompt's line and stop.
[[noreturn]] void FailAtEndOfInput(std::string_view prompt) {
  WriteEmptyLine();
  FailConsole(QuestionName(prompt), "no valid answer before the end of input");
}

}  // namespace

long double AskReal(std::string_view prompt, std::string& text) {
  for (;;) {
    const InputState state = AskText(prompt, text);
    ParsedReal parsed;
    if (text.find(',') == std::string::npos) {
      parsed = ParseReal(text);
    } else {
      std::string number = text;  // a decimal comma is read as a point
      std::replace(number.begin(), number.end(), ',', '.');
      parsed = ParseReal(number);
    }
    if (parsed.ErrorPosition == 0) return parsed.Value;
    if (state == InputState::EndOfInput) FailAtEndOfInput(prompt);
    WriteChar(Bell);
  }
}

ClockAnswer AskClockTime(std::string_view prompt, std::string& text) {
  for (;;) {
    const InputState state = AskText(prompt, text);
    const ParsedClockTime parsed = ParseClockTime(text);
    if (parsed.WellFormed) return {parsed.Hours, state};
    if (state == InputState::EndOfInput) FailAtEndOfInput(prompt);
  }
}
