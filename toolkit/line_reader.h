// Reading text line by line from a file descriptor, for standard input and
// for the introduction file alike.
//
// A line ends at LF or at CR LF and the line end is not part of it; every CR
// is left out of the line (one before LF belongs to the line end, any other
// is dropped).  A character of code 26 ends the line and is not part of it,
// and the rest of that physical line is skipped.  A last line without a line
// end is still a whole line.  A line keeps at most MaxLineBytes bytes: the
// rest of a longer one is read to its end and dropped, and the line is
// said to be too long; the reader's own buffer has a fixed size.
#ifndef TOOLKIT_LINE_READER_H_
#define TOOLKIT_LINE_READER_H_

#include <array>
#include <cstddef>
#include <string>

namespace toolkit {

// One page: a file of answers is read in pieces of this size, whatever its length.
constexpr std::size_t LineReaderBufferSize = 1 << 12;

// The longest line kept: a megabyte, far beyond any answer.
constexpr std::size_t MaxLineBytes = 1 << 20;

// The state of one input: the descriptor, the bytes read but not yet taken,
// and whether the input has reached its end.  Fd must be set before use.
struct LineReader {
  int Fd = -1;
  std::size_t Start = 0;  // first byte not yet taken
  std::size_t End = 0;    // one past the last byte read
  bool AtEnd = false;     // read(2) has returned 0
  int Error = 0;          // errno of the failed read, after LineStatus::Error
  std::array<char, LineReaderBufferSize> Buffer;
};

enum class LineStatus {
  Line,             // a line was read into line
  SubstituteFirst,  // an empty line ended by character 26 (an old end-of-file mark)
  TooLong,          // a line of more than MaxLineBytes: line holds its first MaxLineBytes
  EndOfInput,       // no line: the input had ended
  Error,            // the read failed; reader.Error holds errno
};

// ReadLine: reads the next line.
// Given:    reader, the input's state.
// Returned: line, the line without its line end (cleared first);
//           the status (see LineStatus).
LineStatus ReadLine(LineReader& reader, std::string& line);

// HasBufferedLine: true when the next ReadLine can return without waiting,
// because a whole line, or the end of the input, is already at hand.
bool HasBufferedLine(const LineReader& reader);

}  // namespace toolkit

#endif  // TOOLKIT_LINE_READER_H_
