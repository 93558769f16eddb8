#include "toolkit/console.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "toolkit/line_reader.h"

namespace {

constexpr int InputFd = 0;
constexpr int OutputFd = 1;
constexpr int ErrorFd = 2;
constexpr std::string_view ProgramName = "transit";
// Small enough that a run of ten observations (about 9 KB of output) already
// touches most of it, so the peak memory of a long run is that of a short
// one; large enough that writing costs few system calls.
constexpr std::size_t OutputBufferSize = 1 << 14;

// The standard streams are the process's own, so their state lives here.
LineReader Input{.Fd = InputFd, .Buffer = {}};
std::array<char, OutputBufferSize> OutputBuffer;
std::size_t OutputUsed = 0;
bool OutputDiscarded = false;  // see DiscardOutput

// Writes all of the bytes.  Returns 0, or errno of the failed write.
int WriteAll(int fd, const char* data, std::size_t size) {
  if (OutputDiscarded && fd == OutputFd) return 0;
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

// Writes out the output buffer.  Returns 0, or errno of the failed write; the
// buffer is emptied either way.
int WriteOutBuffer() {
  int error = WriteAll(OutputFd, OutputBuffer.data(), OutputUsed);
  OutputUsed = 0;
  return error;
}

}  // namespace

void OpenConsole() { std::signal(SIGPIPE, SIG_IGN); }

void WriteText(std::string_view text) {
  if (text.size() > OutputBuffer.size() - OutputUsed) {
    FlushOutput();
    if (text.size() > OutputBuffer.size()) {
      if (int error = WriteAll(OutputFd, text.data(), text.size())) {
        FailSystem("write error", error);
      }
      return;
    }
  }
  std::memcpy(OutputBuffer.data() + OutputUsed, text.data(), text.size());
  OutputUsed += text.size();
}

void WriteChar(char c) { WriteText(std::string_view(&c, 1)); }

void WriteLine(std::string_view text) {
  WriteText(text);
  WriteText(LineEnd);
}

void WriteEmptyLine() { WriteText(LineEnd); }

void FlushOutput() {
  if (int error = WriteOutBuffer()) FailSystem("write error", error);
}

InputState ReadInputLine(std::string& line) {
  if (!HasBufferedLine(Input)) FlushOutput();
  switch (ReadLine(Input, line)) {
    case LineStatus::Line:
    case LineStatus::SubstituteFirst:
      return InputState::Answered;
    case LineStatus::EndOfInput:
      return InputState::EndOfInput;
    case LineStatus::Error:
      break;
  }
  FailSystem("read error", Input.Error);
}

void FailConsole(std::string_view what, std::string_view reason) {
  WriteOutBuffer();  // a second failure here has nowhere left to be reported
  std::string message;
  message.append(ProgramName).append(": ").append(what).append(": ").append(reason).append("\n");
  WriteAll(ErrorFd, message.data(), message.size());
  std::exit(EXIT_FAILURE);
}

void FailSystem(std::string_view what, int errnum) { FailConsole(what, std::strerror(errnum)); }

void FinishProgram() {
  FlushOutput();
  if (close(OutputFd) != 0) FailSystem("write error", errno);
  std::exit(EXIT_SUCCESS);
}

void UseMemoryInput(std::string_view text) {
  if (text.size() > Input.Buffer.size()) FailConsole("memory input", "text too long");
  std::memcpy(Input.Buffer.data(), text.data(), text.size());
  Input.Start = 0;
  Input.End = text.size();
  Input.AtEnd = true;
}

void DiscardOutput() { OutputDiscarded = true; }
