// transit: reduces a transit of Mercury or Venus across the Sun, observed at
// the same instant from two places, to the parallax of the Sun and the
// astronomical unit in Earth radii.
//
// main only reads the command line and gives the run the process's standard
// streams; the run itself is RunTransit.

#include "transit/command_line.h"
#include "transit/transit_run.h"

int main(int argc, char** argv) {
  const transit::Command command = transit::ParseCommandLine(argc, argv);
  switch (command.Action) {
    case transit::CommandAction::Dialogue:
      break;
    case transit::CommandAction::Usage:
      return transit::ShowUsage();
    case transit::CommandAction::Version:
      return transit::ShowVersion();
    case transit::CommandAction::Refuse:
      return transit::RefuseCommand(command);
  }
  return transit::RunTransit({.In = 0, .Out = 1, .Err = 2});
}
