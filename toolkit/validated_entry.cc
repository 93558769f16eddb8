#include "toolkit/validated_entry.h"

#include <algorithm>

#include "toolkit/clock_time.h"
#include "toolkit/prompt.h"
#include "toolkit/real_parser.h"
#include "toolkit/shown_text.h"

namespace toolkit {

namespace {

constexpr char Bell = '\a';

// The input has ended on a rejected answer: close the prompt's line and fail
// the run.
void FailAtEndOfInput(std::string_view prompt) {
  WriteEmptyLine();
  FailConsole(QuestionName(prompt), "no valid answer before the end of input");
}

// A rejected answer read from a file or a pipe: the question is asked again,
// so every later line of the file answers one question later than meant.
// Said on standard error, and the run fails however it ends.
void ReportRejectedLine(std::string_view prompt, std::string_view answer) {
  std::string message = "line " + std::to_string(InputLineNumber()) + ": \"";
  message += ShownExcerpt(answer);
  message += "\" is not a valid answer to \"";
  message += QuestionName(prompt);
  message += "\"; the lines after it answer one question later";
  ReportProblem(message, true);
}

// What a rejected answer does: true when the question is to be asked again.
bool AskAgain(std::string_view prompt, std::string_view answer, InputState state) {
  if (ConsoleFailed()) return false;
  if (InputIsTerminal()) return true;  // a person sees the question again
  if (state == InputState::EndOfInput) {
    FailAtEndOfInput(prompt);
    return false;
  }
  ReportRejectedLine(prompt, answer);
  return true;
}

// A line too long, once reported, is not kept: the question is asked again
// with the default it had.
void KeepDefaultAfterTooLong(InputState state, std::string& before, std::string& text) {
  if (state == InputState::TooLong) text = std::move(before);
}

}  // namespace

std::string_view QuestionName(std::string_view prompt) {
  prompt.remove_prefix(std::min(prompt.find_first_not_of(' '), prompt.size()));
  while (!prompt.empty() && (prompt.back() == ' ' || prompt.back() == ':')) prompt.remove_suffix(1);
  return prompt;
}

long double AskReal(std::string_view prompt, std::string& text) {
  for (;;) {
    std::string before = text;
    const InputState state = AskText(prompt, text);
    const ParsedReal parsed = ParseDecimalCommaReal(text);
    if (parsed.ErrorPosition == 0 && state != InputState::TooLong) return parsed.Value;
    if (!AskAgain(prompt, text, state)) return 0.0L;
    KeepDefaultAfterTooLong(state, before, text);
    WriteChar(Bell);
  }
}

ClockAnswer AskClockTime(std::string_view prompt, std::string& text) {
  for (;;) {
    std::string before = text;
    const InputState state = AskText(prompt, text);
    const ParsedClockTime parsed = ParseClockTime(text);
    if (parsed.WellFormed && state != InputState::TooLong) return {parsed, state};
    if (!AskAgain(prompt, text, state)) return {parsed, InputState::EndOfInput};
    KeepDefaultAfterTooLong(state, before, text);
  }
}

}  // namespace toolkit
