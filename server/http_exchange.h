// A request and its answer as the routes see them: plain records of the
// server's own, which the transport (http_adapter) fills from the
// connection and writes back to it.
#ifndef SERVER_HTTP_EXCHANGE_H_
#define SERVER_HTTP_EXCHANGE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/http_status.h"

namespace server {

// A header or a parameter: its name and value.
struct HttpField {
  std::string Name;
  std::string Value;
};

struct HttpRequest {
  std::string Method;                // "GET", "POST", ...
  std::string RemoteAddress;         // of the peer
  std::vector<HttpField> Headers;    // as received; a name matches without case
  std::vector<HttpField> Params;     // of the query and of a form's body, in order
  std::vector<std::string> Matches;  // of the route's pattern: [0] the path, then its groups
  std::string Body;
};

struct HttpResponse {
  // Nothing: 200 (a Range is not served: the whole body comes).
  std::optional<HttpStatus> Status;
  std::vector<HttpField> Headers;
  std::string Body;
  std::string ContentType;  // "" with no body
};

// HeaderValue: the first header of that name (any case), "" for none.
std::string HeaderValue(const HttpRequest& request, std::string_view name);

// HasHeader: whether a header of that name (any case) is there.
bool HasHeader(const HttpRequest& request, std::string_view name);

// ParamValue: the first parameter of that name (exactly), "" for none.
std::string ParamValue(const HttpRequest& request, std::string_view name);

// HasParam: whether a parameter of that name (exactly) is there.
bool HasParam(const HttpRequest& request, std::string_view name);

// SetBody: the body of an answer and its type, the status left as it is.
void SetBody(HttpResponse& response, std::string body, std::string_view type);

// Answer: the status, the body and its type of an answer.
void Answer(HttpResponse& response, HttpStatus status, std::string body, std::string_view type);

// AddHeader: one more header of an answer.
void AddHeader(HttpResponse& response, std::string name, std::string value);

}  // namespace server

#endif  // SERVER_HTTP_EXCHANGE_H_
