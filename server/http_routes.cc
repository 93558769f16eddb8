#include "server/http_routes.h"

#include <charconv>
#include <chrono>

#include <httplib.h>

#include "server/api_json.h"
#include "server/api_routes.h"
#include "server/html_pages.h"
#include "server/page_routes.h"
#include "server/secret_token.h"
#include "toolkit/blank_text.h"

namespace server {

namespace {

constexpr int TooManyRequests = 429, Forbidden = 403;
constexpr time_t KeepAliveSeconds = 1;
constexpr std::size_t WorkerThreads = 32;

// The headers of every answer: no script, no framing, no sniffing, and no
// referrer to another site (a site's private link is in its URL).  With no
// referrer at all a browser sends "Origin: null" with each form, even to
// its own site.
httplib::Headers SecurityHeaders() {
  return {{"Content-Security-Policy",
           "default-src 'self'; style-src 'self' 'unsafe-inline'; frame-ancestors 'none'"},
          {"X-Content-Type-Options", "nosniff"},
          {"Referrer-Policy", "same-origin"},
          {"X-Frame-Options", "DENY"},
          {"Cache-Control", "no-store"}};
}

bool IsSubmission(const httplib::Request& req) {
  return req.method == "POST" || req.method == "PUT" || req.method == "DELETE";
}

// The client's address: the peer's, or behind the trusted proxy the last
// address of X-Forwarded-For (the one the proxy itself added).
std::string ClientAddress(const ServerContext& context, const httplib::Request& req) {
  if (context.TrustedProxy.empty() || req.remote_addr != context.TrustedProxy ||
      !req.has_header("X-Forwarded-For")) {
    return req.remote_addr;
  }
  const std::string forwarded = req.get_header_value("X-Forwarded-For");
  const std::size_t comma = forwarded.rfind(',');
  const std::string last = std::string(
      TrimBlanks(comma == std::string::npos ? std::string_view(forwarded)
                                            : std::string_view(forwarded).substr(comma + 1)));
  return last.empty() ? req.remote_addr : last;
}

// Whether a browser's Origin, when it sends one, is this server's ("null",
// an opaque origin, is not).
bool SameOrigin(const httplib::Request& req) {
  if (!req.has_header("Origin")) return true;
  const std::string origin = req.get_header_value("Origin");
  const std::string host = req.get_header_value("Host");
  return !host.empty() && (origin == "http://" + host || origin == "https://" + host);
}

void Refuse(httplib::Response& res, int status, const std::string& what) {
  res.status = status;
  res.set_content(ProblemJson({what, ""}) + "\n", "application/json; charset=utf-8");
}

httplib::Server::HandlerResponse CheckSubmission(ServerContext& context,
                                                 const httplib::Request& req,
                                                 httplib::Response& res) {
  if (!IsSubmission(req)) return httplib::Server::HandlerResponse::Unhandled;
  if (!SameOrigin(req)) {
    Refuse(res, Forbidden, "the request comes from another site");
    return httplib::Server::HandlerResponse::Handled;
  }
  long retryAfter = 0;
  if (!TakeToken(context.Limit, ClientAddress(context, req), std::chrono::steady_clock::now(),
                 retryAfter)) {
    res.set_header("Retry-After", std::to_string(retryAfter));
    Refuse(res, TooManyRequests, "too many submissions from one address: wait a moment");
    return httplib::Server::HandlerResponse::Handled;
  }
  return httplib::Server::HandlerResponse::Unhandled;
}

// An error without a body of its own gets a short one.
httplib::Server::HandlerResponse DescribeError(const httplib::Request&, httplib::Response& res) {
  if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
  const std::string what = res.status == 404   ? "not found"
                           : res.status == 413 ? "the body is over 64 KiB"
                                               : "the request is refused";
  Refuse(res, res.status, what);
  return httplib::Server::HandlerResponse::Handled;
}

}  // namespace

std::string BearerSecret(const httplib::Request& req) {
  static constexpr std::string_view Bearer = "Bearer ";
  const std::string value = req.get_header_value("Authorization");
  return value.starts_with(Bearer)
             ? std::string(TrimBlanks(std::string_view(value).substr(Bearer.size())))
             : "";
}

bool IsOrganiser(const ServerContext& context, const httplib::Request& req) {
  const std::string token = BearerSecret(req);
  return !token.empty() && SecretMatches(token, context.Desk.Campaign.TokenHash);
}

void AfterChange(ServerContext& context, const ChangeResult& result) {
  if (result.Committed) NoteChange(context.Reducer);
}

std::int64_t ParseId(const std::string& text) {
  std::int64_t id = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), id);
  return fault == std::errc() && end == text.data() + text.size() && id > 0 ? id : 0;
}

void AddRoutes(httplib::Server& server, ServerContext& context) {
  server.set_payload_max_length(MaxBodyBytes);
  // A kept-alive connection holds a worker while it idles: a short wait and
  // enough workers keep browsers and scripts from starving the others, and
  // no delay waits for the client's acknowledgement of a small answer.
  server.set_keep_alive_timeout(KeepAliveSeconds);
  server.set_tcp_nodelay(true);
  server.new_task_queue = [] { return new httplib::ThreadPool(WorkerThreads); };
  server.set_default_headers(SecurityHeaders());
  server.set_pre_routing_handler([&context](const httplib::Request& req, httplib::Response& res) {
    return CheckSubmission(context, req, res);
  });
  server.set_error_handler(httplib::Server::HandlerWithResponse(DescribeError));
  AddApiRoutes(server, context);
  AddPageRoutes(server, context);
}

}  // namespace server
