/*
 * Reads a request's headers and parameters by name, and fills in an answer's status, body, type
 * and headers. Header names match in any case and parameter names match exactly. Each lookup takes
 * the first field of that name, in the order the fields are held.
 */
#include "server/http_exchange.h"

#include <algorithm>
#include <cctype>

namespace server {
namespace {

// Lengths must agree, since ranges::equal over two ranges compares them first. Each byte is
// widened to unsigned char so that tolower never sees a negative value.
bool SameNameAnyCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

const HttpField* FindHeader(const HttpRequest& request, std::string_view name) {
  for (const HttpField& field : request.Headers) {
    if (SameNameAnyCase(field.Name, name)) return &field;
  }
  return nullptr;
}

const HttpField* FindParam(const HttpRequest& request, std::string_view name) {
  for (const HttpField& field : request.Params) {
    if (field.Name == name) return &field;
  }
  return nullptr;
}

}  // namespace

std::string HeaderValue(const HttpRequest& request, std::string_view name) {
  const HttpField* field = FindHeader(request, name);
  // A missing header and one with an empty value both give ""; HasHeader tells them apart.
  return field != nullptr ? field->Value : "";
}

bool HasHeader(const HttpRequest& request, std::string_view name) {
  return FindHeader(request, name) != nullptr;
}

std::string ParamValue(const HttpRequest& request, std::string_view name) {
  const HttpField* field = FindParam(request, name);
  return field != nullptr ? field->Value : "";
}

bool HasParam(const HttpRequest& request, std::string_view name) {
  return FindParam(request, name) != nullptr;
}

void SetBody(HttpResponse& response, std::string body, std::string_view type) {
  response.Body = std::move(body);
  response.ContentType = std::string(type);
}

void Answer(HttpResponse& response, HttpStatus status, std::string body, std::string_view type) {
  response.Status = status;
  SetBody(response, std::move(body), type);
}

void AddHeader(HttpResponse& response, std::string name, std::string value) {
  response.Headers.push_back({std::move(name), std::move(value)});
}

}  // namespace server
