#include "server/result_page_parts.h"

#include "reduction/fixed_format.h"

namespace server {

std::string AuKmParagraph(const LiveResult& result) {
  if (!result.AuRe || !result.AuKm || !result.AuKmError) return "";
  return "<p id=\"au-km\">In km: " + reduction::FormatFixed(*result.AuKm, 0, 0) + " km +/- " +
         reduction::FormatFixed(*result.AuKmError, 0, 0) + " km</p>\n";
}

std::string HistoryPicture(const LiveResult& result) {
  if (!result.History) return "";
  bool defined = false;
  for (const HistoryPoint& p : *result.History) defined = defined || (p.AuRe && p.AuReError);
  if (!defined) return "";
  return "<h2>As the entries came in</h2>\n<p><img id=\"history\" src=\"/result/history.svg\" "
         "alt=\"the astronomical unit and its error against the entries reduced\"></p>\n";
}

}  // namespace server
