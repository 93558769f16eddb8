/*
 * Reads a path or standard input into one string with POSIX calls, retrying calls cut short by
 * signals, and builds file-prefixed error messages. ReadWholeFile names the input for the
 * out-of-memory message before the text grows.
 */
#include "toolkit/input_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "toolkit/out_of_memory.h"

namespace toolkit {

namespace {

constexpr std::size_t ReadSize = 1 << 16;

int OpenInput(const std::string& path) {
  // Standard input is used as descriptor 0 directly; ReadWholeFile skips close for descriptor 0.
  if (path == StandardInputName) return 0;
  int fd;
  do {
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

std::string InputName(const std::string& path) {
  return path == StandardInputName ? "standard input" : path;
}

std::string LocatedMessage(const std::string& name, const std::string& error) {
  std::size_t digits = 0;
  while (digits < error.size() && error[digits] >= '0' && error[digits] <= '9') ++digits;
  // A leading run of digits followed by ": " counts as a line number, so "12: bad" becomes
  // "NAME:12: bad".
  const bool hasLine = digits > 0 && error.compare(digits, 2, ": ") == 0;
  return name + (hasLine ? ":" : ": ") + error;
}

bool ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
  text.clear();
  SetMemoryUse(InputName(path));
  const int fd = OpenInput(path);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // A file's whole size at once, and the read that finds its end: no
  // copies as the text grows.
  struct stat status;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    text.reserve(static_cast<std::size_t>(status.st_size) + ReadSize);
  }
  for (;;) {
    const std::size_t size = text.size();
    // Grows by ReadSize before each read and trims back to what arrived, so an interrupted or
    // final read leaves no spare bytes.
    text.resize(size + ReadSize);
    const ssize_t n = read(fd, text.data() + size, ReadSize);
    if (n < 0 && errno == EINTR) {
      text.resize(size);
      continue;
    }
    text.resize(n > 0 ? size + static_cast<std::size_t>(n) : size);
    if (n == 0) break;
    if (n < 0) {
      error = std::strerror(errno);
      if (fd != 0) close(fd);
      return false;
    }
  }
  if (fd != 0) close(fd);
  return true;
}

}  // namespace toolkit
