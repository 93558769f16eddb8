#include "toolkit/output_stream.h"

#include <string>

#include <gtest/gtest.h>

namespace toolkit {

TEST(OutputStream, KeepsTheWholeTextInMemory) {
  OutputStream out{.Fd = MemoryOutput, .Buffer = {}, .Error = 0};
  const std::string line(OutputBufferSize, 'x');  // past the size that writes a file's buffer out
  Write(out, line);
  Write(out, '\n');
  EXPECT_TRUE(FlushOutput(out));
  EXPECT_EQ(out.Buffer, line + "\n");
  EXPECT_EQ(out.Error, 0);
}

}  // namespace toolkit
