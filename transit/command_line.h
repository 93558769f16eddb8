// The command line: the dialogue without arguments, else the usage text or
// the version.
#ifndef TRANSIT_COMMAND_LINE_H_
#define TRANSIT_COMMAND_LINE_H_

#include <string>

namespace transit {

enum class CommandAction {
  Dialogue,  // no arguments
  Usage,     // --help or -h
  Version,   // --version
  Refuse,    // anything else
};

struct Command {
  CommandAction Action;
  std::string What, Why;  // the argument refused and the fault, for Refuse
};

// ParseCommandLine: what the arguments ask for, read by the toolkit's
// scanner (toolkit/command_line.h): no argument, or -h, --help or --version
// alone.  Any other option and any operand are refused (the answers come
// from standard input).
Command ParseCommandLine(int argc, const char* const* argv);

// ShowUsage, ShowVersion: the usage text or "transit X.Y.Z" on standard
// output, lines ending in LF.
// Returned: the exit status, 0, or 1 when standard output fails.
int ShowUsage();
int ShowVersion();

// RefuseCommand: "transit: WHAT: WHY" and "Try 'transit --help'." on
// standard error.
// Returned: the exit status, 2.
int RefuseCommand(const Command& command);

}  // namespace transit

#endif  // TRANSIT_COMMAND_LINE_H_
