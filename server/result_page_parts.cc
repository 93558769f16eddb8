/*
 * Builds two optional parts of the result page's HTML from a live result, each from catalog texts.
 * Each part is "" when the result lacks what it shows.
 */
#include "server/result_page_parts.h"

#include "reduction/fixed_format.h"
#include "server/page_catalog.h"

namespace server {

std::string AuKmParagraph(const LiveResult& result) {
  // The km line needs the Earth-radius value too, not only the km pair.
  if (!result.AuRe || !result.AuKm || !result.AuKmError) return "";
  return "<p id=\"au-km\">" +
         PageHtml("result.au-km", {{"km", reduction::FormatFixed(*result.AuKm, 0, 0)},
                                   {"error", reduction::FormatFixed(*result.AuKmError, 0, 0)}}) +
         "</p>\n";
}

std::string HistoryPicture(const LiveResult& result) {
  if (!result.History) return "";
  bool defined = false;
  // A single point with both value and error shows the picture.
  for (const HistoryPoint& p : *result.History) defined = defined || (p.AuRe && p.AuReError);
  if (!defined) return "";
  return "<h2>" + PageHtml("result.history") +
         "</h2>\n<p><img id=\"history\" src=\"/result/history.svg\" alt=\"" +
         PageHtml("result.history-alt") + "\"></p>\n";
}

}  // namespace server
