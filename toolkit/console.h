// The console: standard input read line by line, standard output buffered.
//
// Output is held in a buffer and written out whenever the buffer fills and
// before any read that could wait for a person, so a prompt is always on the
// screen before its answer is read, while answers that are already at hand
// (from a file or a pipe) cost no write per prompt.  Every read and write is
// checked.  A failure writes out what standard output still holds, reports
// "PROGRAM: WHAT: REASON" on standard error and fails the run: from then on
// output is dropped and every read finds the end of the input, so the
// dialogue runs out at once and the run ends with status 1.
//
// When standard input and output are both terminals, answers are read with
// line editing and a history of this run's answers (line_editor.h); an end
// of input typed at a terminal lasts for one read only.  From a file or a
// pipe, the end of input lasts.
#ifndef TOOLKIT_CONSOLE_H_
#define TOOLKIT_CONSOLE_H_

#include <string>
#include <string_view>

namespace toolkit {

// Every line end the program writes on standard output.  Standard error's
// lines end in LF alone.
constexpr std::string_view LineEnd = "\r\n";

// The descriptors of one run's console.
struct ConsoleStreams {
  int In = 0;
  int Out = 1;
  int Err = 2;
};

// OpenConsole: starts a run on the streams, with nothing written, nothing
// read and nothing failed.  A broken pipe then shows as a failed write rather
// than a silent death.
// Given:    program, the program's name, which begins every line the console
//           writes on standard error (the caller keeps the text alive);
//           streams, the descriptors.
void OpenConsole(std::string_view program, const ConsoleStreams& streams);

// CloseConsole: writes out standard output and closes its descriptor,
// checking both, and stops line editing.
// Returned: the run's exit status: 0, or 1 after a failure or a rejected
//           answer from a file (see RejectAnswer).
int CloseConsole();

void WriteText(std::string_view text);
void WriteChar(char c);
void WriteLine(std::string_view text);  // the text, then a line end
void WriteEmptyLine();
void FlushOutput();

enum class InputState {
  Answered,    // a line was read (it may be empty)
  TooLong,     // a line longer than MaxLineBytes was read, its first MaxLineBytes kept:
               // never a valid answer
  EndOfInput,  // nothing was left to read; the line is empty
};

// ReadAnswer: writes the prompt (without a line end) and reads one line of
// standard input (see line_reader.h) as its answer.
// Returned: line, without its line end; at the end of the input the line is
//           empty and the state says so.
InputState ReadAnswer(std::string_view prompt, std::string& line);

// InputIsTerminal: true when standard input is a terminal.
bool InputIsTerminal();

// InputLineNumber: the number of the input line last read, counted from 1.
long InputLineNumber();

// ReportProblem: writes "PROGRAM: MESSAGE" and LF on standard error.  With
// failsRun, the run's exit status becomes 1, however it ends.
void ReportProblem(std::string_view message, bool failsRun);

// FailConsole: fails the run after a failure of the console (see above);
// only the first failure is reported.
// Given:    what, the operation or object that failed; reason, why.
void FailConsole(std::string_view what, std::string_view reason);

// FailSystem: FailConsole with the system's text for errnum as the reason.
void FailSystem(std::string_view what, int errnum);

// ConsoleFailed: true once the run has failed.
bool ConsoleFailed();

// In-memory console, for benchmarks that run the dialogue without the
// operating system; never used by the program itself.
// UseMemoryInput: the next lines are read from text (at most
// 4 KiB, the line reader's buffer), after which the input has ended.
void UseMemoryInput(std::string_view text);
// DiscardOutput: from now on output is thrown away instead of written.
void DiscardOutput();

}  // namespace toolkit

#endif  // TOOLKIT_CONSOLE_H_
