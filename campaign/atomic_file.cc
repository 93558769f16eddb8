#include "campaign/atomic_file.h"

#include <cerrno>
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

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

}  // namespace

bool OpenAtomicFile(const std::string& path, AtomicFile& file, std::string& error) {
  file = {.Path = path, .TemporaryPath = path + ".XXXXXX", .Stream = {}};
  file.Stream.Fd = mkstemp(file.TemporaryPath.data());
  if (file.Stream.Fd < 0) {
    error = SystemError(path, errno);
    return false;
  }
  if (fchmod(file.Stream.Fd, NewFileMode & ~CurrentUmask()) != 0) {
    error = SystemError(path, errno);
    DiscardAtomicFile(file);
    return false;
  }
  return true;
}

bool CommitAtomicFile(AtomicFile& file, std::string& error) {
  int errnum = FlushOutput(file.Stream) ? 0 : file.Stream.Error;
  if (errnum == 0 && fsync(file.Stream.Fd) != 0) errnum = errno;
  if (close(file.Stream.Fd) != 0 && errnum == 0) errnum = errno;
  file.Stream.Fd = -1;
  if (errnum == 0 && std::rename(file.TemporaryPath.c_str(), file.Path.c_str()) != 0) {
    errnum = errno;
  }
  if (errnum != 0) {
    unlink(file.TemporaryPath.c_str());
    error = SystemError(file.Path, errnum);
    return false;
  }
  return true;
}

void DiscardAtomicFile(AtomicFile& file) {
  if (file.Stream.Fd >= 0) close(file.Stream.Fd);
  file.Stream.Fd = -1;
  unlink(file.TemporaryPath.c_str());
}
