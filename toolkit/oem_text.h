// Conversion of the program's Latin-1 (Windows-1252) text to the console's
// IBM PC (OEM) code page, for the German letters only.
#ifndef TOOLKIT_OEM_TEXT_H_
#define TOOLKIT_OEM_TEXT_H_

#include <string>
#include <string_view>

namespace toolkit {

// ToOemChar: one character in the console's code page.
// Given:    c, a Latin-1 character.
// Returned: the code of the same letter in code pages 437 and 850 for
//           Ä Ö Ü ß ä ö ü; every other character unchanged.
char ToOemChar(char c);

// ToOemText: text of the same length with every character through ToOemChar.
std::string ToOemText(std::string_view text);

}  // namespace toolkit

#endif  // TOOLKIT_OEM_TEXT_H_
