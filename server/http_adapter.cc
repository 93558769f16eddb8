#include "server/http_adapter.h"

#include <chrono>
#include <thread>
#include <utility>

#include <httplib.h>
#include <sys/socket.h>

namespace server {

struct HttpServer {
  httplib::Server Server;
  int Listening = -1;  // the socket bound
};

namespace {

constexpr std::chrono::milliseconds StopPoll{1};
constexpr std::string_view ContentType = "Content-Type";

// The request as the routes see it; withBody false leaves its body out.
HttpRequest FromTransport(const httplib::Request& req, bool withBody) {
  HttpRequest request{.Method = req.method,
                      .RemoteAddress = req.remote_addr,
                      .Headers = {},
                      .Params = {},
                      .Matches = {},
                      .Body = withBody ? req.body : std::string()};
  request.Headers.reserve(req.headers.size());
  for (const auto& [name, value] : req.headers) request.Headers.push_back({name, value});
  for (const auto& [name, value] : req.params) request.Params.push_back({name, value});
  for (const auto& match : req.matches) request.Matches.push_back(match.str());
  return request;
}

// Writes an answer into the transport's: its body moved, not copied.
void ToTransport(HttpResponse&& response, httplib::Response& res) {
  if (response.Status) res.status = static_cast<int>(*response.Status);
  for (HttpField& header : response.Headers) res.set_header(header.Name, header.Value);
  if (!response.ContentType.empty()) {
    res.body = std::move(response.Body);
    const auto types = res.headers.equal_range(std::string(ContentType));
    res.headers.erase(types.first, types.second);
    res.set_header(std::string(ContentType), response.ContentType);
  }
}

httplib::Server::Handler RouteHandler(const HttpHandler& handle) {
  return [&handle](const httplib::Request& req, httplib::Response& res) {
    HttpResponse response;
    handle(FromTransport(req, true), response);
    ToTransport(std::move(response), res);
  };
}

void AddRoute(httplib::Server& server, const HttpRoute& route) {
  const httplib::Server::Handler handler = RouteHandler(route.Handle);
  const std::string& pattern = route.Pattern;
  if (route.Method == HttpMethod::Get) server.Get(pattern, handler);
  if (route.Method == HttpMethod::Post) server.Post(pattern, handler);
  if (route.Method == HttpMethod::Put) server.Put(pattern, handler);
  if (route.Method == HttpMethod::Delete) server.Delete(pattern, handler);
}

}  // namespace

HttpServer* NewHttpServer(const HttpService& service) {
  auto* http = new HttpServer;
  httplib::Server& server = http->Server;
  server.set_payload_max_length(service.MaxBodyBytes);
  // No delay waits for the client's acknowledgement of a small answer.
  server.set_keep_alive_timeout(service.KeepAliveSeconds);
  server.set_tcp_nodelay(true);
  const std::size_t workers = service.Workers;
  server.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
  httplib::Headers headers;
  for (const HttpField& header : service.Headers) headers.emplace(header.Name, header.Value);
  server.set_default_headers(headers);
  server.set_pre_routing_handler([&service](const httplib::Request& req, httplib::Response& res) {
    HttpResponse response;
    if (!service.Check(FromTransport(req, false), response)) {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    ToTransport(std::move(response), res);
    return httplib::Server::HandlerResponse::Handled;
  });
  server.set_error_handler(httplib::Server::HandlerWithResponse(
      [&service](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        HttpResponse response{.Status = static_cast<HttpStatus>(res.status),
                              .Headers = {},
                              .Body = {},
                              .ContentType = {}};
        service.Describe(response);
        ToTransport(std::move(response), res);
        return httplib::Server::HandlerResponse::Handled;
      }));
  for (const HttpRoute& route : service.Routes) AddRoute(server, route);
  server.set_socket_options([http](int fd) {
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    http->Listening = fd;
  });
  return http;
}

int BindHttpServer(HttpServer* server, const std::string& host, int port) {
  if (port == 0) return server->Server.bind_to_any_port(host);
  return server->Server.bind_to_port(host, port) ? port : -1;
}

bool ListenWithLargestBacklog(HttpServer* server) {
  return listen(server->Listening, SOMAXCONN) == 0;
}

bool ServeHttp(HttpServer* server) { return server->Server.listen_after_bind(); }

void StopHttpServer(HttpServer* server) {
  while (!server->Server.is_running()) std::this_thread::sleep_for(StopPoll);
  server->Server.stop();
}

void FreeHttpServer(HttpServer* server) { delete server; }

}  // namespace server
