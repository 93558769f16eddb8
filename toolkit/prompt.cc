#include "toolkit/prompt.h"

#include <algorithm>

#include "toolkit/oem_text.h"

namespace toolkit {

namespace {

// Only codes above 127 can change on their way to the console.
bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 128; });
}

}  // namespace

InputState AskText(std::string_view prompt, std::string& value) {
  // One line, kept from question to question, so that asking costs no
  // allocation once it has grown.
  static std::string shown;
  if (IsAscii(prompt)) {
    shown.assign(prompt);  // ToOemText would leave it as it is
  } else {
    shown.assign(ToOemText(prompt));
  }
  if (!value.empty()) shown.append(" (").append(value).append(") ");
  std::string line;
  InputState state = ReadAnswer(shown, line);
  if (!line.empty()) value = std::move(line);
  return state;
}

}  // namespace toolkit
