// A small HTTP/1.1 client on plain sockets, for the tests and the load
// benchmark of transit-server: one connection to the loopback per request,
// the bytes sent being the caller's, every wait bounded.
#ifndef TESTS_HTTP_CLIENT_H_
#define TESTS_HTTP_CLIENT_H_

#include <chrono>
#include <cstddef>
#include <map>
#include <string>

// The longest wait for a whole answer.
constexpr std::chrono::seconds AnswerWait{20};

// One answer over HTTP; Status 0 when no answer came (Error says why).
// What one read from a socket or a pipe takes at most.
constexpr std::size_t ReadChunk = 4096;

// MillisecondsLeft: until the deadline, negative past it.
long long MillisecondsLeft(std::chrono::steady_clock::time_point deadline);

struct HttpAnswer {
  int Status = 0;
  std::string Body;
  std::multimap<std::string, std::string> Headers;  // names in lower case
  std::string Error;
};

// The header of an answer, or "" when it has none; name in lower case.
std::string HeaderOf(const HttpAnswer& answer, const std::string& name);

// One request.
struct HttpRequest {
  std::string Method = "GET";
  std::string Path = "/";  // as sent, with its query
  std::string Body = {};
  std::string ContentType = {};  // none when empty
  std::map<std::string, std::string> Headers = {};
};

// Ask: sends request to 127.0.0.1:port (one connection, with Host,
// Content-Length and "Connection: close" added, the wait bounded by
// AnswerWait) and returns the answer.  Redirections are not followed.
HttpAnswer Ask(int port, const HttpRequest& request);

// Shorthands.
HttpAnswer Get(int port, const std::string& path,
               const std::map<std::string, std::string>& headers = {});
HttpAnswer PostJson(int port, const std::string& path, const std::string& json,
                    const std::map<std::string, std::string>& headers = {});
HttpAnswer PostForm(int port, const std::string& path, const std::string& urlencoded,
                    const std::map<std::string, std::string>& headers = {});

// AskRaw: writes bytes to a fresh connection as they are and returns all
// that comes back until the server closes it (bounded by AnswerWait), for
// requests a client library would tidy up (a path with ".."); the request
// asks for "Connection: close", or the wait runs to its bound.
std::string AskRaw(int port, const std::string& bytes);

// FormEncoded: a value urlencoded, every byte but A-Z a-z 0-9 -._~ as %XX.
std::string FormEncoded(const std::string& value);

#endif  // TESTS_HTTP_CLIENT_H_
