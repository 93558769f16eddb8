// The start of a run.
#ifndef TRANSIT_START_PROGRAM_H_
#define TRANSIT_START_PROGRAM_H_

#include "transit/transit_data.h"

// StartProgram: loads the catalog, selects English, installs the default
// answers of the sites, the time and the disc coordinates, and shows the
// introduction file between two empty lines.
void StartProgram(TransitData& data);

#endif  // TRANSIT_START_PROGRAM_H_
