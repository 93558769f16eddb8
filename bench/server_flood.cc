// transit-server against hostile connections, for bench/server_flood.sh:
// for a while, some connections stream header lines as fast as they can
// (each reconnecting when cut) and many more send a header line every 2 s,
// each from an address of its own on the loopback, while a fresh request
// asks for /api/result every half second.  Prints the server's resident
// memory (sampled, and its peak from /proc), what became of the hostile
// connections, and how long the fresh requests took.
// Usage: server_flood PORT PID SECONDS FLOODS SLOW

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds FreshEvery{500};
constexpr std::chrono::seconds SlowLineEvery{2};
constexpr std::chrono::milliseconds SampleEvery{100};
constexpr std::chrono::seconds FreshWait{10};
constexpr std::size_t LineBytes = 1000;
constexpr int LinesPerSend = 64;

struct Options {
  int Port = 0;
  int Pid = 0;
  int Seconds = 0;
  int Floods = 0;
  int Slow = 0;
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "server_flood: %s\n", what.c_str());
  std::exit(1);
}

// A connection to 127.0.0.1:port from 127.a.b.c (the loopback is all of
// 127/8); -1 when it cannot be made.
int Connect(int port, std::uint32_t source, bool nonBlocking) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = htonl(source);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return -1;
  }
  if (nonBlocking) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

std::uint32_t Address(int a, int b, int c) {
  return (127u << 24) | (static_cast<std::uint32_t>(a) << 16) |
         (static_cast<std::uint32_t>(b) << 8) | static_cast<std::uint32_t>(c);
}

bool SendAll(int fd, const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t sent = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    at += static_cast<std::size_t>(sent);
  }
  return true;
}

struct FloodCount {
  std::atomic<long> Connections{0};
  std::atomic<long long> Bytes{0};
  std::atomic<long> Answered431{0};
};

