// Buffered output to a file descriptor, every write checked.
#ifndef TOOLKIT_OUTPUT_STREAM_H_
#define TOOLKIT_OUTPUT_STREAM_H_

#include <string>
#include <string_view>

namespace toolkit {

// What is written goes to a buffer and out to the descriptor when the buffer
// fills.  The first failed write is kept in Error and later writes are
// dropped, so a caller checks once, after its last write.  A stream of
// MemoryOutput keeps the whole text in Buffer, for a report made in memory.
constexpr int MemoryOutput = -2;
struct OutputStream {
  int Fd = -1;
  std::string Buffer;
  int Error = 0;  // errno of the first failed write, 0 while all went well
};

// The size from which the buffer is written out.
constexpr std::size_t OutputBufferSize = 1 << 16;

void Write(OutputStream& out, std::string_view text);
void Write(OutputStream& out, char c);

// FlushOutput: writes out the buffer (a MemoryOutput stream keeps it).
// Returned: true when every write so far has succeeded.
bool FlushOutput(OutputStream& out);

}  // namespace toolkit

#endif  // TOOLKIT_OUTPUT_STREAM_H_
