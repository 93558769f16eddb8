/*
 * Turns a stored status into page text. StatusKind picks out its kind, StatusKindText translates
 * that kind, and the text after the kind is appended unchanged.
 */
#include "server/status_words.h"

#include "server/organiser_filter.h"
#include "server/page_catalog.h"

namespace server {

std::string StatusKindText(std::string_view kind) {
  // In StatusKinds' order.
  if (kind == StatusKinds[0]) return PageText("status.used");
  if (kind == StatusKinds[1]) return PageText("status.rejected");
  if (kind == StatusKinds[2]) return PageText("status.not-seen");
  if (kind == StatusKinds[3]) return PageText("status.not-used");
  if (kind == StatusKinds[4]) return PageText("status.rejected-by-organiser");
  if (kind == StatusKinds[5]) return PageText("status.withdrawn");
  if (kind == StatusKinds[6]) return PageText("status.not-yet-reduced");
  // An unknown kind passes through untouched rather than failing.
  return std::string(kind);
}

std::string StatusText(std::string_view status) {
  const std::string_view kind = StatusKind(status);
  // The rest starts right after the kind. "rejected: beyond 4 sigma" gives the translated kind
  // followed by ": beyond 4 sigma".
  return StatusKindText(kind) + std::string(status.substr(kind.size()));
}

}  // namespace server
