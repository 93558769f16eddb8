/*
 * Writes an output whole or not at all, in three or four calls. OpenAtomicFile makes a temporary
 * file: a named one beside a target that is to be replaced, or an unnamed one for a target written
 * through. The program writes to Stream, then FinishAtomicFile flushes and, for a replace, syncs
 * and closes. CommitAtomicFile then renames the temporary file over the target or copies the
 * unnamed file's bytes into it, and DiscardAtomicFile always cleans up. Named temporary paths sit
 * in fixed arrays shared with a signal handler. The handler is installed on the first Remember,
 * unlinks them on SIGINT, SIGTERM or SIGHUP, and re-raises the signal.
 */
#include "campaign/cli/atomic_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace campaign {

namespace {

// The mode a new file asks for; the umask is taken off it in SetPermissions.
constexpr mode_t NewFileMode = 0666;
constexpr std::string_view TemporaryTag = ".transit-campaign-";
// mkostemp replaces these six X's with random characters to make the name unique.
constexpr std::string_view TemporaryRandom = ".XXXXXX";
// 64 KiB, the size of each read and write when copying the unnamed file through.
constexpr std::size_t CopySize = 1 << 16;

std::string SystemError(const std::string& name, int errnum) {
  return name + ": " + std::strerror(errnum);
}

// The temporary files not yet committed or discarded, for the signal
// handler: fixed storage, as a handler may not allocate.
constexpr std::size_t MaxPathBytes = 4096;
// Each path is stored with its terminating NUL, so the handler can pass it straight to unlink.
char PendingPaths[MaxAtomicFiles][MaxPathBytes];
// A slot's flag is set only after its path is copied, and cleared to free it.
volatile std::sig_atomic_t PendingUsed[MaxAtomicFiles];

// After unlinking, the default action is restored and the signal raised again, so the program
// still ends as that signal would end it.
void RemovePendingAndRaise(int signal) {
  RemovePendingFiles();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Installs the handler for a signal unless the program was started with it
// ignored (as under nohup): then it stays ignored.
void InstallHandler(int signal) {
  struct sigaction current {};
  // If the current action cannot be read, no handler is installed either.
  if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction handler {};
  handler.sa_handler = RemovePendingAndRaise;
  sigemptyset(&handler.sa_mask);
  sigaction(signal, &handler, nullptr);
}

void Remember(const std::string& path) {
  static bool handlersInstalled = false;
  if (!handlersInstalled) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) InstallHandler(signal);
    handlersInstalled = true;
  }
  // Takes the first free slot; a path of MaxPathBytes or more, or a fifth pending file, is not
  // remembered and no error is given.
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
    // Clears every slot holding this path, not just the first.
    if (PendingUsed[i] != 0 && path == PendingPaths[i]) PendingUsed[i] = 0;
  }
}

