// The whole program: arbitrary bytes as standard input, run to the end.
//
// Every input must end by itself (the end-of-input rules make sure of it):
// with exit status 0 and nothing on standard error, or with exit status 1 and
// the one message that a malformed last answer gives.  No results line may
// hold anything but a number with its unit or the word undefined.
//
// The program ends through std::exit, so each input runs the real binary (the
// one built with the address and undefined-behaviour sanitizers) as a child
// process, with the input as its standard input and its output in memory
// files.  The child cannot report coverage, so the target also reads the
// input's lines here with the toolkit's own line reader and parsers: that
// steers libFuzzer towards inputs whose answers take new paths.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fuzz/check.h"
#include "toolkit/clock_time.h"
#include "toolkit/line_reader.h"
#include "toolkit/real_parser.h"

namespace {

// A run that lasts longer than this is a hang: the child's alarm ends it.
constexpr unsigned RunTimeLimitSeconds = 20;
// The exit statuses the sanitizers are told to use, apart from the program's.
// The leak check at exit would cost more than the run itself; leaks are the
// business of the sanitizer test suite and of valgrind.
char AsanOptions[] = "ASAN_OPTIONS=exitcode=86:detect_leaks=0";
char UbsanOptions[] = "UBSAN_OPTIONS=exitcode=87:print_stacktrace=1:halt_on_error=1";

std::string Folder;  // an empty working folder: no introduction file

void RemoveFolder() { std::filesystem::remove_all(Folder); }

int MemoryFile(const char* name) {
  const int fd = memfd_create(name, MFD_CLOEXEC);
  if (fd < 0) {
    std::perror("memfd_create");
    std::abort();
  }
  return fd;
}

std::string Contents(int fd) {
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

// Reads the input's lines as the dialogue will, for coverage only.
void ScanAnswers(int fd) {
  static LineReader reader;
  reader = LineReader{.Fd = fd, .Buffer = {}};
  std::string line;
  volatile long double sink = 0.0L;
  for (LineStatus status = ReadLine(reader, line);
       status == LineStatus::Line || status == LineStatus::SubstituteFirst;
       status = ReadLine(reader, line)) {
    std::replace(line.begin(), line.end(), ',', '.');
    sink = sink + ParseReal(line).Value + ParseClockTime(line).Hours;
  }
  lseek(fd, 0, SEEK_SET);
}

struct Run {
  int Status;
  std::string Out, Err;
};

Run RunProgram(std::string_view input) {
  const int in = MemoryFile("stdin");
  const int out = MemoryFile("stdout");
  const int err = MemoryFile("stderr");
  if (write(in, input.data(), input.size()) != static_cast<ssize_t>(input.size())) std::abort();
  lseek(in, 0, SEEK_SET);
  ScanAnswers(in);

  const pid_t pid = fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (chdir(Folder.c_str()) != 0) _exit(126);
    std::signal(SIGPIPE, SIG_DFL);
    alarm(RunTimeLimitSeconds);  // kept across exec
    char name[] = "transit";
    char* argv[] = {name, nullptr};
    char* envp[] = {AsanOptions, UbsanOptions, nullptr};
    execve(TRANSIT_PROGRAM, argv, envp);
    _exit(127);
  }
  Run run{};
  while (waitpid(pid, &run.Status, 0) < 0) {
    if (errno != EINTR) std::abort();
  }
  run.Out = Contents(out);
  run.Err = Contents(err);
  for (int fd : {in, out, err}) close(fd);
  return run;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(at));
      return lines;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
}

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number as the report writes it: blanks, a '-' perhaps, digits, and when
// decimals are asked for, a point and exactly that many digits.
bool IsReportNumber(std::string_view s, std::size_t decimals) {
  s.remove_prefix(std::min(s.find_first_not_of(' '), s.size()));
  if (!s.empty() && s[0] == '-') s.remove_prefix(1);
  if (decimals == 0) return IsDigits(s);
  const std::size_t point = s.find('.');
  return point != std::string_view::npos && IsDigits(s.substr(0, point)) &&
         s.size() - point - 1 == decimals && IsDigits(s.substr(point + 1));
}

