#include "toolkit/prompt.h"

#include <algorithm>

#include "toolkit/oem_text.h"

namespace {

// Only codes above 127 can change on their way to the console.
bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 128; });
}

}  // namespace

InputState AskText(std::string_view prompt, std::string& value) {
  if (IsAscii(prompt)) {
    WriteText(prompt);  // ToOemText would leave it as it is
  } else {
    WriteText(ToOemText(prompt));
  }
  if (!value.empty()) {
    WriteText(" (");
    WriteText(value);
    WriteText(") ");
  }
  // No line end: the answer is typed on the prompt's line.  The console writes
  // the prompt out before it waits for the answer.
  std::string line;
  InputState state = ReadInputLine(line);
  if (!line.empty()) value = std::move(line);
  return state;
}