// Streams header lines until the server stops taking them, again and again.
void Flood(const Options& options, int index, Clock::time_point end, FloodCount& count) {
  std::string block;
  for (int i = 0; i < LinesPerSend; ++i)
    block += "X-Flood: " + std::string(LineBytes, 'y') + "\r\n";
  while (Clock::now() < end) {
    const int fd = Connect(options.Port, Address(0, 1, 1 + index), false);
    if (fd < 0) continue;
    ++count.Connections;
    if (SendAll(fd, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n")) {
      while (Clock::now() < end && SendAll(fd, block))
        count.Bytes += static_cast<long long>(block.size());
    }
    char status[16] = {};
    pollfd p{.fd = fd, .events = POLLIN, .revents = 0};
    if (poll(&p, 1, 1000) > 0 && read(fd, status, sizeof status - 1) > 0 &&
        std::strncmp(status, "HTTP/1.1 431", 12) == 0) {
      ++count.Answered431;
    }
    close(fd);
  }
}

struct SlowCount {
  long Connections = 0;
  long Cut = 0;
  double SecondsToCut = 0;  // summed over those cut
};

struct SlowConnection {
  int Fd = -1;
  Clock::time_point Opened;
  int Lines = 0;
};

void OpenSlow(const Options& options, int index, SlowConnection& slow, SlowCount& count) {
  slow.Fd = Connect(options.Port, Address(0, 2 + index / 200, 1 + index % 200), true);
  slow.Opened = Clock::now();
  slow.Lines = 0;
  if (slow.Fd >= 0) {
    ++count.Connections;
    SendAll(slow.Fd, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
  }
}

// A header line every 2 s on each; a connection cut is counted and opened
// again.
void Trickle(const Options& options, Clock::time_point end, SlowCount& count) {
  std::vector<SlowConnection> slow(static_cast<std::size_t>(options.Slow));
  for (int i = 0; i < options.Slow; ++i)
    OpenSlow(options, i, slow[static_cast<std::size_t>(i)], count);
  while (Clock::now() < end) {
    for (int i = 0; i < options.Slow; ++i) {
      SlowConnection& one = slow[static_cast<std::size_t>(i)];
      char scrap[256];
      const ssize_t got = one.Fd >= 0 ? read(one.Fd, scrap, sizeof scrap) : 0;
      const bool cut = one.Fd < 0 || got == 0 || (got < 0 && errno != EAGAIN) ||
                       !SendAll(one.Fd, "X-Slow-" + std::to_string(one.Lines++) + ": 1\r\n");
      if (!cut) continue;
      if (one.Fd >= 0) {
        ++count.Cut;
        count.SecondsToCut += std::chrono::duration<double>(Clock::now() - one.Opened).count();
        close(one.Fd);
      }
      OpenSlow(options, i, one, count);
    }
    std::this_thread::sleep_for(SlowLineEvery);
  }
  for (const SlowConnection& one : slow) {
    if (one.Fd >= 0) close(one.Fd);
  }
}

// The fresh request: its time in seconds, or -1 when no 200 came.
double Fresh(const Options& options) {
  const Clock::time_point start = Clock::now();
  const int fd = Connect(options.Port, Address(0, 9, 1), false);
  if (fd < 0) return -1;
  std::string answer;
  if (SendAll(fd, "GET /api/result HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")) {
    while (Clock::now() - start < FreshWait) {
      pollfd p{.fd = fd, .events = POLLIN, .revents = 0};
      if (poll(&p, 1, 1000) <= 0) continue;
      char buffer[4096];
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(got));
    }
  }
  close(fd);
  if (!answer.starts_with("HTTP/1.1 200 ")) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A field of /proc/PID/status, in KiB.
long StatusKiB(int pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field + ":")) return std::atol(line.c_str() + field.size() + 1);
  }
  return -1;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) Fail("usage: server_flood PORT PID SECONDS FLOODS SLOW");
  const Options options{.Port = std::atoi(argv[1]),
                        .Pid = std::atoi(argv[2]),
                        .Seconds = std::atoi(argv[3]),
                        .Floods = std::atoi(argv[4]),
                        .Slow = std::atoi(argv[5])};
  const long startRss = StatusKiB(options.Pid, "VmRSS");
  if (startRss < 0) Fail("no process " + std::to_string(options.Pid));
  const Clock::time_point end = Clock::now() + std::chrono::seconds(options.Seconds);
  FloodCount floods;
  SlowCount slow;
  std::vector<std::thread> threads;
  for (int i = 0; i < options.Floods; ++i) {
    threads.emplace_back(Flood, std::cref(options), i, end, std::ref(floods));
  }
  threads.emplace_back(Trickle, std::cref(options), end, std::ref(slow));
  std::vector<double> fresh;
  long failed = 0;
  long highestRss = startRss;
  Clock::time_point nextFresh = Clock::now();
  while (Clock::now() < end) {
    highestRss = std::max(highestRss, StatusKiB(options.Pid, "VmRSS"));
    if (Clock::now() >= nextFresh) {
      const double seconds = Fresh(options);
      if (seconds < 0) ++failed;
      if (seconds >= 0) fresh.push_back(seconds);
      nextFresh += FreshEvery;
    }
    std::this_thread::sleep_for(SampleEvery);
  }
  for (std::thread& thread : threads) thread.join();
  std::printf("  %d s, %d floods of header lines, %d connections of a line each 2 s\n",
              options.Seconds, options.Floods, options.Slow);
  std::printf("  server's memory before      %ld KiB\n", startRss);
  std::printf("  highest sampled (VmRSS)     %ld KiB\n", highestRss);
  std::printf("  peak (VmHWM)                %ld KiB\n", StatusKiB(options.Pid, "VmHWM"));
  std::printf("  floods: %ld connections, %.1f MiB written to them, %ld answered 431\n",
              floods.Connections.load(), static_cast<double>(floods.Bytes.load()) / (1 << 20),
              floods.Answered431.load());
  std::printf("  slow: %ld connections, %ld cut, %.1f s to the cut on average\n", slow.Connections,
              slow.Cut, slow.Cut > 0 ? slow.SecondsToCut / static_cast<double>(slow.Cut) : 0.0);
  std::printf(
      "  fresh requests: %zu answered 200, %ld not; 50th / 100th percentile %.1f / %.1f ms\n",
      fresh.size(), failed, 1000 * Percentile(fresh, 0.5), 1000 * Percentile(fresh, 1.0));
  return 0;
}