mode_t CurrentUmask() {
  // The umask can only be read by setting it, so it is set to zero and at once restored.
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// An unnamed file in the folder of temporary files, gone when closed.
int OpenUnnamedFile() {
  const char* folder = std::getenv("TMPDIR");
  const std::string path = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  const int fd = open(path.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // Falls back to a named file only when O_TMPFILE is not supported; other errors are returned as
  // they are.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
  std::string pattern = path + "/transit-campaign-XXXXXX";
  const int named = mkostemp(pattern.data(), O_CLOEXEC);
  // Unlinked at once: the file lives on only through the descriptor.
  if (named >= 0) unlink(pattern.c_str());
  return named;
}

// The permissions (and owner) of the file the temporary file replaces.
bool SetPermissions(const AtomicFile& file) {
  const OutputTarget& target = file.Target;
  // No existing file: 0666 less the umask, e.g. 0644 under a umask of 022.
  if (!target.Identity.Known) return fchmod(file.Stream.Fd, NewFileMode & ~CurrentUmask()) == 0;
  // EPERM is tolerated, as an ordinary user may not give a file another owner; the mode is still
  // copied.
  if (fchown(file.Stream.Fd, target.Owner, target.Group) != 0 && errno != EPERM) return false;
  return fchmod(file.Stream.Fd, target.Mode) == 0;
}

bool OpenBeside(AtomicFile& file, std::string& error) {
  // For example out.csv becomes out.csv.transit-campaign-1234.XXXXXX before mkostemp fills in the
  // X's.
  file.TemporaryPath = file.Target.Path + std::string(TemporaryTag) + std::to_string(getpid()) +
                       std::string(TemporaryRandom);
  file.Stream.Fd = mkostemp(file.TemporaryPath.data(), O_CLOEXEC);
  if (file.Stream.Fd < 0) {
    error = SystemError(file.Target.Name, errno);
    return false;
  }
  // Remembered before SetPermissions, so that a failure there is cleaned up by DiscardAtomicFile,
  // which unlinks and forgets it.
  Remember(file.TemporaryPath);
  if (!SetPermissions(file)) {
    error = SystemError(file.Target.Name, errno);
    DiscardAtomicFile(file);
    return false;
  }
  return true;
}

// Writes all of size bytes, a write at a time.
bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The bytes of the unnamed temporary file into the file itself.
int CopyThrough(const AtomicFile& file) {
  // The writes left the offset at the end, so it is rewound before reading the bytes back.
  if (lseek(file.Stream.Fd, 0, SEEK_SET) != 0) return errno;
  // A target with a standard descriptor is written through that descriptor and never closed here.
  int fd = file.Target.StandardFd;
  if (fd < 0) {
    do {
      // No O_CREAT: the file must already exist, and O_TRUNC empties it just before the copy.
      fd = open(file.Target.Path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
  }
  static char buffer[CopySize];
  int errnum = 0;
  for (;;) {
    const ssize_t n = read(file.Stream.Fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // A failed read or write records errno; the loop ends at end of file (n is 0) or on an error.
    if (n < 0 || (n > 0 && !WriteAll(fd, buffer, static_cast<std::size_t>(n)))) errnum = errno;
    if (n <= 0 || errnum != 0) break;
  }
  // A close error is reported only when nothing failed earlier.
  if (fd != file.Target.StandardFd && close(fd) != 0 && errnum == 0) errnum = errno;
  return errnum;
}

}  // namespace

void RemovePendingFiles() {
  for (int i = 0; i < MaxAtomicFiles; ++i) {
    // Only unlink and flag reads, so it can run inside the signal handler.
    if (PendingUsed[i] != 0) unlink(PendingPaths[i]);
  }
}

bool OpenAtomicFile(const OutputTarget& target, AtomicFile& file, std::string& error) {
  // Resets every field, so a file object can be reused after a commit or discard.
  file = {.Target = target, .TemporaryPath = {}, .Stream = {}};
  if (target.Way == OutputWay::Replace) return OpenBeside(file, error);
  file.Stream.Fd = OpenUnnamedFile();
  if (file.Stream.Fd < 0) {
    error = SystemError(target.Name, errno);
    return false;
  }
  return true;
}

bool FinishAtomicFile(AtomicFile& file, std::string& error) {
  // FlushOutput failing leaves the cause in Stream.Error.
  int errnum = toolkit::FlushOutput(file.Stream) ? 0 : file.Stream.Error;
  // An unnamed file stays open, since CommitAtomicFile still reads its bytes back.
  if (errnum == 0 && file.Target.Way == OutputWay::Replace) {
    if (fsync(file.Stream.Fd) != 0) errnum = errno;
    if (close(file.Stream.Fd) != 0 && errnum == 0) errnum = errno;
    file.Stream.Fd = -1;
  }
  if (errnum != 0) {
    DiscardAtomicFile(file);
    error = SystemError(file.Target.Name, errnum);
    return false;
  }
  return true;
}

bool CommitAtomicFile(AtomicFile& file, std::string& error) {
  int errnum = 0;
  if (file.Target.Way == OutputWay::WriteThrough) {
    errnum = CopyThrough(file);
  } else if (std::rename(file.TemporaryPath.c_str(), file.Target.Path.c_str()) != 0) {
    errnum = errno;
  } else {
    Forget(file.TemporaryPath);
    file.TemporaryPath.clear();  // the name is the file's now
  }
  // After a rename, TemporaryPath is empty and this only closes the descriptor; after a failed
  // rename or copy it removes the temporary file.
  DiscardAtomicFile(file);
  if (errnum != 0) {
    error = SystemError(file.Target.Name, errnum);
    return false;
  }
  return true;
}

void DiscardAtomicFile(AtomicFile& file) {
  if (file.Stream.Fd >= 0) close(file.Stream.Fd);
  file.Stream.Fd = -1;
  if (!file.TemporaryPath.empty()) {
    unlink(file.TemporaryPath.c_str());
    Forget(file.TemporaryPath);
    file.TemporaryPath.clear();
  }
}

}  // namespace campaign
