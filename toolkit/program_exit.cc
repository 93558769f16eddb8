#include "toolkit/program_exit.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "toolkit/output_stream.h"

namespace toolkit {

void Complain(std::string_view program, std::string_view message) {
  OutputStream err{.Fd = STDERR_FILENO, .Buffer = {}, .Error = 0};
  Write(err, program);
  Write(err, ": ");
  Write(err, message);
  Write(err, '\n');
  FlushOutput(err);  // nowhere is left to report a failure of standard error
}

void Fail(std::string_view program, std::string_view message) {
  Complain(program, message);
  std::exit(ProgramFailure);
}

namespace {

// Writes the text on standard output; returns 0 or the errno of the failed
// write.  The stream, and its buffer, are gone before the caller exits, so
// that nothing the program allocated is left at its end.
int WriteOut(std::string_view text) {
  OutputStream out{.Fd = STDOUT_FILENO, .Buffer = {}, .Error = 0};
  Write(out, text);
  FlushOutput(out);
  return out.Error;
}

}  // namespace

void WriteAndExit(std::string_view program, std::string_view text) {
  if (const int error = WriteOut(text); error != 0) {
    Fail(program, std::string("standard output: ") + std::strerror(error));
  }
  if (close(STDOUT_FILENO) != 0) {
    Fail(program, std::string("standard output: ") + std::strerror(errno));
  }
  std::exit(EXIT_SUCCESS);
}

namespace {

// The version's text is gone before the program exits.
[[noreturn]] void WriteVersionAndExit(std::string_view program) {
  int error = 0;
  {
    const std::string text = VersionText(program);
    error = WriteOut(text);
  }
  if (error != 0) Fail(program, std::string("standard output: ") + std::strerror(error));
  WriteAndExit(program, "");
}

}  // namespace

void FollowCommandOutcome(std::string_view program, CommandOutcome outcome, std::string_view usage,
                          const CommandError& error) {
  switch (outcome) {
    case CommandOutcome::Run:
      return;
    case CommandOutcome::Help:
      WriteAndExit(program, usage);
    case CommandOutcome::Version:
      WriteVersionAndExit(program);
    case CommandOutcome::Wrong:
      std::exit(RefuseCommandLine(program, error.What, error.Why));
  }
}

}  // namespace toolkit
