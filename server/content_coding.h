// Answers compressed for the readers that take them: a body made once per
// result, kept beside its plain text with its gzip form, and the one of the
// two that a request's Accept-Encoding allows.
#ifndef SERVER_CONTENT_CODING_H_
#define SERVER_CONTENT_CODING_H_

#include <string>
#include <string_view>

#include "server/http_exchange.h"

namespace server {

// A body and its gzip form, made together.
struct CodedBody {
  std::string Plain;
  std::string Gzip;  // "" when compressing failed: the plain body serves
};

// Bodies shorter than this go plain: the gzip header and the deflate block
// would cost more than they save.
constexpr std::size_t LeastCompressedBytes = 256;

// GzipText: text compressed as a gzip member (RFC 1952).
// Returned: the compressed bytes; "" when zlib fails (no memory).
// Notes:    Level 1, zlib's fastest: the views are made once for each change
//           of the campaign, and a campaign of 50,000 timings draws 8 MB of
//           SVG, which level 6 takes three and a half times as long to
//           compress, for a file a quarter smaller.
std::string GzipText(std::string_view text);

// CodeBody: a body with its gzip form, none for a short one.
CodedBody CodeBody(std::string plain);

// AcceptsGzip: whether the request's Accept-Encoding allows gzip.
// Notes:    A coding is allowed when named ("gzip", or "x-gzip") or matched by
//           "*", with a q-value above 0 (q=0 refuses it; RFC 9110 12.5.3).
//           Without the header, the plain body is sent: no reader has asked
//           for a coding.
bool AcceptsGzip(const HttpRequest& request);

// SetCodedBody: the answer's body, gzip when the request takes it, with
// Vary: Accept-Encoding either way, so that a cache keeps the two apart.
void SetCodedBody(const HttpRequest& request, HttpResponse& response, const CodedBody& body,
                  std::string_view type);

}  // namespace server

#endif  // SERVER_CONTENT_CODING_H_
