#include "server/content_coding.h"

#include <zlib.h>

#include <cstdlib>

#include "toolkit/blank_text.h"
#include "toolkit/table_columns.h"

namespace server {
namespace {

constexpr int GzipLevel = 1;  // Z_BEST_SPEED
// deflateInit2's window bits: 15 (32 KiB, the largest) plus 16 for a gzip
// header and trailer instead of zlib's.
constexpr int GzipWindowBits = 15 + 16;
constexpr int MemoryLevel = 8;  // zlib's default

// Whether one element of Accept-Encoding ("gzip;q=0.5") allows gzip.
// Returned: 1 allows gzip and 0 refuses it by name; 2 allows and -2 refuses
// every coding ("*"); -1 names another coding.
int GzipElement(std::string_view element) {
  const std::size_t semicolon = element.find(';');
  const std::string coding =
      toolkit::LowercaseAscii(toolkit::TrimBlanks(element.substr(0, semicolon)));
  const bool named = coding == "gzip" || coding == "x-gzip";
  if (!named && coding != "*") return -1;
  if (semicolon != std::string_view::npos) {
    std::string_view parameter = toolkit::TrimBlanks(element.substr(semicolon + 1));
    if (parameter.starts_with("q=") || parameter.starts_with("Q=")) {
      const std::string value(parameter.substr(2));
      char* end = nullptr;
      const double q = std::strtod(value.c_str(), &end);
      if (end != value.c_str() && q <= 0.0) return named ? 0 : -2;
    }
  }
  return named ? 1 : 2;
}

}  // namespace

std::string GzipText(std::string_view text) {
  z_stream stream{};
  if (deflateInit2(&stream, GzipLevel, Z_DEFLATED, GzipWindowBits, MemoryLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    return "";
  }
  std::string out(deflateBound(&stream, text.size()), '\0');
  // zlib's interface takes a pointer to mutable bytes, though deflate only
  // reads its input.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  const std::size_t written = stream.total_out;
  deflateEnd(&stream);
  if (status != Z_STREAM_END) return "";
  out.resize(written);
  return out;
}

CodedBody CodeBody(std::string plain) {
  CodedBody body{.Plain = std::move(plain), .Gzip = {}};
  if (body.Plain.size() >= LeastCompressedBytes) body.Gzip = GzipText(body.Plain);
  return body;
}

bool AcceptsGzip(const HttpRequest& request) {
  // A named gzip decides; else "*" does.
  int star = -1;
  const std::string value = HeaderValue(request, "Accept-Encoding");
  std::string_view rest = value;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const int verdict = GzipElement(rest.substr(0, comma));
    if (verdict == 0 || verdict == 1) return verdict == 1;
    if (verdict == 2 || verdict == -2) star = verdict;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return star == 2;
}

void SetCodedBody(const HttpRequest& request, HttpResponse& response, const CodedBody& body,
                  std::string_view type) {
  AddHeader(response, "Vary", "Accept-Encoding");
  if (!body.Gzip.empty() && AcceptsGzip(request)) {
    AddHeader(response, "Content-Encoding", "gzip");
    SetBody(response, body.Gzip, type);
    return;
  }
  SetBody(response, body.Plain, type);
}

}  // namespace server
