/*
 * Text gathers in the stream's buffer and goes to its descriptor once the buffer reaches
 * OutputBufferSize or on FlushOutput. The first failed write sets Error, and after that all
 * further text is dropped.
 */
#include "toolkit/output_stream.h"

#include <cerrno>

#include <unistd.h>

namespace toolkit {

namespace {

void WriteOut(OutputStream& out) {
  if (out.Fd == MemoryOutput) return;
  std::size_t done = 0;
  while (out.Error == 0 && done < out.Buffer.size()) {
    const ssize_t n = write(out.Fd, out.Buffer.data() + done, out.Buffer.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      out.Error = errno;
    }
  }
  // Cleared after a failure too, so a failed stream holds no text.
  out.Buffer.clear();
}

}  // namespace

void Write(OutputStream& out, std::string_view text) {
  if (out.Error != 0) return;
  out.Buffer += text;
  if (out.Buffer.size() >= OutputBufferSize) WriteOut(out);
}

void Write(OutputStream& out, char c) { Write(out, std::string_view(&c, 1)); }

bool FlushOutput(OutputStream& out) {
  WriteOut(out);
  return out.Error == 0;
}

}  // namespace toolkit
