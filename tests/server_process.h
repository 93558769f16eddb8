// transit-server run in the background for the tests: started on a port the
// kernel picks, asked over HTTP on the loopback, and stopped by a signal,
// every wait bounded.
#ifndef TESTS_SERVER_PROCESS_H_
#define TESTS_SERVER_PROCESS_H_

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

// The longest wait for the server to listen, or to end after a signal.
constexpr std::chrono::seconds ServerWait{20};

struct ServerProcess {
  pid_t Pid = -1;         // -1 once it has ended
  int Port = 0;           // the port of its "listening on" line
  int OutFd = -1;         // our end of its standard output
  std::string ErrPath;    // its standard error, a file of the scratch folder
  std::string Listening;  // the line, without its line end
};

// StartServer: starts transit-server --db DB --listen 127.0.0.1:0 and the
// arguments after them, and waits for its "listening on" line.
// Given:    binary, the program's file; db, the database; arguments, more
//           options (as --rate-limit 5); folder, where standard error goes.
// Returned: true and server; false (the test fails, with the server's
//           standard error) when the line does not come within ServerWait or
//           is not the contract's line, the process then killed.
bool StartServer(const std::string& binary, const std::string& db,
                 const std::vector<std::string>& arguments, const std::string& folder,
                 ServerProcess& server);

// How a server process ended.
struct ServerEnd {
  int ExitStatus = -1;  // -1 when it did not exit by itself
  int Signal = 0;       // the signal that ended it, if any
  bool TimedOut = false;
};

// StopServer: SIGTERM, then a wait of ServerWait, then SIGKILL.
// Returned: how it ended (TimedOut when SIGKILL was needed).
ServerEnd StopServer(ServerProcess& server);

// KillServer: SIGKILL at once, as a power cut would stop it, and the wait.
ServerEnd KillServer(ServerProcess& server);

// ServerErrors: what the server has written on standard error so far.
std::string ServerErrors(const ServerProcess& server);

// One answer over HTTP; Status 0 when no answer came (Error says why).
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

// Ask: sends request to 127.0.0.1:port (one connection, timeouts of
// ServerWait) and returns the answer.  Redirections are not followed.
HttpAnswer Ask(int port, const HttpRequest& request);

// Shorthands.
HttpAnswer Get(int port, const std::string& path,
               const std::map<std::string, std::string>& headers = {});
HttpAnswer PostJson(int port, const std::string& path, const std::string& json,
                    const std::map<std::string, std::string>& headers = {});
HttpAnswer PostForm(int port, const std::string& path, const std::string& urlencoded,
                    const std::map<std::string, std::string>& headers = {});

// AskRaw: writes bytes to a fresh connection as they are and returns all
// that comes back until the server closes it (bounded by ServerWait), for
// requests a client library would tidy up (a path with ".."); the request
// asks for "Connection: close", or the wait runs to its bound.
std::string AskRaw(int port, const std::string& bytes);

// FormEncoded: a value urlencoded, every byte but A-Z a-z 0-9 -._~ as %XX.
std::string FormEncoded(const std::string& value);

#endif  // TESTS_SERVER_PROCESS_H_
