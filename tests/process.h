// Runs a program of the project as a process, for the tests: bytes in on
// standard input, bytes out from standard output and standard error, and the
// exit status.  Every test that runs a program lives in tests/ and runs it
// through RunProgram.
#ifndef TESTS_PROCESS_H_
#define TESTS_PROCESS_H_

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// Whether the tests and the programs are built with the address sanitizer,
// which reserves terabytes of address space (no run of it starts under
// ulimit -v) and whose shadow memory and quarantine of freed blocks grow with
// the work done (peak memory then says nothing).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitized = true;
#else
constexpr bool AddressSanitized = false;
#endif
#else
constexpr bool AddressSanitized = false;
#endif

enum class InputKind { Bytes, Closed, Folder };
// HeadThenClose: like `| head -c 100`, the reader takes the first HeadBytes
// bytes of standard output, then closes its end of the pipe.
enum class OutputKind { Captured, Closed, DevFull, BrokenPipe, HeadThenClose };
constexpr std::size_t HeadBytes = 100;

struct RunOptions {
  std::string Input = {};                   // the bytes of standard input, for InputKind::Bytes
  std::vector<std::string> Arguments = {};  // after the program's name
  std::string WorkingDirectory = {};        // empty: the test's own
  InputKind In = InputKind::Bytes;
  OutputKind Out = OutputKind::Captured;
  // A generous bound on the run's length; only the runner's own tests set it.
  std::chrono::milliseconds TimeLimit = std::chrono::minutes(1);
};

struct RunResult {
  std::string Out;
  std::string Err;
  int ExitStatus = -1;  // -1 when the process did not exit by itself
  int Signal = 0;       // the signal that ended it, if any
  bool TimedOut = false;
  long PeakRssKiB = 0;  // the largest resident set of the process, in KiB
};

// RunProgram: runs a program and waits for it to end.
// Given:    path, the program's file; options, its arguments, input, output
//           and folder.
// Returned: what it wrote on standard output and standard error, read both
//           at once while standard input is fed, and how it ended.
// Notes:    A run that lasts longer than options.TimeLimit is killed and
//           reported as timed out, and the test fails; so does a pipe or a
//           fork that fails.  argv[0] is the file's name.
RunResult RunProgram(const std::string& path, const RunOptions& options);

// A fresh empty folder, removed with everything in it when the test ends.
struct ScratchFolder {
  std::string Path;
};
ScratchFolder MakeScratchFolder();
void RemoveScratchFolder(const ScratchFolder& folder);
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);  // the whole file, as bytes
bool FileExists(const std::string& path);

#endif  // TESTS_PROCESS_H_
