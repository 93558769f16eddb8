/*
 * Takes the one-server-per-database lock by opening or creating the lock file and locking it with
 * a non-blocking exclusive flock. On success it writes the holder's pid into the file, and a
 * refused caller reads that text back to name the holder. The lock lasts as long as the descriptor
 * kept in DatabaseLock, which ReleaseDatabaseLock closes. SayHolder rewrites the text through that
 * same descriptor, so it needs a held lock.
 */
#include "server/database_lock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace server {
namespace {

// The most of the lock file read back to name its holder.
constexpr std::size_t MostHolderBytes = 256;
constexpr mode_t LockFileMode = 0644;

std::string Why(int error) { return std::strerror(error); }

// What the lock file says of its holder, "" when it says nothing readable.
std::string ReadHolder(int fd) {
  char text[MostHolderBytes];
  // Reads from offset 0 whatever the holder last wrote, at most 256 bytes; a longer text is cut
  // there.
  const ssize_t got = pread(fd, text, sizeof text, 0);
  if (got <= 0) return "";
  std::string holder(text, static_cast<std::size_t>(got));
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\0')) holder.pop_back();
  for (const char c : holder) {
    if (static_cast<unsigned char>(c) < ' ') return "";  // not the text a server writes
  }
  return holder;
}

bool WriteWhole(int fd, std::string_view text) {
  // Truncating first leaves no tail of a longer earlier text: "pid 7\n" written over "pid 12345\n"
  // would otherwise leave "pid 7\n345\n".
  if (ftruncate(fd, 0) != 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put =
        pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    // A write interrupted by a signal is tried again, and a short write carries on at the offset
    // it reached.
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

std::string HolderText(long pid, std::string_view address) {
  std::string text = "pid " + std::to_string(pid);
  if (!address.empty()) text += ", " + std::string(address);
  return text;
}

bool TakeDatabaseLock(const std::string& databasePath, DatabaseLock& lock, std::string& error) {
  lock.Path = databasePath + std::string(LockSuffix);
  // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, which would keep the
  // flock held after this process closed its own.
  const int fd = open(lock.Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, LockFileMode);
  if (fd < 0) {
    error = databasePath + ": cannot make its lock file " + lock.Path + ": " + Why(errno);
    return false;
  }
  int locked = -1;
  do {
    locked = flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // errno is kept here because ReadHolder and close can change it before the message is built.
    const int why = errno;
    if (why == EWOULDBLOCK) {
      const std::string holder = ReadHolder(fd);
      error = databasePath + ": in use by another transit-server" +
              (holder.empty() ? std::string() : " (" + holder + ")");
    } else {
      error = databasePath + ": cannot lock " + lock.Path + ": " + Why(why);
    }
    close(fd);
    return false;
  }
  lock.Fd = fd;
  if (!SayHolder(lock, HolderText(static_cast<long>(getpid()), ""), error)) {
    ReleaseDatabaseLock(lock);
    error = databasePath + ": cannot write its lock file " + lock.Path + ": " + Why(errno);
    return false;
  }
  return true;
}

bool SayHolder(DatabaseLock& lock, std::string_view holder, std::string& error) {
  if (WriteWhole(lock.Fd, std::string(holder) + "\n")) return true;
  error = lock.Path + ": " + Why(errno);
  return false;
}

void ReleaseDatabaseLock(DatabaseLock& lock) {
  if (lock.Fd >= 0) close(lock.Fd);  // closing the only descriptor lets the flock go
  // Setting -1 makes a second release do nothing.
  lock.Fd = -1;
}

}  // namespace server
