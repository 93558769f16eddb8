// The ends of a command-line program: its complaints, its failure, and its
// help and version texts, each write checked.
#ifndef TOOLKIT_PROGRAM_EXIT_H_
#define TOOLKIT_PROGRAM_EXIT_H_

#include <string_view>

#include "toolkit/command_line.h"

namespace toolkit {

// The exit status of a program that failed.
constexpr int ProgramFailure = 1;

// Complain: "PROGRAM: MESSAGE" and LF on standard error.
void Complain(std::string_view program, std::string_view message);

// Fail: Complain, then exit with ProgramFailure.
[[noreturn]] void Fail(std::string_view program, std::string_view message);

// WriteAndExit: the text on standard output, then exit 0; a failure to write
// or to close standard output fails the program instead.
[[noreturn]] void WriteAndExit(std::string_view program, std::string_view text);

// FollowCommandOutcome: returns when the command line asks to run; for
// --help writes the usage and for --version the version, and exits 0; for
// a wrong command line refuses it (RefuseCommandLine) and exits with its
// status.
void FollowCommandOutcome(std::string_view program, CommandOutcome outcome, std::string_view usage,
                          const CommandError& error);

}  // namespace toolkit

#endif  // TOOLKIT_PROGRAM_EXIT_H_
