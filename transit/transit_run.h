// A whole run of the dialogue, over one console.
#ifndef TRANSIT_TRANSIT_RUN_H_
#define TRANSIT_TRANSIT_RUN_H_

#include <string_view>

#include "toolkit/console.h"

namespace transit {

// The program's name, which begins its lines on standard error.
constexpr std::string_view TransitProgramName = "transit";

// RunTransit: the run: the start-up, the setup dialogue and the direction of
// the Sun once, then observation, reduction and results, again and again,
// until a later observation's time question meets the end of the input or
// the console fails.
// Given:    streams, the console's descriptors; the output descriptor is
//           closed at the end (the caller passes a copy to keep one).
// Returned: the exit status: 0, or 1 after a console failure or a rejected
//           answer from a file.
// Notes:    every run starts afresh (the record, the reduction's vectors and
//           the console are the run's own), so runs may follow one another
//           in one process.
int RunTransit(const toolkit::ConsoleStreams& streams);

}  // namespace transit

#endif  // TRANSIT_TRANSIT_RUN_H_
