/*
 * Installs a new-handler that ends the program with a message built from two fixed buffers, so
 * nothing is allocated once memory has run out. The handler calls the cleanup, writes with
 * write(2) and leaves by _exit.
 */
#include "toolkit/out_of_memory.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <unistd.h>

namespace toolkit {

namespace {

constexpr int ExitFailure = 1;
constexpr std::string_view Why = ": too large for the memory available\n";

// Fixed storage: the handler runs when nothing more can be allocated.
constexpr std::size_t MaxTextBytes = 256;
struct FixedText {
  char Bytes[MaxTextBytes];
  std::size_t Size = 0;
};
FixedText Program;
FixedText Use;
void (*Cleanup)() = nullptr;

void SetText(FixedText& text, std::string_view value) {
  text.Size = std::min(value.size(), MaxTextBytes);
  std::memcpy(text.Bytes, value.data(), text.Size);
}

void WriteError(const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(STDERR_FILENO, bytes, size);
    // A failed or zero write gives up, since nothing else can report it.
    if (n <= 0) return;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

[[noreturn]] void OutOfMemory() {
  if (Cleanup != nullptr) Cleanup();
  WriteError(Program.Bytes, Program.Size);
  WriteError(": ", 2);
  WriteError(Use.Bytes, Use.Size);
  WriteError(Why.data(), Why.size());
  _exit(ExitFailure);
}

}  // namespace

void InstallOutOfMemoryHandler(std::string_view program, void (*cleanup)()) {
  SetText(Program, program);
  // Keeps an earlier SetMemoryUse text; only an empty one gets the default.
  if (Use.Size == 0) SetText(Use, "the run");
  Cleanup = cleanup;
  std::set_new_handler(OutOfMemory);
}

void SetMemoryUse(std::string_view what) { SetText(Use, what); }

}  // namespace toolkit
