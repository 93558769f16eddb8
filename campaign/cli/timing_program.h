// The run of transit-campaign on a file of contact timings: its options
// checked, the timings reduced (timings/run.h), and the outputs written.
#ifndef CAMPAIGN_CLI_TIMING_PROGRAM_H_
#define CAMPAIGN_CLI_TIMING_PROGRAM_H_

#include <string>

#include "campaign/cli/command_line.h"
#include "campaign/cli/output_files.h"
#include "toolkit/csv_reader.h"

namespace campaign {

// RunTimingCampaign: the whole run for a table of timings.
// Given:    options, with --date (and --planet); csv, the parsed input, a
//           table of timings (IsTimingTable); files, the outputs checked
//           (CheckOutputFiles); warn, writes one line after the program's
//           name on standard error.
// Returned: true when every output is written and committed; else false
//           and error, the whole message after the program's name.
// Notes:    Everything is read and checked before anything is written: a
//           fault of the input writes nothing and makes no output file.  A
//           column the table does not know is ignored with a warning, as
//           "NAME:LINE: unknown column 'notes' ignored" (as for positions).  Timings
//           need the ephemeris: with --setup the run is refused.  The
//           report goes to standard output, then --csv and --svg are
//           committed together.
bool RunTimingCampaign(const CommandLine& options, const toolkit::CsvTable& csv, OutputFiles& files,
                       void (*warn)(const std::string&), std::string& error);

}  // namespace campaign

#endif  // CAMPAIGN_CLI_TIMING_PROGRAM_H_
