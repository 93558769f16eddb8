// Small pieces of the layout of the dialogues and the report.
#ifndef TRANSIT_TEXT_LAYOUT_H_
#define TRANSIT_TEXT_LAYOUT_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Every prompt ends at this column.
constexpr std::size_t PromptWidth = 49;

// PadLeft: the label with blanks in front up to width characters; a label
// already that long comes back unchanged.
std::string PadLeft(std::string_view label, std::size_t width);

// A prompt, its label right-aligned to PromptWidth, built once by the compiler
// rather than on every question: AlignedPrompt for labels of at most
// PromptWidth characters, and PromptText gives the prompt as text.
using PromptLine = std::array<char, PromptWidth>;
void PromptLabelTooLong();  // never defined: a longer label does not compile
consteval PromptLine AlignedPrompt(std::string_view label) {
  if (label.size() > PromptWidth) PromptLabelTooLong();
  PromptLine line{};
  const std::size_t blanks = PromptWidth - label.size();
  for (std::size_t i = 0; i < PromptWidth; ++i) line[i] = i < blanks ? ' ' : label[i - blanks];
  return line;
}
constexpr std::string_view PromptText(const PromptLine& line) { return {line.data(), line.size()}; }

// WriteUnderline: one '=' for each character of the header just written on
// a line of its own, then a line end.
void WriteUnderline(std::string_view header);

// WriteHeader: the header on a line of its own, underlined.
void WriteHeader(std::string_view header);

#endif  // TRANSIT_TEXT_LAYOUT_H_
