#include "toolkit/console.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <unistd.h>

#include "toolkit/line_editor.h"
#include "toolkit/line_reader.h"

namespace toolkit {

namespace {

constexpr std::string_view ErrorLineEnd = "\n";
// Small enough that a run of ten observations (about 9 KB of output) already
// touches most of it, so the peak memory of a long run is that of a short
// one; large enough that writing costs few system calls.
constexpr std::size_t OutputBufferSize = 1 << 14;

// The state of the run's console.  The standard streams are the process's
// own, so it lives here, and OpenConsole sets it anew for every run.
struct Console {
  std::string_view Program;
  ConsoleStreams Streams;
  LineReader Input;
  bool InputIsTerminal = false;
  bool Editing = false;  // answers are read through the line editor
  long LinesRead = 0;
  bool Failed = false;
  bool AnswerRejected = false;  // a rejected answer from a file fails the run
  bool OutputDiscarded = false;
  std::size_t OutputUsed = 0;
  std::array<char, OutputBufferSize> OutputBuffer;
};

Console State;

// Writes all of the bytes.  Returns 0, or errno of the failed write.
int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int WriteOutput(const char* data, std::size_t size) {
  if (State.OutputDiscarded) return 0;
  return WriteAll(State.Streams.Out, data, size);
}

// Writes out the output buffer.  Returns 0, or errno of the failed write; the
// buffer is emptied either way.
int WriteOutBuffer() {
  int error = WriteOutput(State.OutputBuffer.data(), State.OutputUsed);
  State.OutputUsed = 0;
  return error;
}

void WriteErrorLine(std::string_view message) {
  std::string line;
  line.append(State.Program).append(": ").append(message).append(ErrorLineEnd);
  WriteAll(State.Streams.Err, line.data(), line.size());  // nowhere to report a failure here
}

// At a terminal the end of the input lasts for one read: the next read
// waits for typing again.
InputState EndOfInput() {
  if (State.InputIsTerminal && !State.Failed) State.Input.AtEnd = false;
  return InputState::EndOfInput;
}

// What one read gave: a line, counted; the end of the input; or a failure,
// reported (error is its errno), which leaves no line.
InputState TakeRead(LineStatus status, int error, std::string& line) {
  switch (status) {
    case LineStatus::Line:
    case LineStatus::SubstituteFirst:
      ++State.LinesRead;
      return InputState::Answered;
    case LineStatus::TooLong:
      ++State.LinesRead;
      return InputState::TooLong;
    case LineStatus::EndOfInput:
      return EndOfInput();
    case LineStatus::Error:
      break;
  }
  FailSystem("read error", error);
  line.clear();
  return InputState::EndOfInput;
}

InputState ReadPlainLine(std::string& line) {
  if (!HasBufferedLine(State.Input)) FlushOutput();
  const LineStatus status = ReadLine(State.Input, line);
  return TakeRead(status, State.Input.Error, line);
}

InputState ReadEditedAnswer(std::string_view prompt, std::string& line) {
  FlushOutput();
  int error = 0;
  const LineStatus status = ReadEditedLine(prompt, line, error);
  return TakeRead(status, error, line);
}

}  // namespace

void OpenConsole(std::string_view program, const ConsoleStreams& streams) {
  std::signal(SIGPIPE, SIG_IGN);
  State.Program = program;
  State.Streams = streams;
  State.Input = LineReader{.Fd = streams.In, .Buffer = {}};
  State.InputIsTerminal = isatty(streams.In) == 1;
  State.Editing = State.InputIsTerminal && isatty(streams.Out) == 1 &&
                  StartLineEditor(program, streams.In, streams.Out, streams.Err);
  State.LinesRead = 0;
  State.Failed = false;
  State.AnswerRejected = false;
  State.OutputDiscarded = false;
  State.OutputUsed = 0;
}

int CloseConsole() {
  if (State.Editing) StopLineEditor();
  State.Editing = false;
  FlushOutput();
  if (close(State.Streams.Out) != 0 && !State.Failed) FailSystem("write error", errno);
  return State.Failed || State.AnswerRejected ? 1 : 0;
}

void WriteText(std::string_view text) {
  if (State.Failed) return;
  if (text.size() > State.OutputBuffer.size() - State.OutputUsed) {
    FlushOutput();
    if (text.size() > State.OutputBuffer.size()) {
      if (int error = WriteOutput(text.data(), text.size())) FailSystem("write error", error);
      return;
    }
  }
  std::memcpy(State.OutputBuffer.data() + State.OutputUsed, text.data(), text.size());
  State.OutputUsed += text.size();
}

void WriteChar(char c) { WriteText(std::string_view(&c, 1)); }

void WriteLine(std::string_view text) {
  WriteText(text);
  WriteText(LineEnd);
}

void WriteEmptyLine() { WriteText(LineEnd); }

void FlushOutput() {
  if (State.Failed) return;
  if (int error = WriteOutBuffer()) FailSystem("write error", error);
}

InputState ReadAnswer(std::string_view prompt, std::string& line) {
  line.clear();
  if (State.Failed) return InputState::EndOfInput;
  if (State.Editing) return ReadEditedAnswer(prompt, line);
  WriteText(prompt);  // no line end: the answer is typed on the prompt's line
  return ReadPlainLine(line);
}

bool InputIsTerminal() { return State.InputIsTerminal; }

long InputLineNumber() { return State.LinesRead; }

void ReportProblem(std::string_view message, bool failsRun) {
  if (State.Failed) return;
  if (failsRun) State.AnswerRejected = true;
  WriteErrorLine(message);
}

void FailConsole(std::string_view what, std::string_view reason) {
  if (State.Failed) return;
  WriteOutBuffer();  // a second failure here has nowhere left to be reported
  State.Failed = true;
  State.Input.AtEnd = true;
  std::string message;
  message.append(what).append(": ").append(reason);
  WriteErrorLine(message);
}

void FailSystem(std::string_view what, int errnum) { FailConsole(what, std::strerror(errnum)); }

bool ConsoleFailed() { return State.Failed; }

void UseMemoryInput(std::string_view text) {
  if (text.size() > State.Input.Buffer.size()) {
    FailConsole("memory input", "text too long");
    return;
  }
  std::memcpy(State.Input.Buffer.data(), text.data(), text.size());
  State.Input.Start = 0;
  State.Input.End = text.size();
  State.Input.AtEnd = true;
}

void DiscardOutput() { State.OutputDiscarded = true; }

}  // namespace toolkit
