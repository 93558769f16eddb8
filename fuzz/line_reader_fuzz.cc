// The line reader against a model of the line rules, byte by byte: LF ends a
// line, every CR is left out (one before LF belongs to the line end, a lone
// one is dropped), character 26 ends the line and the rest of its physical
// line is skipped, and a last line without a line end is still a line.
//
// The bytes reach the reader through a pipe in packet mode, cut into pieces
// of sizes drawn from the input, so that every read returns one piece and the
// line rules are exercised across the reader's refills.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "fuzz/check.h"
#include "toolkit/line_reader.h"

namespace {

struct ModelLine {
  std::string Text;
  bool SubstituteFirst;  // an empty line ended by character 26
};

std::vector<ModelLine> Model(std::string_view bytes) {
  std::vector<ModelLine> lines;
  std::string line;
  bool started = false;   // a byte of the current line has been taken
  bool skipping = false;  // after character 26, up to the next LF
  for (char c : bytes) {
    if (skipping) {
      skipping = c != '\n';
      continue;
    }
    if (c == '\n' || c == '\x1a') {
      lines.push_back({line, c == '\x1a' && line.empty()});
      line.clear();
      started = false;
      skipping = c == '\x1a';
    } else {
      started = true;
      if (c != '\r') line += c;
    }
  }
  if (started) lines.push_back({line, false});
  return lines;
}

constexpr std::size_t MaxPieces = 200;
constexpr std::size_t MaxInput = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > MaxInput) return 0;
  // The first byte seeds the piece sizes; the rest is the text.
  unsigned seed = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  int fds[2];
  if (pipe2(fds, O_DIRECT | O_CLOEXEC) != 0) return 0;
  fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
  fcntl(fds[1], F_SETFL, O_NONBLOCK);  // a full pipe must not stop the run
  const std::size_t least = bytes.size() / MaxPieces + 1;
  for (std::size_t at = 0; at < bytes.size();) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t piece = std::min(bytes.size() - at, least + (seed >> 16) % 8);
    if (write(fds[1], bytes.data() + at, piece) != static_cast<ssize_t>(piece)) {
      close(fds[0]);
      close(fds[1]);
      return 0;  // the pipe could not take every piece: no verdict
    }
    at += piece;
  }
  close(fds[1]);

  static toolkit::LineReader reader;
  reader = toolkit::LineReader{.Fd = fds[0], .Buffer = {}};
  const std::vector<ModelLine> expected = Model(bytes);
  std::string line;
  for (const ModelLine& want : expected) {
    const toolkit::LineStatus status = toolkit::ReadLine(reader, line);
    Check(status == (want.SubstituteFirst ? toolkit::LineStatus::SubstituteFirst
                                          : toolkit::LineStatus::Line),
          "a line where the model has one, of its kind", bytes);
    Check(line == want.Text, "the line's text is the model's", bytes);
  }
  Check(toolkit::ReadLine(reader, line) == toolkit::LineStatus::EndOfInput && line.empty(),
        "the end of the input after the model's last line", bytes);
  Check(toolkit::ReadLine(reader, line) == toolkit::LineStatus::EndOfInput,
        "the end of the input lasts", bytes);
  close(fds[0]);
  return 0;
}
