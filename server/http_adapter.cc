#include "server/http_adapter.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <regex>
#include <unordered_set>
#include <utility>

#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/url_encoded.h"

namespace server {
namespace {

using Clock = std::chrono::steady_clock;

// How often the watch of the connections' deadlines looks.
constexpr std::chrono::milliseconds WatchStep{250};
// How long a stop waits for the requests under way.
constexpr std::chrono::seconds DrainWait{5};
// Connections past the answered limit that the transport still accepts, to
// answer them 503; beyond these it closes them unanswered.
constexpr std::size_t RefusedConnections = 64;
constexpr std::string_view FormType = "application/x-www-form-urlencoded";

// The connections taken in all.  The transport divides its own limit among
// its threads, each taking whichever connections it accepts, so one thread
// may reach its share while the others have room: that limit is only a
// backstop, and the whole is counted here.
std::size_t AcceptedConnections(const HttpService& service) {
  return service.MaxConnections + RefusedConnections;
}

// A connection as the watch of its deadline sees it.
struct Watched {
  int Fd = -1;
  Clock::time_point Since;  // when the request awaited began to be awaited
  bool Awaiting = true;     // a request not yet whole
};

// One request under way, from its headers to its answer.
struct Exchange {
  HttpRequest Request;
  std::string Path;         // percent-decoded
  bool Overflowed = false;  // the body is over the limit
  bool Answered = false;
};

struct CompiledRoute {
  const HttpRoute* Route = nullptr;
  std::regex Pattern;
};

}  // namespace

struct HttpServer {
  const HttpService* Service = nullptr;
  std::vector<CompiledRoute> Routes;
  int Listening = -1;  // the socket bound
  MHD_Daemon* Daemon = nullptr;
  std::mutex Lock;  // guards what follows
  std::condition_variable Changed;
  bool Stopping = false;
  std::unordered_set<Watched*> Connections;
  std::size_t Requests = 0;  // under way
};

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool SameAnyCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

MHD_Result AppendField(void* fields, MHD_ValueKind, const char* name, std::size_t nameSize,
                       const char* value, std::size_t valueSize) {
  auto& list = *static_cast<std::vector<HttpField>*>(fields);
  if (name != nullptr && nameSize > 0) {
    list.push_back({std::string(name, nameSize),
                    value != nullptr ? std::string(value, valueSize) : std::string()});
  }
  return MHD_YES;
}

std::vector<HttpField> ValuesOf(MHD_Connection* connection, MHD_ValueKind kind) {
  std::vector<HttpField> fields;
  MHD_get_connection_values_n(connection, kind, AppendField, &fields);
  return fields;
}

std::string PeerAddress(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (info == nullptr || info->client_addr == nullptr) return "";
  const sockaddr* peer = info->client_addr;
  const socklen_t size = peer->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
  char host[NI_MAXHOST];
  if (getnameinfo(peer, size, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) return "";
  return host;
}

Watched* WatchOf(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  return info != nullptr ? static_cast<Watched*>(info->socket_context) : nullptr;
}

// The request's headers whole: nothing awaited until the next request.
void RequestWhole(HttpServer& server, MHD_Connection* connection) {
  const std::lock_guard lock(server.Lock);
  if (Watched* watched = WatchOf(connection)) watched->Awaiting = false;
}

void FreeBody(void* body) { delete static_cast<std::string*>(body); }

// Queues the answer; close lets the connection go after it.
MHD_Result Queue(const HttpService& service, MHD_Connection* connection, HttpResponse&& response,
                 bool close) {
  if (!response.Status) response.Status = HttpStatus::Ok;
  if (response.ContentType.empty()) response.Body.clear();
  if (static_cast<int>(*response.Status) >= static_cast<int>(HttpStatus::BadRequest) &&
      response.Body.empty()) {
    service.Describe(response);
  }
  auto* body = new std::string(std::move(response.Body));
  MHD_Response* answer = MHD_create_response_from_buffer_with_free_callback_cls(
      body->size(), body->data(), FreeBody, body);
  if (answer == nullptr) {
    delete body;
    return MHD_NO;
  }
  for (const HttpField& header : service.Headers) {
    MHD_add_response_header(answer, header.Name.c_str(), header.Value.c_str());
  }
  for (const HttpField& header : response.Headers) {
    if (SameAnyCase(header.Name, "Content-Type") && !response.ContentType.empty()) continue;
    MHD_add_response_header(answer, header.Name.c_str(), header.Value.c_str());
  }
  if (!response.ContentType.empty()) {
    MHD_add_response_header(answer, "Content-Type", response.ContentType.c_str());
  }
  if (close) MHD_add_response_header(answer, "Connection", "close");
  const MHD_Result queued =
      MHD_queue_response(connection, static_cast<unsigned>(*response.Status), answer);
  MHD_destroy_response(answer);
  return queued;
}

MHD_Result Refuse(HttpServer& server, MHD_Connection* connection, Exchange& exchange,
                  HttpStatus status) {
  exchange.Answered = true;
  RequestWhole(server, connection);
  HttpResponse response{.Status = status, .Headers = {}, .Body = {}, .ContentType = {}};
  return Queue(*server.Service, connection, std::move(response), true);
}

// The framing of the body is one and plain: at most one Content-Length of
// digits, or one Transfer-Encoding of "chunked" without a Content-Length,
// and no header name with a blank in it (a proxy before the server may read
// "Transfer-Encoding :" otherwise than the server does).
bool PlainFraming(const std::vector<HttpField>& headers) {
  int lengths = 0;
  int encodings = 0;
  for (const HttpField& header : headers) {
    if (header.Name.find_first_of(" \t") != std::string::npos) return false;
    const std::string_view value = Trimmed(header.Value);
    if (SameAnyCase(header.Name, "Content-Length")) {
      ++lengths;
      if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
      }
    }
    if (SameAnyCase(header.Name, "Transfer-Encoding")) {
      ++encodings;
      if (!SameAnyCase(value, "chunked")) return false;
    }
  }
  return lengths + encodings <= 1;
}

bool HasBody(const HttpRequest& request) {
  const std::string length = HeaderValue(request, "Content-Length");
  return HasHeader(request, "Transfer-Encoding") ||
         (!length.empty() && length.find_first_not_of('0') != std::string::npos);
}

// Whether the declared length is over the limit (digits checked already).
bool LengthOver(const HttpRequest& request, std::size_t limit) {
  const std::string length = std::string(Trimmed(HeaderValue(request, "Content-Length")));
  const std::size_t digits = length.find_first_not_of('0');
  if (digits == std::string::npos) return false;
  constexpr std::size_t MostDigits = 18;
  if (length.size() - digits > MostDigits) return true;
  return std::stoull(length.substr(digits)) > limit;
}

std::size_t ConnectionCount(HttpServer& server) {
  const std::lock_guard lock(server.Lock);
  return server.Connections.size();
}

// The first call, the headers whole: the checks before the body.
MHD_Result FirstLook(HttpServer& server, MHD_Connection* connection, const char* url,
                     const char* method, Exchange& exchange) {
  const HttpService& service = *server.Service;
  HttpRequest& request = exchange.Request;
  request.Method = method;
  request.RemoteAddress = PeerAddress(connection);
  request.Headers = ValuesOf(connection, MHD_HEADER_KIND);
  request.Params = ValuesOf(connection, MHD_GET_ARGUMENT_KIND);
  exchange.Path = url;
  if (!PlainFraming(request.Headers))
    return Refuse(server, connection, exchange, HttpStatus::BadRequest);
  if (request.Headers.size() > service.MaxHeaders) {
    return Refuse(server, connection, exchange, HttpStatus::HeadersTooLarge);
  }
  if (ConnectionCount(server) > service.MaxConnections) {
    return Refuse(server, connection, exchange, HttpStatus::Unavailable);
  }
  HttpResponse response;
  if (service.Check(request, response)) {
    exchange.Answered = true;
    RequestWhole(server, connection);
    return Queue(service, connection, std::move(response), HasBody(request));
  }
  if (LengthOver(request, service.MaxBodyBytes)) {
    return Refuse(server, connection, exchange, HttpStatus::PayloadTooLarge);
  }
  return MHD_YES;
}

bool MethodServes(HttpMethod method, const std::string& asked) {
  switch (method) {
    case HttpMethod::Get:
      return asked == "GET" || asked == "HEAD";
    case HttpMethod::Post:
      return asked == "POST";
    case HttpMethod::Put:
      return asked == "PUT";
    case HttpMethod::Delete:
      return asked == "DELETE";
  }
  return false;
}

// The methods of HTTP/1.1 that a missing route answers 404; any other 400.
bool KnownMethod(const std::string& method) {
  for (const std::string_view known :
       {"GET", "HEAD", "POST", "PUT", "DELETE", "OPTIONS", "PATCH", "CONNECT", "TRACE"}) {
    if (method == known) return true;
  }
  return false;
}

// The request whole: its route's answer.
MHD_Result AnswerWhole(HttpServer& server, MHD_Connection* connection, Exchange& exchange) {
  HttpRequest& request = exchange.Request;
  RequestWhole(server, connection);
  exchange.Answered = true;
  if (HeaderValue(request, "Content-Type").starts_with(FormType)) {
    AppendUrlEncoded(request.Body, request.Params);
  }
  HttpResponse response;
  response.Status = KnownMethod(request.Method) ? HttpStatus::NotFound : HttpStatus::BadRequest;
  for (const CompiledRoute& route : server.Routes) {
    std::smatch found;
    if (!MethodServes(route.Route->Method, request.Method) ||
        !std::regex_match(exchange.Path, found, route.Pattern)) {
      continue;
    }
    for (const auto& match : found) request.Matches.push_back(match.str());
    response.Status.reset();
    route.Route->Handle(request, response);
    if (server.Service->Finish) server.Service->Finish(request, response);
    break;
  }
  return Queue(*server.Service, connection, std::move(response), false);
}

MHD_Result Handle(void* cls, MHD_Connection* connection, const char* url, const char* method,
                  const char*, const char* upload, std::size_t* uploadSize, void** context) {
  auto& server = *static_cast<HttpServer*>(cls);
  auto* exchange = static_cast<Exchange*>(*context);
  if (exchange == nullptr) {
    exchange = new Exchange;
    *context = exchange;
    {
      const std::lock_guard lock(server.Lock);
      ++server.Requests;
    }
    return FirstLook(server, connection, url, method, *exchange);
  }
  if (exchange->Answered) {
    *uploadSize = 0;
    return MHD_YES;
  }
  if (*uploadSize == 0) {
    if (exchange->Overflowed) {
      return Refuse(server, connection, *exchange, HttpStatus::PayloadTooLarge);
    }
    return AnswerWhole(server, connection, *exchange);
  }
  // A chunked body over the limit is read to its end, and dropped as it
  // comes (the transport takes no answer in the middle of a body); its
  // deadline bounds the time it may take.
  std::string& body = exchange->Request.Body;
  if (exchange->Overflowed || body.size() + *uploadSize > server.Service->MaxBodyBytes) {
    exchange->Overflowed = true;
    std::string().swap(body);
  } else {
    body.append(upload, *uploadSize);
  }
  *uploadSize = 0;
  return MHD_YES;
}

// A request ended, answered or not: the next one on the connection is
// awaited from now.
void Completed(void* cls, MHD_Connection* connection, void** context, MHD_RequestTerminationCode) {
  auto& server = *static_cast<HttpServer*>(cls);
  auto* exchange = static_cast<Exchange*>(*context);
  *context = nullptr;
  const std::lock_guard lock(server.Lock);
  if (exchange != nullptr) {
    delete exchange;
    --server.Requests;
    server.Changed.notify_all();
  }
  if (Watched* watched = WatchOf(connection)) {
    watched->Awaiting = true;
    watched->Since = Clock::now();
  }
}

// A connection opened or closed (before its socket is closed).
void Connected(void* cls, MHD_Connection* connection, void** socketContext,
               MHD_ConnectionNotificationCode code) {
  auto& server = *static_cast<HttpServer*>(cls);
  const std::lock_guard lock(server.Lock);
  if (code == MHD_CONNECTION_NOTIFY_STARTED) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    auto* watched = new Watched{
        .Fd = info != nullptr ? info->connect_fd : -1, .Since = Clock::now(), .Awaiting = true};
    if (server.Connections.size() >= AcceptedConnections(*server.Service) && watched->Fd >= 0) {
      shutdown(watched->Fd, SHUT_RDWR);  // closed by the transport, unanswered
      watched->Awaiting = false;
    }
    server.Connections.insert(watched);
    *socketContext = watched;
    return;
  }
  auto* watched = static_cast<Watched*>(*socketContext);
  server.Connections.erase(watched);
  delete watched;
  *socketContext = nullptr;
}

