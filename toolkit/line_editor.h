// Line editing of the answers typed at a terminal, with libedit: the cursor
// keys, Home and End, Backspace and Delete, the Emacs keys Ctrl-A, E, K, U
// and W, and Up and Down through the answers typed earlier in the run.
#ifndef TOOLKIT_LINE_EDITOR_H_
#define TOOLKIT_LINE_EDITOR_H_

#include <string>
#include <string_view>

#include "toolkit/line_reader.h"

namespace toolkit {

// StartLineEditor: starts editing on the terminal of in and out, with an
// empty history; program names the editor (its settings in ~/.editrc).
// Returned: false when the editor cannot start; the caller then reads lines
//           as from a file.
bool StartLineEditor(std::string_view program, int in, int out, int err);

// ReadEditedLine: shows the prompt and reads one edited line.
// Returned: line, as typed, without its line end; LineStatus::Line,
//           EndOfInput for Ctrl-D on an empty line, or Error with error set
//           to errno.  Every line that is not empty joins the history.
LineStatus ReadEditedLine(std::string_view prompt, std::string& line, int& error);

// StopLineEditor: gives the terminal back as it was.
void StopLineEditor();

}  // namespace toolkit

#endif  // TOOLKIT_LINE_EDITOR_H_
