/*
 * Trims spaces and tabs from both ends of a view; line ends and inner blanks stay in place.
 */
#include "toolkit/blank_text.h"

namespace toolkit {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace toolkit
