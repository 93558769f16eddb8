#include "toolkit/validated_entry.h"

#include <algorithm>
#include <cstdio>

#include "toolkit/clock_time.h"
#include "toolkit/prompt.h"
#include "toolkit/real_parser.h"

namespace {

constexpr char Bell = '\a';
// How much of a rejected answer its report shows.
constexpr std::size_t ShownAnswerBytes = 60;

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
  message += ShownBytes(answer.substr(0, ShownAnswerBytes));
  if (answer.size() > ShownAnswerBytes) message += "...";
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

}  // namespace

std::string_view QuestionName(std::string_view prompt) {
  prompt.remove_prefix(std::min(prompt.find_first_not_of(' '), prompt.size()));
  while (!prompt.empty() && (prompt.back() == ' ' || prompt.back() == ':')) prompt.remove_suffix(1);
  return prompt;
}

std::string ShownBytes(std::string_view text) {
  std::string shown;
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code >= 0x7f) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", code);
      shown += escape;
    } else {
      shown += c;
    }
  }
  return shown;
}

long double AskReal(std::string_view prompt, std::string& text) {
  for (;;) {
    const InputState state = AskText(prompt, text);
    const ParsedReal parsed = ParseDecimalCommaReal(text);
    if (parsed.ErrorPosition == 0) return parsed.Value;
    if (!AskAgain(prompt, text, state)) return 0.0L;
    WriteChar(Bell);
  }
}

ClockAnswer AskClockTime(std::string_view prompt, std::string& text) {
  for (;;) {
    const InputState state = AskText(prompt, text);
    const ParsedClockTime parsed = ParseClockTime(text);
    if (parsed.WellFormed) return {parsed, state};
    if (!AskAgain(prompt, text, state)) return {parsed, InputState::EndOfInput};
  }
}
