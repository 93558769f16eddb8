/*
 * Runs a program in a child process for the tests, with its standard streams redirected to files
 * inside the given folder, then waits for it and reads its output back. Input bytes go to a file
 * that the child reads as standard input. Its output and errors go to files that are read after
 * the wait and then removed. The other helpers create and delete a scratch folder and read, write
 * and check files.
 */
#include "campaign/program_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

ProgramResult RunProgram(const std::string& binary, const std::vector<std::string>& arguments,
                         const std::string& input, const std::string& folder) {
  const std::string in = folder + "/.stdin", out = folder + "/.stdout", err = folder + "/.stderr";
  WriteFile(in, input);
  const pid_t pid = fork();
  if (pid == 0) {
    // Exit code 126 marks a failed chdir, and 127 marks a failed execv, both distinct from the
    // program's own status.
    if (chdir(folder.c_str()) != 0) _exit(126);
    dup2(open(in.c_str(), O_RDONLY), 0);
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  ProgramResult result;
  int status = 0;
  // ExitStatus stays -1 unless the child ran and exited by itself, so a fork failure or a signal
  // also leaves -1.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    result.ExitStatus = WEXITSTATUS(status);
  }
  result.Out = ReadFile(out);
  result.Err = ReadFile(err);
  for (const std::string& path : {in, out, err}) fs::remove(path);
  return result;
}

std::string MakeScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "campaign-test-XXXXXX").string();
  // mkdtemp replaces the "XXXXXX" in place with a unique suffix; on failure the function returns
  // an empty string.
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

void RemoveScratchFolder(const std::string& folder) { fs::remove_all(folder); }

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

bool FileExists(const std::string& path) { return fs::exists(path); }
