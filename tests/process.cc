/*
 * Runs a program as a child process with its standard streams wired to pipes, and gives tests
 * small helpers for files and folders. RunProgram makes three pipes and forks. RunChild arranges
 * descriptors 0 to 2 and execs the program, while the parent, through Pump, feeds input and drains
 * both outputs in one poll loop under a deadline. RunProgram then reaps the child and records its
 * exit status, signal and peak memory. System calls that fail are reported through Check as
 * non-fatal test failures, so a test keeps running with an empty result.
 */
#include "tests/process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Check: fails the test when ok is false, with what and the system's reason.
bool Check(bool ok, const char* what) {
  // Reads errno right after the failed call, so it must run before anything else can change errno;
  // the failure is non-fatal and the caller decides what to do with false.
  if (!ok) ADD_FAILURE() << what << ": " << std::strerror(errno);
  return ok;
}

// In the child: puts the descriptor the options ask for on fd, or closes fd.
void SetUpChildInput(const RunOptions& options, int pipeRead) {
  // Bytes makes the pipe's read end stdin; Closed leaves descriptor 0 unopened; Folder opens the
  // working directory itself as stdin, so a read from it fails.
  switch (options.In) {
    case InputKind::Bytes:
      dup2(pipeRead, 0);
      break;
    case InputKind::Closed:
      close(0);
      break;
    case InputKind::Folder:
      dup2(open(options.WorkingDirectory.c_str(), O_RDONLY | O_DIRECTORY), 0);
      break;
  }
}

void SetUpChildOutput(const RunOptions& options, int pipeWrite) {
  // The three pipe kinds share one pipe and differ only in how the parent reads it; DevFull makes
  // every write fail for lack of space.
  switch (options.Out) {
    case OutputKind::Captured:
    case OutputKind::BrokenPipe:
    case OutputKind::HeadThenClose:
      dup2(pipeWrite, 1);
      break;
    case OutputKind::Closed:
      close(1);
      break;
    case OutputKind::DevFull:
      dup2(open("/dev/full", O_WRONLY), 1);
      break;
  }
}

[[noreturn]] void RunChild(const std::string& path, const RunOptions& options, int in[2],
                           int out[2], int err[2]) {
  // chdir comes first, so execv finds a relative path from the new folder. Exit code 126 marks a
  // folder that could not be entered, and 127 below marks a program that could not be executed.
  if (!options.WorkingDirectory.empty() && chdir(options.WorkingDirectory.c_str()) != 0) _exit(126);
  SetUpChildInput(options, in[0]);
  SetUpChildOutput(options, out[1]);
  // Standard error always goes to its pipe, whatever the options.
  dup2(err[1], 2);
  // The dup2 copies on 0 to 2 stay open. The originals above 2 are closed so the child holds no
  // stray pipe ends that would keep end of file from arriving.
  for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
    if (fd > 2) close(fd);
  }
  // The parent ignores SIGPIPE, and an ignored signal stays ignored across exec; restoring the
  // default lets BrokenPipe and HeadThenClose runs end by SIGPIPE, as under a shell.
  std::signal(SIGPIPE, SIG_DFL);
  const std::string name = std::filesystem::path(path).filename().string();
  // argv[0] is the bare file name, not the path.
  std::vector<char*> argv{const_cast<char*>(name.c_str())};
  for (const std::string& argument : options.Arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(path.c_str(), argv.data());
  _exit(127);
}

