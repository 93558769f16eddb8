// The start of a run.
#ifndef TRANSIT_START_PROGRAM_H_
#define TRANSIT_START_PROGRAM_H_

#include "transit/transit_data.h"

namespace transit {

// StartProgram: loads the catalog, selects English, installs the default
// answers (the built-in example: every answer, the Sun's among them, before
// the setup dialogue asks the first), and shows the introduction file
// between two empty lines.
void StartProgram(TransitData& data);

}  // namespace transit

#endif  // TRANSIT_START_PROGRAM_H_
