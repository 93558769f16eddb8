// The transport: GNU libmicrohttpd, confined to this file pair.  The routes
// are given as a table of their own records, and each request and answer
// crosses here as the server's HttpRequest and HttpResponse.
#ifndef SERVER_HTTP_ADAPTER_H_
#define SERVER_HTTP_ADAPTER_H_

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "server/http_exchange.h"

namespace server {

enum class HttpMethod { Get, Post, Put, Delete };

// What answers a request; a route's handler or the check before routing.
using HttpHandler = std::function<void(const HttpRequest&, HttpResponse&)>;

// A route: the method and the pattern (an ECMAScript regular expression
// that the whole path, percent-decoded, must match; its groups are the
// request's Matches).  A route of GET answers HEAD too, without the body.
struct HttpRoute {
  HttpMethod Method = HttpMethod::Get;
  std::string Pattern;
  HttpHandler Handle;
};

// Everything the transport is to serve, and the bounds of each connection.
struct HttpService {
  std::size_t MaxBodyBytes = 0;           // a longer body is refused with 413
  std::size_t ConnectionBytes = 0;        // a connection's memory for its request line and headers
  std::size_t MaxHeaders = 0;             // more header fields are refused with 431
  unsigned IdleSeconds = 0;               // a connection silent longer is let go
  unsigned RequestSeconds = 0;            // a request not whole (headers and body) by then is cut
  std::size_t MaxConnections = 0;         // beyond it a request is answered 503
  std::size_t PerAddressConnections = 0;  // of one peer address at once (0: no limit)
  std::size_t Workers = 0;                // the threads that answer, each on its own epoll
  std::vector<HttpField> Headers;         // of every answer
  // Before routing: answers the request when it returns true (the request
  // then goes no further); its Matches are empty.
  std::function<bool(const HttpRequest&, HttpResponse&)> Check;
  // An answer of an error status (400 or more) without a body, from a route
  // or the transport itself: gives it one.
  std::function<void(HttpResponse&)> Describe;
  // After a route's handler, before the answer is queued: may change it
  // (none: the answer stands).
  std::function<void(const HttpRequest&, HttpResponse&)> Finish;
  std::vector<HttpRoute> Routes;  // tried in order
};

// The transport's server, opaque.
struct HttpServer;

// NewHttpServer: a server of service, not yet bound.
// Given:    service, which outlives the server.
HttpServer* NewHttpServer(const HttpService& service);

// BindHttpServer: binds the server to host and port (0: any free port), the
// address reusable at once.
// Returned: the port bound; -1 when it cannot be (errno says why).
int BindHttpServer(HttpServer* server, const std::string& host, int port);

// ListenWithLargestBacklog: listens on the socket bound with the system's
// largest backlog (a short one drops connections under load).
// Returned: false when it cannot (errno says why).
bool ListenWithLargestBacklog(HttpServer* server);

// ServeHttp: accepts and answers connections until StopHttpServer.
// Returned: false when the transport cannot start (errno says why).
bool ServeHttp(HttpServer* server);

// StopHttpServer: ends ServeHttp after the requests under way; called from
// another thread, at any moment after the bind (a stop before ServeHttp
// makes it return at once).
void StopHttpServer(HttpServer* server);

// FreeHttpServer: frees a server made by NewHttpServer (nothing for null).
void FreeHttpServer(HttpServer* server);

}  // namespace server

#endif  // SERVER_HTTP_ADAPTER_H_
