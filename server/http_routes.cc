#include "server/http_routes.h"

#include <chrono>
#include <string>
#include <vector>

#include <unistd.h>

#include "server/api_routes.h"
#include "server/page_routes.h"
#include "server/request_helpers.h"
#include "server/site_routes.h"
#include "toolkit/output_stream.h"

namespace server {
namespace {

// The bounds of a connection.  An idle connection holds no worker, only
// its memory: the request line and headers of one request fit in
// ConnectionBytes (more is answered 431), a body is held apart up to
// MaxBodyBytes.  A request must be whole within RequestSeconds however
// slowly it trickles in; a connection silent for IdleSeconds is let go.
constexpr std::size_t KiB = 1024;
constexpr std::size_t ConnectionBytes = 32 * KiB;
constexpr std::size_t MaxHeaders = 100;
constexpr unsigned IdleSeconds = 5;
constexpr unsigned RequestSeconds = 10;
constexpr std::size_t MaxConnections = 512;
// Of one address at once; behind a trusted proxy every connection comes
// from the proxy, which limits its clients itself.
constexpr std::size_t PerAddressConnections = 128;
constexpr std::size_t WorkerThreads = 32;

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
  const std::string what =
      status == HttpStatus::NotFound ? "not found"
      : status == HttpStatus::PayloadTooLarge
          ? "the body is over " + std::to_string(MaxBodyBytes / KiB) + " KiB"
      : status == HttpStatus::HeadersTooLarge ? "the headers are over their limit"
      : status == HttpStatus::RequestTimeout
          ? "the request did not come whole within " + std::to_string(RequestSeconds) + " s"
      : status == HttpStatus::Unavailable ? "the server is busy: try again in a moment"
                                          : "the request is refused";
  RefuseJson(res, status, what);
}

// A change that failed because the database file went from under the
// server is 503: the service is unavailable until it is started again on
// the database.  Standard error is told once.
void FinishAnswer(ServerContext& context, HttpResponse& res) {
  if (res.Status != HttpStatus::ServerError) return;
  CampaignDesk& desk = context.Desk;
  {
    std::lock_guard<std::mutex> lock(desk.Lock);
    if (!desk.Store.Moved) return;
  }
  if (res.ContentType.starts_with("application/json")) {
    RefuseJson(res, HttpStatus::Unavailable,
               "the database was removed or replaced under the server: nothing is taken");
  }
  res.Status = HttpStatus::Unavailable;
  if (context.DatabaseMovedTold.exchange(true)) return;
  toolkit::OutputStream err{.Fd = STDERR_FILENO, .Buffer = {}, .Error = 0};
  toolkit::Write(err,
                 "transit-server: " + desk.Store.Path + ": " + std::string(MovedProblem) + "\n");
  toolkit::FlushOutput(err);
}

}  // namespace

HttpService ServerService(ServerContext& context) {
  HttpService service{
      .MaxBodyBytes = MaxBodyBytes,
      .ConnectionBytes = ConnectionBytes,
      .MaxHeaders = MaxHeaders,
      .IdleSeconds = IdleSeconds,
      .RequestSeconds = RequestSeconds,
      .MaxConnections = MaxConnections,
      .PerAddressConnections = context.TrustedProxy.empty() ? PerAddressConnections : 0,
      .Workers = WorkerThreads,
      .Headers = SecurityHeaders(),
      .Check = [&context](const HttpRequest& req,
                          HttpResponse& res) { return CheckSubmission(context, req, res); },
      .Describe = DescribeError,
      .Finish = [&context](const HttpRequest&, HttpResponse& res) { FinishAnswer(context, res); },
      .Routes = {}};
  AddApiRoutes(service.Routes, context);
  AddPageRoutes(service.Routes, context);
  AddSiteRoutes(service.Routes, context);
  return service;
}

}  // namespace server
