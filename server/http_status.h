// Every HTTP status the server answers with, named once.
#ifndef SERVER_HTTP_STATUS_H_
#define SERVER_HTTP_STATUS_H_

namespace server {

// The statuses of RFC 9110 the routes answer, and the transport's own
// errors that the server describes (HttpStatus of another number is one
// the transport gave).
enum class HttpStatus : int {
  Ok = 200,
  Created = 201,
  SeeOther = 303,
  BadRequest = 400,
  Unauthorized = 401,
  Forbidden = 403,
  NotFound = 404,
  RequestTimeout = 408,
  Conflict = 409,
  PayloadTooLarge = 413,
  UnsupportedMediaType = 415,
  TooManyRequests = 429,
  HeadersTooLarge = 431,
  ServerError = 500,
  Unavailable = 503,
};

}  // namespace server

#endif  // SERVER_HTTP_STATUS_H_
