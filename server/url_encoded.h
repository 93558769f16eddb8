// The text of a form's body and of a URL's query
// (application/x-www-form-urlencoded): name=value pairs joined by '&', each
// byte outside the letters, digits and a few marks written %XX, and a space
// written '+'.
#ifndef SERVER_URL_ENCODED_H_
#define SERVER_URL_ENCODED_H_

#include <string>
#include <string_view>
#include <vector>

#include "server/http_exchange.h"

namespace server {

// DecodeUrlEncoded: a name or a value decoded.
// Given:    text, as sent.
// Returned: each %XX of two hex digits as its byte, each '+' as a space;
//           a '%' without two hex digits after it is kept as it is.
std::string DecodeUrlEncoded(std::string_view text);

// UrlEncoded: a name or a value encoded for a query: every byte but A-Z
// a-z 0-9 - . _ ~ as %XX (DecodeUrlEncoded reads it back).
std::string UrlEncoded(std::string_view text);

// AppendUrlEncoded: the pairs of text, decoded, appended in their order.
// Given:    text, the body or query as sent.
// Returned: params, with one field per pair whose name is not empty; a
//           pair without '=' has the value "".
// Notes:    Empty pairs ("a=1&&b=2") are skipped.  The value runs from the
//           first '=' to the next '&', so it may hold more '='.
void AppendUrlEncoded(std::string_view text, std::vector<HttpField>& params);

}  // namespace server

#endif  // SERVER_URL_ENCODED_H_
