#include "server/http_routes.h"

#include <chrono>
#include <string>
#include <vector>

#include "server/api_routes.h"
#include "server/page_routes.h"
#include "server/request_helpers.h"

namespace server {
namespace {

// A kept-alive connection holds a worker while it idles: a short wait and
// enough workers keep browsers and scripts from starving the others.
constexpr long KeepAliveSeconds = 1;
constexpr std::size_t WorkerThreads = 32;
constexpr std::size_t KiB = 1024;

// The headers of every answer: no script, no framing, no sniffing, and no
// referrer to another site (a site's private link is in its URL).  With no
// referrer at all a browser sends "Origin: null" with each form, even to
// its own site.
std::vector<HttpField> SecurityHeaders() {
  return {{"Content-Security-Policy",
           "default-src 'self'; style-src 'self' 'unsafe-inline'; frame-ancestors 'none'"},
          {"X-Content-Type-Options", "nosniff"},
          {"Referrer-Policy", "same-origin"},
          {"X-Frame-Options", "DENY"},
          {"Cache-Control", "no-store"}};
}

bool IsSubmission(const HttpRequest& req) {
  return req.Method == "POST" || req.Method == "PUT" || req.Method == "DELETE";
}

// Whether a browser's Origin, when it sends one, is this server's ("null",
// an opaque origin, is not).
bool SameOrigin(const HttpRequest& req) {
  if (!HasHeader(req, "Origin")) return true;
  const std::string origin = HeaderValue(req, "Origin");
  const std::string host = HeaderValue(req, "Host");
  return !host.empty() && (origin == "http://" + host || origin == "https://" + host);
}

// Refuses a submission from another site or over the rate limit.
bool CheckSubmission(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
  if (!IsSubmission(req)) return false;
  if (!SameOrigin(req)) {
    RefuseJson(res, HttpStatus::Forbidden, "the request comes from another site");
    return true;
  }
  long retryAfter = 0;
  if (!TakeToken(context.Limit, ClientAddress(req, context.TrustedProxy),
                 std::chrono::steady_clock::now(), retryAfter)) {
    AddHeader(res, "Retry-After", std::to_string(retryAfter));
    RefuseJson(res, HttpStatus::TooManyRequests,
               "too many submissions from one address: wait a moment");
    return true;
  }
  return false;
}

// An error without a body of its own gets a short one.
void DescribeError(HttpResponse& res) {
  const HttpStatus status = *res.Status;
  const std::string what = status == HttpStatus::NotFound ? "not found"
                           : status == HttpStatus::PayloadTooLarge
                               ? "the body is over " + std::to_string(MaxBodyBytes / KiB) + " KiB"
                               : "the request is refused";
  RefuseJson(res, status, what);
}

}  // namespace

HttpService ServerService(ServerContext& context) {
  HttpService service{
      .MaxBodyBytes = MaxBodyBytes,
      .KeepAliveSeconds = KeepAliveSeconds,
      .Workers = WorkerThreads,
      .Headers = SecurityHeaders(),
      .Check = [&context](const HttpRequest& req,
                          HttpResponse& res) { return CheckSubmission(context, req, res); },
      .Describe = DescribeError,
      .Routes = {}};
  AddApiRoutes(service.Routes, context);
  AddPageRoutes(service.Routes, context);
  return service;
}

}  // namespace server