// The answer to a request not whole within its time, with the headers of
// every answer and the Date that every answer of the transport has, and the
// connection closed after it.
std::string TimeoutAnswer(const HttpService& service) {
  HttpResponse response{
      .Status = HttpStatus::RequestTimeout, .Headers = {}, .Body = {}, .ContentType = {}};
  service.Describe(response);
  constexpr unsigned Code = static_cast<unsigned>(HttpStatus::RequestTimeout);
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char date[64];
  std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  std::string text = "HTTP/1.1 " + std::to_string(Code) + " " + MHD_get_reason_phrase_for(Code) +
                     "\r\nDate: " + date + "\r\nConnection: close\r\n";
  for (const HttpField& header : service.Headers)
    text += header.Name + ": " + header.Value + "\r\n";
  if (!response.ContentType.empty()) text += "Content-Type: " + response.ContentType + "\r\n";
  return text + "Content-Length: " + std::to_string(response.Body.size()) + "\r\n\r\n" +
         response.Body;
}

// Answers 408 on a connection whose request is late, and closes it.  The
// transport is then reading the request, writing nothing on it; the
// answer is small, and sent only as far as the socket takes it at once.
void AnswerLate(int fd, const HttpService& service) {
  const std::string answer = TimeoutAnswer(service);
  std::size_t sent = 0;
  while (sent < answer.size()) {
    const ssize_t put =
        send(fd, answer.data() + sent, answer.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    sent += static_cast<std::size_t>(put);
  }
  shutdown(fd, SHUT_RDWR);
}

// Cuts the connections whose request is not whole within its time, with
// 408: the transport's own timeout counts silence only, which a header
// line every few seconds never reaches, and closes without an answer.
void WatchDeadlines(HttpServer* server) {
  const std::chrono::seconds limit{server->Service->RequestSeconds};
  std::unique_lock lock(server->Lock);
  while (!server->Changed.wait_for(lock, WatchStep, [server] { return server->Stopping; })) {
    const Clock::time_point now = Clock::now();
    for (Watched* watched : server->Connections) {
      if (watched->Awaiting && watched->Fd >= 0 && now - watched->Since > limit) {
        AnswerLate(watched->Fd, *server->Service);
        watched->Awaiting = false;
      }
    }
  }
}

MHD_Daemon* StartDaemon(HttpServer* server) {
  const HttpService& service = *server->Service;
  const unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ITC;
  return MHD_start_daemon(
      flags, 0, nullptr, nullptr, &Handle, server, MHD_OPTION_LISTEN_SOCKET,
      static_cast<MHD_socket>(server->Listening), MHD_OPTION_THREAD_POOL_SIZE,
      static_cast<unsigned>(service.Workers), MHD_OPTION_CONNECTION_MEMORY_LIMIT,
      static_cast<std::size_t>(service.ConnectionBytes), MHD_OPTION_CONNECTION_LIMIT,
      static_cast<unsigned>(AcceptedConnections(service) * service.Workers),
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned>(service.PerAddressConnections),
      MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(service.IdleSeconds),
      MHD_OPTION_NOTIFY_COMPLETED, &Completed, server, MHD_OPTION_NOTIFY_CONNECTION, &Connected,
      server, MHD_OPTION_END);
}

}  // namespace

