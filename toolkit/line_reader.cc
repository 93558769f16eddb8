#include "toolkit/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace toolkit {

namespace {

constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';
constexpr char Substitute = '\x1a';

bool EndsLine(char c) { return c == LineFeed || c == Substitute; }

// Refills an empty buffer.  Returns false after a failed read.
bool Refill(LineReader& reader) {
  reader.Start = 0;
  reader.End = 0;
  for (;;) {
    ssize_t n = read(reader.Fd, reader.Buffer.data(), reader.Buffer.size());
    if (n > 0) {
      reader.End = static_cast<std::size_t>(n);
      return true;
    }
    if (n == 0) {
      reader.AtEnd = true;
      return true;
    }
    if (errno != EINTR) {
      reader.Error = errno;
      return false;
    }
  }
}

// Appends bytes to the line, leaving out every CR.
void AppendWithoutCr(std::string& line, const char* first, const char* last) {
  if (std::memchr(first, CarriageReturn, static_cast<std::size_t>(last - first)) == nullptr) {
    line.append(first, last);
    return;
  }
  std::copy_if(first, last, std::back_inserter(line), [](char c) { return c != CarriageReturn; });
}

// Appends bytes as AppendWithoutCr does while the line is within
// MaxLineBytes; past it the line is cut there and later bytes are dropped.
void AppendCapped(std::string& line, const char* first, const char* last, bool& tooLong) {
  if (tooLong) return;
  AppendWithoutCr(line, first, last);
  if (line.size() > MaxLineBytes) {
    line.resize(MaxLineBytes);
    tooLong = true;
  }
}

// Skips the rest of a physical line after character 26, up to and including its LF.
bool SkipPastLineFeed(LineReader& reader) {
  for (;;) {
    if (reader.Start == reader.End) {
      if (reader.AtEnd) return true;
      if (!Refill(reader)) return false;
      continue;
    }
    const char* first = reader.Buffer.data() + reader.Start;
    const void* lf = std::memchr(first, LineFeed, reader.End - reader.Start);
    if (lf != nullptr) {
      reader.Start += static_cast<std::size_t>(static_cast<const char*>(lf) - first) + 1;
      return true;
    }
    reader.Start = reader.End;
  }
}

}  // namespace

LineStatus ReadLine(LineReader& reader, std::string& line) {
  line.clear();
  bool tookAny = false;  // any byte of this line, even one left out
  bool tooLong = false;
  for (;;) {
    if (reader.Start == reader.End) {
      if (reader.AtEnd && tooLong) return LineStatus::TooLong;
      if (reader.AtEnd) return tookAny ? LineStatus::Line : LineStatus::EndOfInput;
      if (!Refill(reader)) return LineStatus::Error;
      continue;
    }
    const char* first = reader.Buffer.data() + reader.Start;
    const char* last = reader.Buffer.data() + reader.End;
    const char* hit = std::find_if(first, last, EndsLine);
    AppendCapped(line, first, hit, tooLong);
    tookAny = true;
    if (hit == last) {
      reader.Start = reader.End;
      continue;
    }
    reader.Start += static_cast<std::size_t>(hit - first) + 1;
    if (*hit == LineFeed) return tooLong ? LineStatus::TooLong : LineStatus::Line;
    if (!SkipPastLineFeed(reader)) return LineStatus::Error;
    if (tooLong) return LineStatus::TooLong;
    return line.empty() ? LineStatus::SubstituteFirst : LineStatus::Line;
  }
}

// A line ended by character 26 still waits for the LF that ends its physical
// line, so only an LF or the end of the input makes a line whole.
bool HasBufferedLine(const LineReader& reader) {
  return reader.AtEnd || std::memchr(reader.Buffer.data() + reader.Start, LineFeed,
                                     reader.End - reader.Start) != nullptr;
}

}  // namespace toolkit