struct ResultLine {
  std::string_view Label;
  std::size_t Decimals;
  std::string_view Unit;
};

const ResultLine ResultLines[] = {
    {"                             Parallactic displacement beta :", 1, "\""},
    {"                Linear distance of the two observers Delta :", 2, " RE"},
    {"                           Projected distance Delta*sin(w) :", 2, " RE"},
    {"", 0, ""},
    {"                                   Parallax of the Sun piS :", 1, "\""},
    {"                                  1 Astronomical Unit (AU) : ", 0, " RE"},
};

const std::string_view FaultTexts[] = {
    "The two sites coincide: there is no baseline.",
    "The baseline lies along the line to the Sun: its projection is zero.",
    "The distance ratio rVenus/rEarth is zero.",
    "The parallax of the Sun is zero: it gives no astronomical unit.",
    "A value lies beyond the range of the numbers.",
};

bool IsResultLine(std::string_view line, const ResultLine& form) {
  if (form.Label.empty()) return line.empty();
  if (line.substr(0, form.Label.size()) != form.Label) return false;
  std::string_view value = line.substr(form.Label.size());
  if (value == "undefined" || value == " undefined") return true;
  if (value.size() < form.Unit.size() ||
      value.substr(value.size() - form.Unit.size()) != form.Unit) {
    return false;
  }
  value.remove_suffix(form.Unit.size());
  return IsReportNumber(value, form.Decimals);
}

void CheckResultBlocks(std::string_view out, std::string_view input) {
  const std::vector<std::string_view> lines = Lines(out);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "Results:") continue;
    Check(i + 9 < lines.size() && lines[i + 1] == "========", "a results header, underlined",
          input);
    for (std::size_t k = 0; k < std::size(ResultLines); ++k) {
      Check(IsResultLine(lines[i + 2 + k], ResultLines[k]),
            "a results line holds a number and its unit, or undefined", input);
    }
    std::string_view after = lines[i + 8];
    if (!after.empty()) {
      Check(std::find(std::begin(FaultTexts), std::end(FaultTexts), after) != std::end(FaultTexts),
            "after the results, an empty line or the reason for an undefined one", input);
      after = lines[i + 9];
    }
    Check(after.empty(), "the results block ends with an empty line", input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "transit-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  Folder = pattern;
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const Run run = RunProgram(input);
  if (!WIFEXITED(run.Status) || (WEXITSTATUS(run.Status) != 0 && WEXITSTATUS(run.Status) != 1)) {
    std::fprintf(stderr, "\nthe program's standard error:\n%s\n", run.Err.c_str());
    if (WIFSIGNALED(run.Status)) {
      std::fprintf(stderr, "ended by signal %d%s\n", WTERMSIG(run.Status),
                   WTERMSIG(run.Status) == SIGALRM ? " (it did not end in time: a hang)" : "");
    }
    Check(false, "the run ends by itself with exit status 0 or 1", input);
  }
  if (WEXITSTATUS(run.Status) == 0) {
    Check(run.Err.empty(), "a run that ends well writes nothing on standard error", input);
  } else {
    const std::string_view prefix = "transit: ";
    const std::string_view suffix = ": no valid answer before the end of input\n";
    const std::string_view err = run.Err;
    Check(err.size() > prefix.size() + suffix.size() && err.substr(0, prefix.size()) == prefix &&
              err.substr(err.size() - suffix.size()) == suffix && err.find('\n') == err.size() - 1,
          "exit status 1 comes with the message of a malformed last answer", input);
  }
  Check(run.Out.size() >= 2 && run.Out.substr(run.Out.size() - 2) == "\r\n",
        "the output ends with a line end", input);
  CheckResultBlocks(run.Out, input);
  return 0;
}
