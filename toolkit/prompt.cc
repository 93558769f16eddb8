#include "toolkit/prompt.h"

#include "toolkit/oem_text.h"

InputState AskText(std::string_view prompt, std::string& value) {
  WriteText(ToOemText(prompt));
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
