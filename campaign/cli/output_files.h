// The output files of a run, --csv, --svg, --residuals, --json and
// --residual-svg: checked before
// the work, written to temporary files during it, and committed together or
// not at all.
#ifndef CAMPAIGN_CLI_OUTPUT_FILES_H_
#define CAMPAIGN_CLI_OUTPUT_FILES_H_

#include <string>

#include "campaign/cli/atomic_file.h"
#include "campaign/cli/command_line.h"

namespace campaign {

struct OutputFiles {
  AtomicFile Csv;  // its Target set by CheckOutputFiles
  AtomicFile Svg;
  AtomicFile Residuals;
  AtomicFile Json;
  AtomicFile ResidualSvg;
  bool HasCsv = false;
  bool HasSvg = false;
  bool HasResiduals = false;
  bool HasJson = false;
  bool HasResidualSvg = false;
};

// CheckOutputFiles: where each output file asked for goes.
// Given:    options, the outputs and the inputs (the observations, standard
//           input for "-", and the setup file).
// Returned: files, the targets; error, empty on success, else the whole
//           message after the program's name.
// Notes:    An output that is the same file as an input or as another
//           output is refused, as is one that could not be written.
bool CheckOutputFiles(const CommandLine& options, OutputFiles& files, std::string& error);

// OpenOutputFiles: the temporary files of the outputs checked.
// Returned: error, empty on success, else "NAME: why" (none is left open).
bool OpenOutputFiles(OutputFiles& files, std::string& error);

// CommitOutputFiles: every output completed first, then each given its
// bytes.  Returned: error, empty on success, else "NAME: why".
// Notes:    A failure to complete one leaves every file as it was.
bool CommitOutputFiles(OutputFiles& files, std::string& error);

// DiscardOutputFiles: removes the temporary files; every file stays as it was.
void DiscardOutputFiles(OutputFiles& files);

}  // namespace campaign

#endif  // CAMPAIGN_CLI_OUTPUT_FILES_H_
