// An output file written whole or not at all: the text goes to a temporary
// file beside it, which takes the file's name only when all is written.
#ifndef CAMPAIGN_ATOMIC_FILE_H_
#define CAMPAIGN_ATOMIC_FILE_H_

#include <string>

#include "campaign/output_stream.h"

constexpr int MaxAtomicFiles = 4;

struct AtomicFile {
  std::string Path;           // the name the file will have
  std::string TemporaryPath;  // where it is written meanwhile
  OutputStream Stream;
};

// OpenAtomicFile: creates the temporary file for path, in path's folder.
// Returned: file; error, empty on success, else "PATH: why".
// Notes:    The file gets the permissions a new file would (0666 less the
//           umask).  Until it is committed or discarded, an interrupt, a
//           hang-up or a termination removes it before the program ends.
//           At most MaxAtomicFiles are open at once.
bool OpenAtomicFile(const std::string& path, AtomicFile& file, std::string& error);

// CommitAtomicFile: writes out, syncs and closes the temporary file and
// renames it to its name.  On failure the temporary file is removed.
// Returned: error, empty on success, else "PATH: why".
bool CommitAtomicFile(AtomicFile& file, std::string& error);

// DiscardAtomicFile: closes and removes the temporary file; the file of
// that name, if any, stays as it was.
void DiscardAtomicFile(AtomicFile& file);

#endif  // CAMPAIGN_ATOMIC_FILE_H_
