// The fuzz targets' one way to fail: report what broke, with the input in a
// readable form, and abort so that libFuzzer keeps the input as a crash.
#ifndef FUZZ_CHECK_H_
#define FUZZ_CHECK_H_

#include <cstdio>
#include <cstdlib>
#include <string_view>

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

#endif  // FUZZ_CHECK_H_
