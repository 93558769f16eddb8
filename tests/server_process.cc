#include "tests/server_process.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

namespace {

constexpr std::string_view ListeningPrefix = "transit-server: listening on http://127.0.0.1:";
constexpr std::chrono::milliseconds PollStep{20};
constexpr std::size_t ReadChunk = 4096;

long long MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                               std::chrono::steady_clock::now())
      .count();
}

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

std::string Lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

bool StartServer(const std::string& binary, const std::string& db,
                 const std::vector<std::string>& arguments, const std::string& folder,
                 ServerProcess& server) {
  server = {};
  static int started = 0;
  server.ErrPath = folder + "/server-" + std::to_string(++started) + ".err";
  std::vector<std::string> argv{"transit-server", "--db", db, "--listen", "127.0.0.1:0"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return false;
  }
  const pid_t pid = fork();
  if (pid == 0) RunServerChild(binary, argv, out, server.ErrPath);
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

std::string HeaderOf(const HttpAnswer& answer, const std::string& name) {
  const auto found = answer.Headers.find(name);
  return found == answer.Headers.end() ? "" : found->second;
}

HttpAnswer Ask(int port, const HttpRequest& request) {
  httplib::Client client("127.0.0.1", port);
  const auto wait = std::chrono::duration_cast<std::chrono::seconds>(ServerWait).count();
  client.set_connection_timeout(wait);
  client.set_read_timeout(wait);
  client.set_write_timeout(wait);
  client.set_follow_location(false);
  client.set_keep_alive(false);
  httplib::Request req;
  req.method = request.Method;
  req.path = request.Path;
  req.body = request.Body;
  for (const auto& [name, value] : request.Headers) req.headers.emplace(name, value);
  if (!request.ContentType.empty()) req.headers.emplace("Content-Type", request.ContentType);
  const httplib::Result result = client.send(req);
  HttpAnswer answer;
  if (!result) {
    answer.Error = httplib::to_string(result.error());
    return answer;
  }
  answer.Status = result->status;
  answer.Body = result->body;
  for (const auto& [name, value] : result->headers) answer.Headers.emplace(Lowercase(name), value);
  return answer;
}

HttpAnswer Get(int port, const std::string& path,
               const std::map<std::string, std::string>& headers) {
  return Ask(port, {.Method = "GET", .Path = path, .Headers = headers});
}

HttpAnswer PostJson(int port, const std::string& path, const std::string& json,
                    const std::map<std::string, std::string>& headers) {
  return Ask(port, {.Method = "POST",
                    .Path = path,
                    .Body = json,
                    .ContentType = "application/json",
                    .Headers = headers});
}

HttpAnswer PostForm(int port, const std::string& path, const std::string& urlencoded,
                    const std::map<std::string, std::string>& headers) {
  return Ask(port, {.Method = "POST",
                    .Path = path,
                    .Body = urlencoded,
                    .ContentType = "application/x-www-form-urlencoded",
                    .Headers = headers});
}

std::string AskRaw(int port, const std::string& bytes) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return "";
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size())) {
    const auto deadline = std::chrono::steady_clock::now() + ServerWait;
    while (MillisecondsLeft(deadline) > 0) {
      pollfd p{.fd = fd, .events = POLLIN, .revents = 0};
      if (poll(&p, 1, static_cast<int>(MillisecondsLeft(deadline))) <= 0) break;
      char buffer[ReadChunk];
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(got));
    }
  }
  close(fd);
  return answer;
}

std::string FormEncoded(const std::string& value) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string text;
  for (const unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      text += static_cast<char>(c);
    } else {
      text += '%';
      text += Hex[c >> 4];
      text += Hex[c & 0xF];
    }
  }
  return text;
}