HttpServer* NewHttpServer(const HttpService& service) {
  auto* server = new HttpServer;
  server->Service = &service;
  for (const HttpRoute& route : service.Routes) {
    server->Routes.push_back({.Route = &route, .Pattern = std::regex(route.Pattern)});
  }
  return server;
}

int BindHttpServer(HttpServer* server, const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
    errno = EADDRNOTAVAIL;
    return -1;
  }
  int error = EADDRNOTAVAIL;
  for (const addrinfo* at = found; at != nullptr && server->Listening < 0; at = at->ai_next) {
    const int fd = socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
    if (fd < 0) {
      error = errno;
      continue;
    }
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(fd, at->ai_addr, at->ai_addrlen) == 0) {
      server->Listening = fd;
    } else {
      error = errno;
      close(fd);
    }
  }
  freeaddrinfo(found);
  sockaddr_storage bound{};
  socklen_t size = sizeof bound;
  if (server->Listening < 0 ||
      getsockname(server->Listening, reinterpret_cast<sockaddr*>(&bound), &size) != 0) {
    errno = server->Listening < 0 ? error : errno;
    return -1;
  }
  const std::uint16_t bound_port = bound.ss_family == AF_INET6
                                       ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                       : reinterpret_cast<sockaddr_in*>(&bound)->sin_port;
  return ntohs(bound_port);
}

bool ListenWithLargestBacklog(HttpServer* server) {
  return listen(server->Listening, SOMAXCONN) == 0;
}

bool ServeHttp(HttpServer* server) {
  {
    const std::lock_guard lock(server->Lock);
    if (server->Stopping) return true;
  }
  server->Daemon = StartDaemon(server);
  if (server->Daemon == nullptr) return false;
  WatchDeadlines(server);  // until StopHttpServer
  MHD_quiesce_daemon(server->Daemon);
  {
    std::unique_lock lock(server->Lock);
    server->Changed.wait_for(lock, DrainWait, [server] { return server->Requests == 0; });
  }
  MHD_stop_daemon(server->Daemon);
  server->Daemon = nullptr;
  close(server->Listening);
  server->Listening = -1;
  return true;
}

void StopHttpServer(HttpServer* server) {
  const std::lock_guard lock(server->Lock);
  server->Stopping = true;
  server->Changed.notify_all();
}

void FreeHttpServer(HttpServer* server) {
  if (server != nullptr && server->Listening >= 0) close(server->Listening);
  delete server;
}

}  // namespace server
