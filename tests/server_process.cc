/*
 * Starts transit-server as a child process, learns its port from the first line it writes, and
 * stops it by a signal, with every wait bounded by ServerWait. StartServer forks; the child sends
 * its standard output into a pipe, its standard error into a file and reads standard input from
 * /dev/null before execv, while the parent reads the pipe for the listening line. StopServer and
 * KillServer both go through SignalAndWait, which polls waitpid and falls back to SIGKILL. A
 * ServerProcess keeps the pid and the pipe's read end until the process is reaped, when both are
 * cleared. CsvRowsAsJson turns CSV records into JSON bodies named by the header.
 */
#include "tests/server_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

constexpr std::string_view ListeningPrefix = "transit-server: listening on http://127.0.0.1:";
constexpr std::chrono::milliseconds PollStep{20};
// This runs only in the forked child. Both ends of the pipe are closed after dup2, so only
// standard output holds the write end and the parent sees end of file when the server ends.
// SIGPIPE is reset to its default because an ignored disposition would be kept across execv.
// Status 127 reports that execv failed.
[[noreturn]] void RunServerChild(const std::string& binary, const std::vector<std::string>& argv,
                                 int out[2], const std::string& errPath) {
  dup2(out[1], STDOUT_FILENO);
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (err >= 0) dup2(err, STDERR_FILENO);
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null >= 0) dup2(null, STDIN_FILENO);
  close(out[0]);
  close(out[1]);
  std::signal(SIGPIPE, SIG_DFL);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(binary.c_str(), args.data());
  _exit(127);
}

// The first line the server writes, read within the deadline.
std::string ReadFirstLine(int fd, std::chrono::steady_clock::time_point deadline) {
  std::string line;
  while (line.find('\n') == std::string::npos) {
    const long long left = MillisecondsLeft(deadline);
    if (left <= 0) break;
    pollfd p{.fd = fd, .events = POLLIN, .revents = 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[ReadChunk];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    line.append(buffer, static_cast<std::size_t>(got));
  }
  return line;
}

// Waits for the process to end until the deadline; true when it has.
bool WaitUntil(ServerProcess& server, ServerEnd& end,
               std::chrono::steady_clock::time_point deadline) {
  while (true) {
    int status = 0;
    const pid_t done = waitpid(server.Pid, &status, WNOHANG);
    if (done == server.Pid) {
      if (WIFEXITED(status)) end.ExitStatus = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) end.Signal = WTERMSIG(status);
      server.Pid = -1;
      if (server.OutFd >= 0) close(server.OutFd);
      server.OutFd = -1;
      return true;
    }
    if (done < 0 && errno != EINTR) {
      ADD_FAILURE() << "waitpid: " << std::strerror(errno);
      server.Pid = -1;
      return true;
    }
    if (MillisecondsLeft(deadline) <= 0) return false;
    std::this_thread::sleep_for(PollStep);
  }
}

// A pid below 0 gives a ServerEnd with its defaults. If the signal does not end the process within
// ServerWait, TimedOut is set, SIGKILL is sent, and a second wait follows.
ServerEnd SignalAndWait(ServerProcess& server, int signal) {
  ServerEnd end;
  if (server.Pid < 0) return end;
  kill(server.Pid, signal);
  if (WaitUntil(server, end, std::chrono::steady_clock::now() + ServerWait)) return end;
  end.TimedOut = true;
  kill(server.Pid, SIGKILL);
  WaitUntil(server, end, std::chrono::steady_clock::now() + ServerWait);
  return end;
}

}  // namespace

bool StartServer(const std::string& binary, const std::string& db,
                 const std::vector<std::string>& arguments, const std::string& folder,
                 ServerProcess& server) {
  // The struct is reset so that no field from an earlier run is left over.
  server = {};
  // The counter gives each server started by the test process its own error file, such as
  // server-1.err and then server-2.err.
  static int started = 0;
  server.ErrPath = folder + "/server-" + std::to_string(++started) + ".err";
  // Port 0 lets the kernel choose a free port, which the server then names in its first line.
  std::vector<std::string> argv{"transit-server", "--db", db, "--listen", "127.0.0.1:0"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  int out[2];
  // O_CLOEXEC keeps the pipe out of any other program the test process starts; the copies the
  // child makes with dup2 are not close-on-exec.
  if (pipe2(out, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return false;
  }
  const pid_t pid = fork();
  if (pid == 0) RunServerChild(binary, argv, out, server.ErrPath);
  // The parent closes the write end at once, so that its reads see end of file when the child
  // exits.
  close(out[1]);
  if (pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    close(out[0]);
    return false;
  }
  server.Pid = pid;
  server.OutFd = out[0];
  std::string line = ReadFirstLine(server.OutFd, std::chrono::steady_clock::now() + ServerWait);
  const bool whole = line.size() > ListeningPrefix.size() && line.back() == '\n' &&
                     line.starts_with(ListeningPrefix) && line.ends_with("/\n");
  if (whole) {
    line.pop_back();
    server.Listening = line;
    server.Port = std::atoi(line.c_str() + ListeningPrefix.size());
  }
  // On failure the child is killed and reaped before false is returned, so no server outlives the
  // call.
  if (!whole || server.Port <= 0) {
    KillServer(server);
    ADD_FAILURE() << "transit-server did not say where it listens; its standard output: \"" << line
                  << "\"; its standard error: \"" << ServerErrors(server) << "\"";
    return false;
  }
  return true;
}

ServerEnd StopServer(ServerProcess& server) { return SignalAndWait(server, SIGTERM); }

ServerEnd KillServer(ServerProcess& server) { return SignalAndWait(server, SIGKILL); }

std::string ServerErrors(const ServerProcess& server) {
  std::ifstream in(server.ErrPath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Unlike the organiser test's reader, this one names each field by the header's column and leaves
// out empty fields. Fields beyond the header's count are dropped, and the header line does not
// count toward count.
std::vector<std::string> CsvRowsAsJson(const std::string& path, std::size_t count) {
  std::ifstream in(path);
  std::vector<std::string> header, bodies;
  for (std::string line; std::getline(in, line) && bodies.size() < count;) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    if (header.empty()) {
      header = fields;
      continue;
    }
    std::string body = "{";
    for (std::size_t i = 0; i < fields.size() && i < header.size(); ++i) {
      if (fields[i].empty()) continue;
      body +=
          std::string(body.size() > 1 ? ", " : "") + "\"" + header[i] + "\": \"" + fields[i] + "\"";
    }
    bodies.push_back(body + "}");
  }
  return bodies;
}