// Feeds standard input and drains both outputs until the child closes them.
void Pump(const RunOptions& options, int inFd, int outFd, int errFd, RunResult& result,
          std::chrono::steady_clock::time_point deadline) {
  std::size_t written = 0;
  // With no bytes to send, stdin is closed at once, so the child sees end of file at its first
  // read.
  if (inFd >= 0 && options.Input.empty()) {
    close(inFd);
    inFd = -1;
  }
  char buffer[65536];
  // The loop ends when both outputs are closed or at the deadline; stdin that is not fully written
  // does not keep it going.
  while (outFd >= 0 || errFd >= 0) {
    // poll skips an entry with a negative descriptor, which is how closed streams drop out.
    pollfd fds[3] = {{inFd, POLLOUT, 0}, {outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.TimedOut = true;
      break;
    }
    if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    if (inFd >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
      // The write end is non-blocking, so this writes only what the pipe takes now and the rest
      // waits for the next POLLOUT. A failing write, such as one to a child that has exited,
      // closes stdin.
      ssize_t n = write(inFd, options.Input.data() + written, options.Input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 || written == options.Input.size()) {
        close(inFd);
        inFd = -1;
      }
    }
    for (int i = 1; i < 3; ++i) {
      int& fd = i == 1 ? outFd : errFd;
      if (fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      std::size_t want = sizeof buffer;
      // Never reads past HeadBytes: with 60 bytes already held it asks for 40, so Out ends at
      // exactly 100.
      if (i == 1 && options.Out == OutputKind::HeadThenClose) want = HeadBytes - result.Out.size();
      ssize_t n = read(fd, buffer, want);
      if (n > 0) {
        (i == 1 ? result.Out : result.Err).append(buffer, static_cast<std::size_t>(n));
      }
      // A read of 0 is end of file. Closing at HeadBytes acts as the reader going away, after
      // which the child's writes meet a pipe with no reader.
      if (n <= 0 ||
          (i == 1 && options.Out == OutputKind::HeadThenClose && result.Out.size() == HeadBytes)) {
        close(fd);
        fd = -1;
      }
    }
  }
  for (int fd : {inFd, outFd, errFd}) {
    if (fd >= 0) close(fd);
  }
}

}  // namespace

RunResult RunProgram(const std::string& path, const RunOptions& options) {
  std::signal(SIGPIPE, SIG_IGN);  // a child that ends early must not kill the test
  RunResult result;
  int in[2], out[2], err[2];
  // On failure the result keeps ExitStatus -1 and empty outputs.
  if (!Check(pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0 && pipe2(err, O_CLOEXEC) == 0,
             "pipe")) {
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + options.TimeLimit;
  pid_t pid = fork();
  if (!Check(pid >= 0, "fork")) return result;
  if (pid == 0) RunChild(path, options, in, out, err);

  // The parent closes the child's ends so that end of file arrives when the child, the only
  // remaining writer, closes them or exits.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // A non-blocking stdin lets Pump keep draining the outputs while the child is not reading, so
  // neither side waits forever when the pipes fill.
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  int outFd = out[0];
  if (options.Out == OutputKind::BrokenPipe) {  // the reader is gone before the first write
    close(outFd);
    outFd = -1;
  }
  // When stdin is not Bytes, the comma expression closes the write end and passes -1.
  Pump(options, options.In == InputKind::Bytes ? in[1] : (close(in[1]), -1), outFd, err[0], result,
       deadline);
  if (result.TimedOut) {
    // The killed child is still reaped below, so Signal reads SIGKILL and ExitStatus stays -1.
    kill(pid, SIGKILL);
    ADD_FAILURE() << path << ": killed after " << options.TimeLimit.count() << " ms";
  }
  int status = 0;
  rusage usage{};
  // Blocks until the child ends, retrying whenever a signal interrupts the wait.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  // Linux reports ru_maxrss in kilobytes.
  result.PeakRssKiB = usage.ru_maxrss;
  if (WIFEXITED(status)) result.ExitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.Signal = WTERMSIG(status);
  return result;
}

ScratchFolder MakeScratchFolder() {
  // mkdtemp replaces the six X characters in place and creates the folder for its owner only; if
  // it fails, the pattern is still returned and the test is marked failed.
  std::string pattern = (std::filesystem::temp_directory_path() / "transit-test-XXXXXX").string();
  Check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
  return {pattern};
}

void RemoveScratchFolder(const ScratchFolder& folder) { std::filesystem::remove_all(folder.Path); }

void WriteFile(const std::string& path, const std::string& bytes) {
  // Truncates an existing file; binary mode writes the bytes as given.
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  Check(static_cast<bool>(file), ("write " + path).c_str());
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  Check(static_cast<bool>(file), ("open " + path).c_str());
  std::ostringstream bytes;
  // Copies the whole stream, NUL bytes included.
  bytes << file.rdbuf();
  return bytes.str();
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }
