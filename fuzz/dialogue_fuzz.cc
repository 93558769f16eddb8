// The whole program: arbitrary bytes as standard input, run to the end.
//
// Every input must end by itself (the end-of-input rules make sure of it),
// with exit status 0 or 1.  Standard error may hold warnings; with status 0
// nothing else, with status 1 also the reports of rejected answers and the
// message of a malformed last answer.  No results line may hold anything but
// a number with its unit or the word undefined.
//
// The run is a routine over a console, so each input runs in this process
// (under the address and undefined-behaviour sanitizers, with coverage), its
// standard input, output and error in memory files.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fuzz/check.h"
#include "transit/transit_run.h"

namespace {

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
  // The run looks for its introduction file in the working folder, and it
  // closes its standard output: it runs in the empty folder, with a copy.
  static const int start = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (start < 0 || chdir(Folder.c_str()) != 0) std::abort();
  Run run{};
  run.Status = transit::RunTransit({.In = in, .Out = dup(out), .Err = err});
  if (fchdir(start) != 0) std::abort();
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

const std::string_view Site2AtGeocentre =
    "Site 2 is taken at the geocentre (|latitude x theta| <= 1 deg).";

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
    std::size_t next = i + 8;
    if (std::find(std::begin(FaultTexts), std::end(FaultTexts), lines[next]) !=
        std::end(FaultTexts)) {
      ++next;  // the reason for an undefined result
    }
    if (next < lines.size() && lines[next] == Site2AtGeocentre) ++next;
    Check(next < lines.size() && lines[next].empty(),
          "the results block ends with an empty line, after a reason or the geocentre note", input);
  }
}

}  // namespace

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Standard error, line by line: warnings always; with status 1 also the
// reports of rejected answers and, last, the message of a malformed last
// answer; and with status 1 at least one of those two.
void CheckStandardError(std::string_view err, int status, std::string_view input) {
  Check(err.empty() || err.back() == '\n', "standard error ends with LF", input);
  bool failure = false;
  for (std::size_t at = 0; at < err.size();) {
    const std::size_t end = err.find('\n', at);
    const std::string_view line = err.substr(at, end - at);
    at = end + 1;
    if (StartsWith(line, "transit: warning: ")) continue;
    const bool rejected = StartsWith(line, "transit: line ") &&
                          EndsWith(line, "; the lines after it answer one question later");
    const bool unanswered = StartsWith(line, "transit: ") &&
                            EndsWith(line, ": no valid answer before the end of input") &&
                            at == err.size();
    Check(status == 1 && (rejected || unanswered),
          "standard error holds warnings, and with status 1 the rejected answers", input);
    failure = true;
  }
  Check(status == 0 || failure, "exit status 1 comes with the answers that caused it", input);
}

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
  Check(run.Status == 0 || run.Status == 1, "the run ends with exit status 0 or 1", input);
  CheckStandardError(run.Err, run.Status, input);
  Check(run.Out.size() >= 2 && run.Out.substr(run.Out.size() - 2) == "\r\n",
        "the output ends with a line end", input);
  CheckResultBlocks(run.Out, input);
  return 0;
}
