// transit-server's HTTP layer as a process: raw bytes on sockets of the
// loopback, each from a source address of its own where a limit counts per
// address, and the answers compared whole.  The bodies expected are the
// router's own refusals, written here by hand from its messages.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include "tests/process.h"
#include "tests/server_process.h"
#include "tests/site_keys.h"

namespace TRANSIT_TEST_FILE {

using Clock = std::chrono::steady_clock;

constexpr std::size_t ReadChunk = 4096;
const std::string Host = "Host: 127.0.0.1\r\n";
const std::string Refused = "{\"error\": \"the request is refused\", \"field\": \"\"}\n";
const std::string TooLarge = "{\"error\": \"the body is over 64 KiB\", \"field\": \"\"}\n";
const std::string HeadersOver =
    "{\"error\": \"the headers are over their limit\", \"field\": \"\"}\n";
const std::string Busy =
    "{\"error\": \"the server is busy: try again in a moment\", \"field\": \"\"}\n";

// A campaign of timings made by init, served until the test ends.
struct Served {
  ScratchFolder Folder = MakeScratchFolder();
  ServerProcess Server;
  int Port = 0;

  explicit Served(const std::vector<std::string>& options = {}) {
    const std::string db = Folder.Path + "/campaign.db";
    const RunResult init =
        RunProgram(SERVER_BINARY, {.Arguments = {"init", "--db", db, "--date", "2004-06-08",
                                                 "--kind", "timings", "--title", "Schools"},
                                   .WorkingDirectory = Folder.Path});
    EXPECT_EQ(init.ExitStatus, 0) << init.Err;
    if (StartServer(SERVER_BINARY, db, options, Folder.Path, Server)) Port = Server.Port;
  }
  ~Served() {
    const ServerEnd end = StopServer(Server);
    EXPECT_EQ(end.ExitStatus, 0) << ServerErrors(Server);
    EXPECT_FALSE(end.TimedOut);
    EXPECT_EQ(ServerErrors(Server), "");
    RemoveScratchFolder(Folder);
  }
};

// A connection to the server from 127.0.0.source (the whole of 127/8 is the
// loopback); Fd -1 when it cannot be made.
struct Connection {
  int Fd = -1;
  Connection(int port, int source) {
    Fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(INADDR_LOOPBACK - 1 + static_cast<std::uint32_t>(source));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (Fd >= 0 && (bind(Fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
                    connect(Fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)) {
      close(Fd);
      Fd = -1;
    }
  }
  ~Connection() {
    if (Fd >= 0) close(Fd);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
};

bool Send(const Connection& connection, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(connection.Fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// What the server sent until it closed the connection, or until wait ran
// out (Closed false then).
struct Received {
  std::string Bytes;
  bool Closed = false;
};

Received ReadUntilClosed(const Connection& connection,
                         std::chrono::milliseconds wait = ServerWait) {
  Received received;
  const Clock::time_point deadline = Clock::now() + wait;
  while (Clock::now() < deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{.fd = connection.Fd, .events = POLLIN, .revents = 0};
    const int ready = poll(&p, 1, static_cast<int>(std::max<long long>(left, 1)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[ReadChunk];
    const ssize_t got = read(connection.Fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      received.Closed = true;
      break;
    }
    received.Bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return received;
}

// The body of an answer: what follows its blank line.
std::string BodyOf(const std::string& answer) {
  const std::size_t end = answer.find("\r\n\r\n");
  return end == std::string::npos ? "" : answer.substr(end + 4);
}

// One request on a fresh connection from source, the whole answer read.
Received AskOnce(int port, int source, const std::string& bytes) {
  const Connection connection(port, source);
  if (connection.Fd < 0 || !Send(connection, bytes)) return {};
  return ReadUntilClosed(connection);
}

TEST(ServerHttp, AmbiguousFramingIsRefusedWith400AndClosed) {
  Served served;
  ASSERT_GT(served.Port, 0);
  const std::string post =
      "POST /api/entries HTTP/1.1\r\n" + Host + "Content-Type: application/json\r\n";
  const struct {
    std::string Headers;
    bool Ours;  // the router's JSON refusal, else the transport's own page
  } cases[] = {
      {"Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", true},
      {"Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", true},
      {"Content-Length: 5\r\nTransfer-Encoding : chunked\r\n", true},
      {"Transfer-Encoding : chunked\r\n", true},
      {"Transfer-Encoding: gzip, chunked\r\n", true},
      {"Transfer-Encoding: identity\r\n", true},
      {"Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", true},
      {"Content-Length: 5\r\nContent-Length: 5\r\n", true},
      {"Content-Length: 5x\r\n", false},
      {"Content-Length: -5\r\n", false},
  };
  for (const auto& c : cases) {
    const Received answer = AskOnce(served.Port, 1, post + c.Headers + "\r\n0\r\n\r\n");
    EXPECT_TRUE(answer.Bytes.starts_with("HTTP/1.1 400 ")) << c.Headers << answer.Bytes;
    EXPECT_TRUE(answer.Closed) << c.Headers;
    if (c.Ours) {
      EXPECT_EQ(BodyOf(answer.Bytes), Refused) << c.Headers;
    }
  }
}

TEST(ServerHttp, ABodyOverItsLimitIsRefusedWith413AndClosed) {
  Served served;
  ASSERT_GT(served.Port, 0);
  constexpr std::size_t Limit = 64 * 1024;
  const std::string post =
      "POST /api/entries HTTP/1.1\r\n" + Host + "Content-Type: application/json\r\n";
  const auto declared = [&post](std::size_t size) {
    return post + "Connection: close\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n" +
           std::string(size, ' ');
  };
  // A body of exactly the limit reaches the route (which finds no JSON in it).
  const Received whole = AskOnce(served.Port, 1, declared(Limit));
  EXPECT_TRUE(whole.Bytes.starts_with("HTTP/1.1 400 ")) << whole.Bytes;
  EXPECT_NE(BodyOf(whole.Bytes), TooLarge);
  // One byte more, or a length announced far over it with no body sent.
  // (A length past 64 bits is the transport's own refusal.)
  const struct {
    std::string Request;
    bool Ours;
  } over[] = {{declared(Limit + 1), true},
              {post + "Content-Length: 1000000000\r\n\r\n", true},
              {post + "Content-Length: 99999999999999999999999\r\n\r\n", false}};
  for (const auto& c : over) {
    const Received answer = AskOnce(served.Port, 1, c.Request);
    EXPECT_TRUE(answer.Bytes.starts_with("HTTP/1.1 413 ")) << answer.Bytes;
    if (c.Ours) {
      EXPECT_EQ(BodyOf(answer.Bytes), TooLarge);
    }
    EXPECT_TRUE(answer.Closed);
  }
  // Chunks of 32 KiB that pass the limit with the third.
  std::string chunked = post + "Transfer-Encoding: chunked\r\n\r\n";
  for (int i = 0; i < 3; ++i) chunked += "8000\r\n" + std::string(Limit / 2, ' ') + "\r\n";
  const Received answer = AskOnce(served.Port, 1, chunked + "0\r\n\r\n");
  EXPECT_TRUE(answer.Bytes.starts_with("HTTP/1.1 413 ")) << answer.Bytes;
  EXPECT_EQ(BodyOf(answer.Bytes), TooLarge);
  EXPECT_TRUE(answer.Closed);
}

TEST(ServerHttp, AFloodOfHeadersIsCutOffAnswered431) {
  Served served;
  ASSERT_GT(served.Port, 0);
  // Too many small fields: the router's refusal.
  std::string many = "GET /api/result HTTP/1.1\r\n" + Host;
  for (int i = 0; i < 150; ++i) many += "X-Field-" + std::to_string(i) + ": 1\r\n";
  const Received counted = AskOnce(served.Port, 1, many + "\r\n");
  EXPECT_TRUE(counted.Bytes.starts_with("HTTP/1.1 431 ")) << counted.Bytes;
  EXPECT_EQ(BodyOf(counted.Bytes), HeadersOver);
  EXPECT_TRUE(counted.Closed);
  // Header lines without end: the server answers and stops reading long
  // before 16 MiB are sent (the send then fails, or the answer is there).
  const Connection flood(served.Port, 2);
  ASSERT_GE(flood.Fd, 0);
  Send(flood, "GET / HTTP/1.1\r\n" + Host);
  const std::string line = "X-Flood: " + std::string(1000, 'y') + "\r\n";
  std::string block;
  for (int i = 0; i < 64; ++i) block += line;
  bool refused = false;
  for (int i = 0; i < 256 && !refused; ++i) refused = !Send(flood, block);
  const Received answer = ReadUntilClosed(flood);
  EXPECT_TRUE(refused || answer.Closed);
  if (!answer.Bytes.empty()) {
    EXPECT_TRUE(answer.Bytes.starts_with("HTTP/1.1 431 ")) << answer.Bytes;
  }
  // And the server goes on answering.
  EXPECT_TRUE(
      AskOnce(served.Port, 3, "GET /api/result HTTP/1.1\r\n" + Host + "Connection: close\r\n\r\n")
          .Bytes.starts_with("HTTP/1.1 200 "));
}

TEST(ServerHttp, HeadersTrickledInAreCutOffWhileOthersAreAnswered) {
  Served served;
  ASSERT_GT(served.Port, 0);
  const Connection slow(served.Port, 1);
  ASSERT_GE(slow.Fd, 0);
  ASSERT_TRUE(Send(slow, "GET / HTTP/1.1\r\n" + Host));
  // A line every 2 s: never silent for the 5 s that let an idle connection
  // go, but never whole within the 10 s a request has.
  int lines = 0;
  Received cut;
  while (lines < 10 && !cut.Closed) {
    Send(slow, "X-Slow-" + std::to_string(lines) + ": 1\r\n");
    ++lines;
    const Received fresh = AskOnce(
        served.Port, 2, "GET /api/result HTTP/1.1\r\n" + Host + "Connection: close\r\n\r\n");
    EXPECT_TRUE(fresh.Bytes.starts_with("HTTP/1.1 200 ")) << lines;
    cut = ReadUntilClosed(slow, std::chrono::seconds(2));
  }
  EXPECT_TRUE(cut.Closed);
  // Answered 408 with the headers of every answer, written by hand from
  // the router's list; the Date is the moment's.
  const std::string status = "HTTP/1.1 408 Request Timeout\r\nDate: ";
  EXPECT_TRUE(cut.Bytes.starts_with(status)) << cut.Bytes;
  const std::size_t dateEnd = cut.Bytes.find("\r\n", status.size());
  ASSERT_NE(dateEnd, std::string::npos) << cut.Bytes;
  const std::string late =
      "{\"error\": \"the request did not come whole within 10 s\", \"field\": \"\"}\n";
  EXPECT_EQ(cut.Bytes.substr(dateEnd),
            "\r\nConnection: close\r\n"
            "Content-Security-Policy: default-src 'self'; style-src 'self' 'unsafe-inline'; "
            "frame-ancestors 'none'\r\n"
            "X-Content-Type-Options: nosniff\r\nReferrer-Policy: same-origin\r\n"
            "X-Frame-Options: DENY\r\nCache-Control: no-store\r\n"
            "Content-Type: application/json; charset=utf-8\r\nContent-Length: " +
                std::to_string(late.size()) + "\r\n\r\n" + late);
  EXPECT_GE(lines, 4);  // not cut before it had been slow for 8 s
  EXPECT_LE(lines, 7);  // and cut by 14 s
}

// A connection from source whose first request has been answered, so
// that the server counts it, then left open (kept alive).
std::unique_ptr<Connection> Counted(int port, int source) {
  auto connection = std::make_unique<Connection>(port, source);
  if (connection->Fd < 0 || !Send(*connection, "GET /api/result HTTP/1.1\r\n" + Host + "\r\n")) {
    return connection;
  }
  std::string answer;
  while (!answer.ends_with("}\n")) {
    char buffer[ReadChunk];
    pollfd p{.fd = connection->Fd, .events = POLLIN, .revents = 0};
    if (poll(&p, 1, static_cast<int>(ServerWait / std::chrono::milliseconds(1))) <= 0) break;
    const ssize_t got = read(connection->Fd, buffer, sizeof buffer);
    if (got <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 ")) << source << ": " << answer;
  return connection;
}

TEST(ServerHttp, ConnectionsAreLimitedPerAddressAndInAll) {
  Served served;
  ASSERT_GT(served.Port, 0);
  const std::string ask = "GET /api/result HTTP/1.1\r\n" + Host + "Connection: close\r\n\r\n";
  // 128 connections of one address: the next of that address is closed
  // unanswered, one of another address answered.
  std::vector<std::unique_ptr<Connection>> open;
  for (int i = 0; i < 128; ++i) open.push_back(Counted(served.Port, 10));
  const Received over = AskOnce(served.Port, 10, ask);
  EXPECT_TRUE(over.Closed);
  EXPECT_EQ(over.Bytes, "");
  EXPECT_TRUE(AskOnce(served.Port, 11, ask).Bytes.starts_with("HTTP/1.1 200 "));
  // 512 open in all: the next request is answered 503 and closed.
  for (int source = 11; source < 14; ++source) {
    for (int i = 0; i < 128; ++i) open.push_back(Counted(served.Port, source));
  }
  const Received busy = AskOnce(served.Port, 14, ask);
  EXPECT_TRUE(busy.Bytes.starts_with("HTTP/1.1 503 ")) << busy.Bytes;
  EXPECT_EQ(BodyOf(busy.Bytes), Busy);
  EXPECT_TRUE(busy.Closed);
  // Let go, they leave room again (the server sees them close at once).
  open.clear();
  const Clock::time_point deadline = Clock::now() + ServerWait;
  Received again;
  while (Clock::now() < deadline && !again.Bytes.starts_with("HTTP/1.1 200 ")) {
    again = AskOnce(served.Port, 14, ask);
  }
  EXPECT_TRUE(again.Bytes.starts_with("HTTP/1.1 200 ")) << again.Bytes;
}

TEST(ServerHttp, PipelinedRequestsAreEachAnsweredInOrder) {
  Served served;
  ASSERT_GT(served.Port, 0);
  const std::string entry =
      R"({"observer": "Anna", "latitude": 52.16, "longitude": 4.49, "contact": "I",)"
      R"( "time": "05:20:41.5"})";
  std::string key;
  RegisterSite(served.Port, R"({"observer": "Anna", "latitude": 52.16, "longitude": 4.49})", key);
  ASSERT_FALSE(key.empty());
  const std::string bytes =
      "POST /api/entries HTTP/1.1\r\n" + Host + "Authorization: Bearer " + key +
      "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(entry.size()) +
      "\r\n\r\n" + entry + "GET /api/entries HTTP/1.1\r\n" + Host +
      "\r\nGET /nowhere HTTP/1.1\r\n" + Host + "Connection: close\r\n\r\n";
  const Received answer = AskOnce(served.Port, 1, bytes);
  EXPECT_TRUE(answer.Closed);
  const std::size_t created = answer.Bytes.find("HTTP/1.1 201 ");
  const std::size_t listed = answer.Bytes.find("HTTP/1.1 200 ");
  const std::size_t missing = answer.Bytes.find("HTTP/1.1 404 ");
  EXPECT_EQ(created, 0u) << answer.Bytes;
  ASSERT_NE(listed, std::string::npos) << answer.Bytes;
  ASSERT_NE(missing, std::string::npos) << answer.Bytes;
  EXPECT_LT(listed, missing);
  EXPECT_NE(answer.Bytes.substr(listed, missing - listed).find("{\"entries\": ["),
            std::string::npos)
      << answer.Bytes;
  EXPECT_TRUE(answer.Bytes.ends_with("{\"error\": \"not found\", \"field\": \"\"}\n"));
}

TEST(ServerHttp, RangesAreIgnoredAndHeadHasNoBody) {
  Served served;
  ASSERT_GT(served.Port, 0);
  const auto get = [&served](const std::string& method, const std::string& extra) {
    return AskOnce(
               served.Port, 1,
               method + " /api/result HTTP/1.1\r\n" + Host + extra + "Connection: close\r\n\r\n")
        .Bytes;
  };
  const std::string plain = get("GET", "");
  ASSERT_TRUE(plain.starts_with("HTTP/1.1 200 ")) << plain;
  const std::string body = BodyOf(plain);
  ASSERT_FALSE(body.empty());
  // Many small ranges of one request once made an answer of many times
  // the body.
  std::string many = "bytes=0-0";
  for (int i = 1; i < 2700; ++i)
    many += "," + std::to_string(i % 200) + "-" + std::to_string(i % 200);
  for (const std::string& range :
       {std::string("bytes=0-1"), std::string("bytes=0-1,3-4"), std::string("bytes=-5"), many}) {
    const std::string ranged = get("GET", "Range: " + range + "\r\n");
    EXPECT_TRUE(ranged.starts_with("HTTP/1.1 200 ")) << range << ": " << ranged.substr(0, 40);
    EXPECT_EQ(BodyOf(ranged), body) << range;
    EXPECT_EQ(ranged.find("multipart"), std::string::npos) << range;
  }
  const std::string head = get("HEAD", "");
  EXPECT_TRUE(head.starts_with("HTTP/1.1 200 ")) << head;
  EXPECT_TRUE(head.ends_with("\r\n\r\n")) << head;
  EXPECT_NE(head.find("Content-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos)
      << head;
}

// The text of a gzip member, by zlib with its wrapper checked; "" when it
// is none.
std::string Gunzip(const std::string& member) {
  z_stream stream{};
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return "";
  std::string out(1 << 22, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(member.data()));
  stream.avail_in = static_cast<uInt>(member.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return status == Z_STREAM_END ? out : "";
}

// The result page and the entries come gzipped to a reader that takes
// gzip, plain to one that does not, the two the same text; the pages of
// entries are asked for by number.
TEST(ServerHttp, ResultIsGzippedForThoseWhoTakeItAndPaged) {
  Served served;
  ASSERT_GT(served.Port, 0);
  for (const std::string path : {"/result", "/api/entries", "/result?page=1"}) {
    const HttpAnswer plain = Get(served.Port, path);
    const HttpAnswer zipped = Get(served.Port, path, {{"Accept-Encoding", "br, gzip;q=0.8"}});
    ASSERT_EQ(plain.Status, 200) << path;
    ASSERT_EQ(zipped.Status, 200) << path;
    EXPECT_EQ(HeaderOf(plain, "content-encoding"), "") << path;
    // The pages are also in the reader's language.
    const std::string vary =
        path == "/api/entries" ? "Accept-Encoding" : "Accept-Encoding, Accept-Language, Cookie";
    EXPECT_EQ(HeaderOf(plain, "vary"), vary) << path;
    EXPECT_EQ(HeaderOf(zipped, "vary"), vary) << path;
    if (path == "/api/entries") {
      // Too short to gain from compressing: plain to both.
      EXPECT_EQ(zipped.Body, "{\"entries\": [], \"revision\": 0}\n");
      continue;
    }
    EXPECT_EQ(HeaderOf(zipped, "content-encoding"), "gzip") << path;
    EXPECT_EQ(Gunzip(zipped.Body), plain.Body) << path;
    EXPECT_NE(plain.Body.find("<h1>The result so far</h1>"), std::string::npos) << path;
  }
  EXPECT_EQ(Get(served.Port, "/api/entries?page=1").Body,
            "{\"entries\": [], \"revision\": 0, \"page\": 1, \"pages\": 1, \"per_page\": "
            "200}\n");
  EXPECT_EQ(Get(served.Port, "/api/entries?page=2").Status, 404);
  EXPECT_EQ(Get(served.Port, "/api/entries?page=one").Status, 400);
  EXPECT_EQ(Get(served.Port, "/result?page=2").Status, 404);
  EXPECT_EQ(Get(served.Port, "/result?page=-1").Status, 400);
}

}  // namespace TRANSIT_TEST_FILE
