/*
 * Builds padded labels and underlined headers for the console, where each underline takes its
 * length from the header it follows.
 */
#include "transit/text_layout.h"

#include "toolkit/console.h"

namespace transit {

std::string PadLeft(std::string_view label, std::size_t width) {
  std::string padded;
  // For "Results:" (8 characters) at width 10, two blanks go first; a label as long as or longer
  // than the width skips this and is never cut.
  if (label.size() < width) padded.assign(width - label.size(), ' ');
  padded.append(label);
  return padded;
}

void WriteUnderline(std::string_view header) {
  toolkit::WriteLine(std::string(header.size(), '='));
}

void WriteHeader(std::string_view header) {
  toolkit::WriteLine(header);
  WriteUnderline(header);
}

}  // namespace transit
