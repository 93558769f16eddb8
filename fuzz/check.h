// What the fuzz targets share: one way to fail (report what broke, with the
// input in a readable form, and abort so that libFuzzer keeps the input as a
// crash), and the bytes of a memory file.
#ifndef FUZZ_CHECK_H_
#define FUZZ_CHECK_H_

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

// The bytes with every one outside printable ASCII written as \xHH.
inline void PrintEscaped(std::string_view bytes) {
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '\\') {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02x", c);
    }
  }
}

inline void Check(bool ok, const char* what, std::string_view input) {
  if (ok) return;
  std::fprintf(stderr, "\nbroken: %s\ninput (%zu bytes): \"", what, input.size());
  PrintEscaped(input.substr(0, 2000));
  std::fprintf(stderr, "%s\"\n", input.size() > 2000 ? "..." : "");
  std::abort();
}

// The whole of a memory file or other regular file, read from its start
// without moving its offset.
inline std::string Contents(int fd) {
  struct stat status;
  fstat(fd, &status);
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

#endif  // FUZZ_CHECK_H_
