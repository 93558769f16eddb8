#include "server/result_page_parts.h"

#include "reduction/fixed_format.h"

namespace server {

std::string AuKmParagraph(const LiveResult& result) {
  if (!result.AuRe || !result.AuKm || !result.AuKmError) return "";
  return "<p id=\"au-km\">In km: " + reduction::FormatFixed(*result.AuKm, 0, 0) + " km +/- " +
         reduction::FormatFixed(*result.AuKmError, 0, 0) + " km</p>\n";
}

}  // namespace server
