// An output file written whole or not at all.  A regular file is written to
// a temporary file beside it, which takes its name only when all is written;
// a file that cannot be renamed over (a device, a FIFO, standard output, a
// file with hard links) gets the complete bytes, kept meanwhile in an
// unnamed temporary file.
#ifndef CAMPAIGN_CLI_ATOMIC_FILE_H_
#define CAMPAIGN_CLI_ATOMIC_FILE_H_

#include <string>

#include "campaign/cli/output_paths.h"
#include "toolkit/output_stream.h"

namespace campaign {

constexpr int MaxAtomicFiles = 4;

struct AtomicFile {
  OutputTarget Target;
  std::string TemporaryPath;  // where it is written meanwhile; empty when unnamed
  toolkit::OutputStream Stream;
};

// OpenAtomicFile: creates the temporary file for target.
// Given:    target, from CheckOutputPath.
// Returned: file; error, empty on success, else "NAME: why".
// Notes:    A file that replaces an existing one gets its permissions, and
//           its owner and group where the system allows; a new file gets
//           the permissions a new file would (0666 less the umask).  The
//           temporary file's name is the file's own followed by
//           ".transit-campaign-PID.XXXXXX", so that one left by a killed run
//           tells whose it was.  Until it is committed or discarded, an
//           interrupt, a hang-up or a termination removes it before the
//           program ends; a signal the program was started with ignored
//           stays ignored.  At most MaxAtomicFiles are open at once.
bool OpenAtomicFile(const OutputTarget& target, AtomicFile& file, std::string& error);

// FinishAtomicFile: writes out the buffer and, for a temporary file beside
// the file, syncs and closes it.  On failure the temporary file is removed.
// Returned: error, empty on success, else "NAME: why".
bool FinishAtomicFile(AtomicFile& file, std::string& error);

// CommitAtomicFile: after FinishAtomicFile, gives the file its bytes: the
// temporary file renamed to its name, or the bytes written into it.
// Returned: error, empty on success, else "NAME: why".
bool CommitAtomicFile(AtomicFile& file, std::string& error);

// DiscardAtomicFile: closes and removes the temporary file; the file of
// that name, if any, stays as it was.
void DiscardAtomicFile(AtomicFile& file);

// RemovePendingFiles: removes every temporary file not yet committed or
// discarded, allocating nothing: for a program that must end at once.
void RemovePendingFiles();

}  // namespace campaign

#endif  // CAMPAIGN_CLI_ATOMIC_FILE_H_
