/*
 * Writes a file whole or not at all. OpenAtomicFile makes a unique temporary beside the target
 * with mkstemp and records its path in a fixed table. CommitAtomicFile flushes, syncs and closes
 * the temporary, then renames it over the target. DiscardAtomicFile closes and unlinks it. Both
 * drop the path from the table. On first use, handlers for SIGINT, SIGTERM and SIGHUP are
 * installed; they unlink every recorded temporary, then re-raise the signal so the program ends as
 * it otherwise would.
 */
#include "campaign/atomic_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t NewFileMode = 0666;

std::string SystemError(const std::string& path, int errnum) {
  return path + ": " + std::strerror(errnum);
}

// The temporary files not yet committed or discarded, for the signal
// handler: fixed storage, as a handler may not allocate.
constexpr std::size_t MaxPathBytes = 4096;
char PendingPaths[MaxAtomicFiles][MaxPathBytes];
volatile std::sig_atomic_t PendingUsed[MaxAtomicFiles];

void RemovePendingAndRaise(int signal) {
  for (int i = 0; i < MaxAtomicFiles; ++i) {
    if (PendingUsed[i] != 0) unlink(PendingPaths[i]);
  }
  // Restoring the default action first makes the re-raised signal end the process instead of
  // re-entering this handler.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void Remember(const std::string& path) {
  static bool handlersInstalled = false;
  if (!handlersInstalled) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, RemovePendingAndRaise);
    handlersInstalled = true;
  }
  // A path that finds no free slot, or is MaxPathBytes long or longer, is not recorded, and so is
  // not removed on a signal.
  for (int i = 0; i < MaxAtomicFiles; ++i) {
    if (PendingUsed[i] == 0 && path.size() < MaxPathBytes) {
      std::memcpy(PendingPaths[i], path.c_str(), path.size() + 1);
      PendingUsed[i] = 1;
      return;
    }
  }
}

void Forget(const std::string& path) {
  for (int i = 0; i < MaxAtomicFiles; ++i) {
    if (PendingUsed[i] != 0 && path == PendingPaths[i]) PendingUsed[i] = 0;
  }
}

mode_t CurrentUmask() {
  // The umask can only be read by setting it, so it is set to 0 and put straight back.
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

}  // namespace

bool OpenAtomicFile(const std::string& path, AtomicFile& file, std::string& error) {
  file = {.Path = path, .TemporaryPath = path + ".XXXXXX", .Stream = {}};
  // mkstemp replaces the six X characters in place, which is why the string's own buffer is
  // passed.
  file.Stream.Fd = mkstemp(file.TemporaryPath.data());
  if (file.Stream.Fd < 0) {
    error = SystemError(path, errno);
    return false;
  }
  Remember(file.TemporaryPath);
  // mkstemp creates the file as 0600; this widens it to what a plain new file would get, e.g.
  // umask 022 gives 0644.
  if (fchmod(file.Stream.Fd, NewFileMode & ~CurrentUmask()) != 0) {
    error = SystemError(path, errno);
    DiscardAtomicFile(file);
    return false;
  }
  return true;
}

bool CommitAtomicFile(AtomicFile& file, std::string& error) {
  // The first error wins: a failed flush gives the stream's stored errno, and later steps only
  // fill errnum while it is still 0.
  int errnum = FlushOutput(file.Stream) ? 0 : file.Stream.Error;
  if (errnum == 0 && fsync(file.Stream.Fd) != 0) errnum = errno;
  if (close(file.Stream.Fd) != 0 && errnum == 0) errnum = errno;
  // Marked closed whatever close returned, so that a later DiscardAtomicFile does not close the
  // descriptor again.
  file.Stream.Fd = -1;
  if (errnum == 0 && std::rename(file.TemporaryPath.c_str(), file.Path.c_str()) != 0) {
    errnum = errno;
  }
  if (errnum != 0) unlink(file.TemporaryPath.c_str());
  Forget(file.TemporaryPath);
  if (errnum != 0) {
    error = SystemError(file.Path, errnum);
    return false;
  }
  return true;
}

void DiscardAtomicFile(AtomicFile& file) {
  if (file.Stream.Fd >= 0) close(file.Stream.Fd);
  file.Stream.Fd = -1;
  unlink(file.TemporaryPath.c_str());
  Forget(file.TemporaryPath);
}
