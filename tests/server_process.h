// transit-server run in the background for the tests: started on a port the
// kernel picks, asked over HTTP on the loopback, and stopped by a signal,
// every wait bounded; asked with the client of tests/http_client.
#ifndef TESTS_SERVER_PROCESS_H_
#define TESTS_SERVER_PROCESS_H_

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

#include "tests/http_client.h"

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

// CsvRowsAsJson: the first count records of the CSV file at path (lines
// starting '#' and empty ones skipped) as JSON bodies of their fields, each
// a string as the file has it, empty fields left out.
std::vector<std::string> CsvRowsAsJson(const std::string& path,
                                       std::size_t count = static_cast<std::size_t>(-1));

#endif  // TESTS_SERVER_PROCESS_H_
