/*
 * Builds HTTP/1.1 request bytes, sends them over one fresh loopback TCP connection per call, and
 * reads the reply until the server closes the connection. Ask writes the request, and Exchange
 * does the socket work under the AnswerWait deadline that MillisecondsLeft counts down.
 * ParseAnswer then splits the raw reply into a status, lower-cased headers and a body checked
 * against Content-Length. Get, PostJson and PostForm only fill an HttpRequest for Ask, while
 * AskRaw hands the caller's bytes to Exchange unchanged and drops its error text.
 */
#include "tests/http_client.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Each char goes through unsigned char so std::tolower never sees a negative value from a byte
// above 0x7F; header names are stored this way so lookups can use lower case.
std::string Lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Writes bytes to a fresh connection to 127.0.0.1:port and reads all that
// comes back until the server closes it, bounded by AnswerWait; error says
// what failed ("" when nothing did).
std::string Exchange(int port, std::string_view bytes, std::string& error) {
  // SOCK_CLOEXEC keeps the socket from being inherited across an exec.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return "";
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    error = std::string("connect: ") + std::strerror(errno);
    close(fd);
    return "";
  }
  // Loops until every byte is written; MSG_NOSIGNAL turns a connection the server already closed
  // into an error return instead of a SIGPIPE.
  for (std::size_t sent = 0; sent < bytes.size();) {
    const ssize_t wrote = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;  // the server may answer before it reads it all
    sent += static_cast<std::size_t>(wrote);
  }
  // One deadline covers all the reads, so a server that sends a few bytes at a time still ends the
  // wait at AnswerWait after the sending.
  const auto deadline = std::chrono::steady_clock::now() + AnswerWait;
  while (true) {
    // MillisecondsLeft truncates, so with 0.9 ms left it gives 0 and the wait ends here rather
    // than polling with a zero timeout.
    if (MillisecondsLeft(deadline) <= 0) {
      error = "no end of the answer within the wait";
      break;
    }
    pollfd p{.fd = fd, .events = POLLIN, .revents = 0};
    const int ready = poll(&p, 1, static_cast<int>(MillisecondsLeft(deadline)));
    if (ready < 0 && errno == EINTR) continue;
    // A poll timeout returns 0 and loops back to the deadline check, which then sets the error.
    if (ready <= 0) continue;
    char buffer[ReadChunk];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // A read error counts only when nothing has come yet; after some bytes it just ends the
    // answer, which is parsed as it stands.
    if (got < 0 && answer.empty()) error = std::string("read: ") + std::strerror(errno);
    // A read of 0 is the server closing the connection, the normal end of an answer.
    if (got <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  // Makes sure an empty answer always carries an error, so Ask never parses an empty reply.
  if (answer.empty() && error.empty()) error = "the connection closed without an answer";
  return answer;
}

// Strips only spaces and tabs, the whitespace allowed around a header value.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Reads an answer of HTTP/1.1 whole: its status line, its headers and a
// body of the Content-Length it names (the server sends no other kind; an
// answer to HEAD names the length of the body it leaves out).
bool ParseAnswer(const std::string& raw, bool head, HttpAnswer& answer) {
  static constexpr std::string_view Version = "HTTP/1.1 ";
  const std::size_t headersEnd = raw.find("\r\n\r\n");
  if (!raw.starts_with(Version) || headersEnd == std::string::npos) return false;
  // atoi stops at the space after the code: "200 OK" gives 200.
  answer.Status = std::atoi(raw.c_str() + Version.size());
  std::size_t at = raw.find("\r\n") + 2;
  // headersEnd is the CRLF of the last header line, so the loop stops once at passes it. With no
  // headers, the status line's CRLF is headersEnd and the loop does not run. For "HTTP/1.1 200
  // OK", CRLF, "A: b", CRLF, CRLF, headersEnd is 21; the loop reads "A: b" from 17 and sets at to
  // 23.
  while (at < headersEnd + 2) {
    const std::size_t end = raw.find("\r\n", at);
    const std::string_view line = std::string_view(raw).substr(at, end - at);
    const std::size_t colon = line.find(':');
    // A header line without a colon makes the whole answer unreadable.
    if (colon == std::string_view::npos) return false;
    // The multimap keeps repeated headers, such as several Set-Cookie lines.
    answer.Headers.emplace(Lowercase(std::string(line.substr(0, colon))),
                           std::string(Trim(line.substr(colon + 1))));
    at = end + 2;
  }
  answer.Body = raw.substr(headersEnd + 4);
  const std::string length = HeaderOf(answer, "content-length");
  // For HEAD the length names a body that is not sent, so only an empty body is accepted.
  if (head) return answer.Body.empty();
  return !length.empty() && answer.Body.size() == std::stoul(length);
}

}  // namespace

// duration_cast truncates toward zero, so partial milliseconds are dropped.
long long MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                               std::chrono::steady_clock::now())
      .count();
}

// Keys were lower-cased by ParseAnswer, so a mixed-case name finds nothing; when a header is
// repeated, one of its values is returned.
std::string HeaderOf(const HttpAnswer& answer, const std::string& name) {
  const auto found = answer.Headers.find(name);
  return found == answer.Headers.end() ? "" : found->second;
}

HttpAnswer Ask(int port, const HttpRequest& request) {
  // Host names the loopback address and the port this connection uses.
  std::string bytes = request.Method + " " + request.Path +
                      " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n";
  for (const auto& [name, value] : request.Headers) bytes += name + ": " + value + "\r\n";
  if (!request.ContentType.empty()) bytes += "Content-Type: " + request.ContentType + "\r\n";
  // POST and PUT always state a length, so an empty POST still sends Content-Length: 0.
  if (!request.Body.empty() || request.Method == "POST" || request.Method == "PUT") {
    bytes += "Content-Length: " + std::to_string(request.Body.size()) + "\r\n";
  }
  // Connection: close has the server end the connection after answering, and that close is how
  // Exchange knows the answer is whole.
  bytes += "Connection: close\r\n\r\n" + request.Body;
  HttpAnswer answer;
  std::string error;
  const std::string raw = Exchange(port, bytes, error);
  // Any error from Exchange, including a timeout after some bytes, leaves Status 0 and discards
  // what came.
  if (!error.empty()) {
    answer.Error = error;
    return answer;
  }
  if (!ParseAnswer(raw, request.Method == "HEAD", answer)) {
    // Resets whatever ParseAnswer filled in before it failed, so a bad answer has Status 0 and
    // only Error, quoting at most the first 80 bytes.
    answer = {};
    answer.Error = "not an HTTP answer: \"" + raw.substr(0, 80) + "\"";
  }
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

// The error text is dropped, so a failed connection shows only as an empty string.
std::string AskRaw(int port, const std::string& bytes) {
  std::string error;
  return Exchange(port, bytes, error);
}

// A space becomes %20, not +. For example, "a b&" gives a%20b%26: ' ' is 0x20, giving Hex[2] and
// Hex[0], and '&' is 0x26.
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
