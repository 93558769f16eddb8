#include "toolkit/program_exit.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "toolkit/output_stream.h"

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

void WriteAndExit(std::string_view program, std::string_view text) {
  OutputStream out{.Fd = STDOUT_FILENO, .Buffer = {}, .Error = 0};
  Write(out, text);
  if (!FlushOutput(out)) Fail(program, std::string("standard output: ") + std::strerror(out.Error));
  if (close(STDOUT_FILENO) != 0) {
    Fail(program, std::string("standard output: ") + std::strerror(errno));
  }
  std::exit(EXIT_SUCCESS);
}

void FollowCommandOutcome(std::string_view program, CommandOutcome outcome, std::string_view usage,
                          const CommandError& error) {
  switch (outcome) {
    case CommandOutcome::Run:
      return;
    case CommandOutcome::Help:
      WriteAndExit(program, usage);
    case CommandOutcome::Version:
      WriteAndExit(program, VersionText(program));
    case CommandOutcome::Wrong:
      std::exit(RefuseCommandLine(program, error.What, error.Why));
  }
}
