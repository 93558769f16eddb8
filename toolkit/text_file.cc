#include "toolkit/text_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "toolkit/console.h"
#include "toolkit/line_reader.h"
#include "toolkit/oem_text.h"

namespace toolkit {

namespace {

// Opens without waiting: a FIFO opened for reading would block until a writer
// came, and reading an empty one gives an error instead of a hang.
int OpenForReading(const std::string& name) {
  int fd;
  do {
    fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

bool CanOpenFile(const std::string& name) {
  if (name.empty()) return false;
  int fd = OpenForReading(name);
  if (fd < 0) return false;
  struct stat status;
  bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  close(fd);
  return regular;
}

void ShowTextFile(const std::string& name) {
  if (!CanOpenFile(name)) return;
  int fd = OpenForReading(name);
  if (fd < 0) {
    FailSystem(name, errno);
    return;
  }

  LineReader file{.Fd = fd, .Buffer = {}};
  std::string line;
  for (;;) {
    LineStatus status = ReadLine(file, line);
    if (status == LineStatus::Error) FailSystem(name, file.Error);
    // The end, or a failure reported; a line too long is shown cut.
    if (status != LineStatus::Line && status != LineStatus::TooLong) break;
    WriteLine(ToOemText(line));
  }
  WriteEmptyLine();
  close(fd);
}

}  // namespace toolkit
