// Reading a whole input file, or standard input.
#ifndef TOOLKIT_INPUT_FILE_H_
#define TOOLKIT_INPUT_FILE_H_

#include <string>
#include <string_view>

namespace toolkit {

// The name that stands for standard input in place of a path.
constexpr std::string_view StandardInputName = "-";

// ReadWholeFile: the bytes of a file; "-" is standard input.
// Returned: text; error, empty on success, else the system's reason.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& error);

// InputName: the name of an input in messages: the path, or "standard input".
std::string InputName(const std::string& path);

// LocatedMessage: a reader's error placed in its file.
// Given:    name, the input's name; error, "LINE: what" or just "what".
// Returned: "NAME:LINE: what", or "NAME: what".
std::string LocatedMessage(const std::string& name, const std::string& error);

}  // namespace toolkit

#endif  // TOOLKIT_INPUT_FILE_H_
