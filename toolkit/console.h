// The console: standard input read line by line, standard output buffered.
//
// Output is held in a buffer and written out whenever the buffer fills and
// before any read that could wait for a person, so a prompt is always on the
// screen before its answer is read, while answers that are already at hand
// (from a file or a pipe) cost no write per prompt.  Every read and write is
// checked; a failure ends the program with exit status 1 and the message
// "transit: WHAT: REASON" on standard error, after writing out what standard
// output still holds.
#ifndef TOOLKIT_CONSOLE_H_
#define TOOLKIT_CONSOLE_H_

#include <string>
#include <string_view>

// Every line end the program writes.
constexpr std::string_view LineEnd = "\r\n";

// OpenConsole: prepares the process's standard streams; call it first.  A
// broken pipe then shows as a failed write rather than a silent death.
void OpenConsole();

void WriteText(std::string_view text);
void WriteChar(char c);
void WriteLine(std::string_view text);  // the text, then a line end
void WriteEmptyLine();
void FlushOutput();

enum class InputState {
  Answered,    // a line was read (it may be empty)
  EndOfInput,  // nothing was left to read; the line is empty
};

// ReadInputLine: reads one line of standard input (see line_reader.h).  At the
// end of the input the line is empty and the state says so.
InputState ReadInputLine(std::string& line);

// FailConsole: ends the program after a failure of the console.
// Given:    what, the operation or object that failed; reason, why.
[[noreturn]] void FailConsole(std::string_view what, std::string_view reason);

// FailSystem: FailConsole with the system's text for errnum as the reason.
[[noreturn]] void FailSystem(std::string_view what, int errnum);

// FinishProgram: writes out and closes standard output, checking both, and
// ends the program with exit status 0.
[[noreturn]] void FinishProgram();

// In-memory console, for benchmarks that run the dialogue without the
// operating system; never used by the program itself.
// UseMemoryInput: the next lines are read from text (at most
// 4 KiB, the line reader's buffer), after which the input has ended.
void UseMemoryInput(std::string_view text);
// DiscardOutput: from now on output is thrown away instead of written.
void DiscardOutput();

#endif  // TOOLKIT_CONSOLE_H_
