#include "toolkit/line_reader.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace toolkit {

namespace TRANSIT_TEST_FILE {

// A reader over a temporary file holding the bytes.
struct FileInput {
  explicit FileInput(const std::string& bytes) : File(std::tmpfile()) {
    std::fwrite(bytes.data(), 1, bytes.size(), File);
    std::fflush(File);
    std::rewind(File);
    Reader.Fd = fileno(File);
  }
  ~FileInput() { std::fclose(File); }
  std::FILE* File;
  LineReader Reader{.Buffer = {}};
};

// Every line until the end of the input; a line ended by character 26 at its
// start shows as "<26>".
std::vector<std::string> AllLines(const std::string& bytes) {
  FileInput input(bytes);
  std::vector<std::string> lines;
  std::string line;
  for (;;) {
    LineStatus status = ReadLine(input.Reader, line);
    if (status == LineStatus::EndOfInput || status == LineStatus::Error) break;
    lines.push_back(status == LineStatus::SubstituteFirst ? "<26>" : line);
  }
  return lines;
}

struct Case {
  const char* Name;
  std::string Bytes;
  std::vector<std::string> Lines;
};

TEST(LineReaderTest, Table) {
  const Case cases[] = {
      {"LF", "a\nb\n", {"a", "b"}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"no line end at the last line", "a\nb", {"a", "b"}},
      {"lone CR dropped", "a\rb\n\r", {"ab", ""}},
      {"empty lines", "\n\n", {"", ""}},
      {"empty input", "", {}},
      {"character 26 ends the line, the rest is skipped", "ab\032cd\nef\n", {"ab", "ef"}},
      {"character 26 at the start", "\032cd\nef", {"<26>", "ef"}},
      {"character 26 at the end of the input", "ab\x1a", {"ab"}},
      {"NUL and bytes above 127 are kept",
       std::string("a\0\xe4\n", 4),
       {std::string("a\0\xe4", 3)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(AllLines(c.Bytes), c.Lines);
  }
}

TEST(LineReaderTest, LinesLongerThanTheBuffer) {
  const std::string longLine(3 * LineReaderBufferSize + 17, 'x');
  // The CR LF falls across a buffer boundary in the second case.
  EXPECT_EQ(AllLines(longLine + "\nnext\n"), (std::vector<std::string>{longLine, "next"}));
  const std::string split(LineReaderBufferSize - 1, 'y');
  EXPECT_EQ(AllLines(split + "\r\n" + longLine + "\x1a" + longLine + "\nz"),
            (std::vector<std::string>{split, longLine, "z"}));
}

TEST(LineReaderTest, HasBufferedLineOnlyWhenNoReadCouldWait) {
  FileInput input("a\nb");
  std::string line;
  EXPECT_FALSE(HasBufferedLine(input.Reader));  // nothing read yet
  ASSERT_EQ(ReadLine(input.Reader, line), LineStatus::Line);
  EXPECT_FALSE(HasBufferedLine(input.Reader));  // "b" may still go on
  ASSERT_EQ(ReadLine(input.Reader, line), LineStatus::Line);
  EXPECT_TRUE(HasBufferedLine(input.Reader));  // the end is known
  EXPECT_EQ(ReadLine(input.Reader, line), LineStatus::EndOfInput);
}

TEST(LineReaderTest, ReadErrorIsReported) {
  LineReader reader{.Fd = -1, .Buffer = {}};
  std::string line;
  EXPECT_EQ(ReadLine(reader, line), LineStatus::Error);
  EXPECT_EQ(reader.Error, EBADF);
}

// A line keeps at most MaxLineBytes bytes; past them it is read to its end,
// cut, and said to be too long, and the next line is read as ever.
TEST(LineReaderTest, LinesPastTheLimit) {
  const std::string full(MaxLineBytes, 'a');
  struct LimitCase {
    const char* Name;
    std::string Bytes;
    std::vector<LineStatus> Statuses;
    std::vector<std::string> Lines;
  };
  const LimitCase cases[] = {
      {"exactly the limit", full + "\nb\n", {LineStatus::Line, LineStatus::Line}, {full, "b"}},
      {"one byte more", full + "x\nb\n", {LineStatus::TooLong, LineStatus::Line}, {full, "b"}},
      {"CRs are not counted", full + "\r\r\n", {LineStatus::Line}, {full}},
      {"ten times the limit, no last line end",
       full + std::string(9 * MaxLineBytes, 'x'),
       {LineStatus::TooLong},
       {full}},
      {"ended by character 26",
       full + "xy\x1Az\nb\n",
       {LineStatus::TooLong, LineStatus::Line},
       {full, "b"}},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FileInput input(c.Bytes);
    std::string line;
    for (std::size_t i = 0; i < c.Statuses.size(); ++i) {
      EXPECT_EQ(ReadLine(input.Reader, line), c.Statuses[i]) << i;
      EXPECT_TRUE(line == c.Lines[i]) << i << ": " << line.size() << " bytes";
    }
    EXPECT_EQ(ReadLine(input.Reader, line), LineStatus::EndOfInput);
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace toolkit
