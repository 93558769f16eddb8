// Small pieces of the layout of the dialogues and the report.
#ifndef TRANSIT_TEXT_LAYOUT_H_
#define TRANSIT_TEXT_LAYOUT_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace transit {

// Every prompt ends at this column.
constexpr std::size_t PromptWidth = 49;

// PadLeft: the label with blanks in front up to width characters; a label
// already that long comes back unchanged.
std::string PadLeft(std::string_view label, std::size_t width);

// A label right-aligned to a fixed width, built once by the compiler rather
// than on every use: AlignRight<Width> for labels of at most Width
// characters, and LineText gives the line as text.
template <std::size_t Width>
using AlignedLine = std::array<char, Width>;
void LabelTooLong();  // never defined: a longer label does not compile
template <std::size_t Width>
consteval AlignedLine<Width> AlignRight(std::string_view label) {
  if (label.size() > Width) LabelTooLong();
  AlignedLine<Width> line{};
  const std::size_t blanks = Width - label.size();
  for (std::size_t i = 0; i < Width; ++i) line[i] = i < blanks ? ' ' : label[i - blanks];
  return line;
}
template <std::size_t Width>
constexpr std::string_view LineText(const AlignedLine<Width>& line) {
  return {line.data(), line.size()};
}

// A prompt: its label right-aligned to PromptWidth.
using PromptLine = AlignedLine<PromptWidth>;
consteval PromptLine AlignedPrompt(std::string_view label) {
  return AlignRight<PromptWidth>(label);
}
constexpr std::string_view PromptText(const PromptLine& line) { return LineText(line); }

// WriteUnderline: one '=' for each character of the header just written on
// a line of its own, then a line end.
void WriteUnderline(std::string_view header);

// WriteHeader: the header on a line of its own, underlined.
void WriteHeader(std::string_view header);

}  // namespace transit

#endif  // TRANSIT_TEXT_LAYOUT_H_
