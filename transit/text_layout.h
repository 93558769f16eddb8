// Small pieces of the layout of the dialogues and the report.
#ifndef TRANSIT_TEXT_LAYOUT_H_
#define TRANSIT_TEXT_LAYOUT_H_

#include <cstddef>
#include <string>
#include <string_view>

// Every prompt ends at this column.
constexpr std::size_t PromptWidth = 49;

// PadLeft: the label with blanks in front up to width characters; a label
// already that long comes back unchanged.
std::string PadLeft(std::string_view label, std::size_t width);

// Prompt: a prompt label right-aligned to PromptWidth.
std::string Prompt(std::string_view label);

// WriteUnderline: one '=' for each character of the header just written on
// a line of its own, then a line end.
void WriteUnderline(std::string_view header);

// WriteHeader: the header on a line of its own, underlined.
void WriteHeader(std::string_view header);

#endif  // TRANSIT_TEXT_LAYOUT_H_
