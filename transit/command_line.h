// The command line: the dialogue without arguments, else the usage text or
// the version.
#ifndef TRANSIT_COMMAND_LINE_H_
#define TRANSIT_COMMAND_LINE_H_

#include <string_view>

enum class CommandAction {
  Dialogue,  // no arguments
  Usage,     // --help or -h
  Version,   // --version
  Refuse,    // anything else
};

struct Command {
  CommandAction Action;
  std::string_view Refused;  // the argument refused, for Refuse
};

// ParseCommandLine: what the arguments ask for.  Exactly one of --help, -h
// and --version may be given; any other argument, or a second one, is
// refused.
Command ParseCommandLine(int argc, const char* const* argv);

// ShowUsage, ShowVersion: the usage text or "transit X.Y.Z" on standard
// output, lines ending in LF.
// Returned: the exit status, 0, or 1 when standard output fails.
int ShowUsage();
int ShowVersion();

// RefuseCommand: "transit: unknown argument 'ARG'" and "Try 'transit
// --help'." on standard error.
// Returned: the exit status, 2.
int RefuseCommand(const Command& command);

#endif  // TRANSIT_COMMAND_LINE_H_
