/*
 * Builds the HTML table of a site's entries from four parallel vectors indexed by entry. Missing
 * parts read as default values through At. The headers come from the page catalog, and each cell
 * repeats its header as a data-label. Timings get two extra cells, predicted time and offset.
 * Every text is XML-escaped except the action HTML, which is inserted as given.
 */
#include "server/site_entries_html.h"

#include <cstdio>

#include "campaign/common/xml_text.h"
#include "server/html_pages.h"
#include "server/page_catalog.h"
#include "server/status_words.h"

namespace server {

namespace {

constexpr int OffsetDecimals = 1;

// Every catalog text and stored field goes through this before it enters the HTML.
std::string E(std::string_view text) { return campaign::XmlEscaped(text); }

// A cell of a table of cards: its column's header as its label.
std::string Cell(std::string_view label, std::string_view html) {
  return "<td data-label=\"" + E(label) + "\">" + std::string(html) + "</td>";
}

template <typename T>
const T& At(const std::vector<T>& parts, std::size_t i) {
  // A shared default-constructed value stands in for any index past the end, so a shorter vector
  // gives empty cells instead of reading out of range.
  static const T none{};
  return i < parts.size() ? parts[i] : none;
}

// The columns' headers, in the page's language.
struct Headers {
  std::string Entry = PageText("site.entry"), Entered = PageText("site.entered"),
              Predicted = PageText("site.predicted"), Offset = PageText("site.from-prediction"),
              Residual = PageText("site.residual"), Status = PageText("site.status");
};

std::vector<std::string> HeaderRow(CampaignKind kind, const Headers& h) {
  if (kind == CampaignKind::Timings) {
    // The trailing empty header is the actions column.
    return {h.Entry, h.Entered, h.Predicted, h.Offset, h.Residual, h.Status, ""};
  }
  return {h.Entry, h.Entered, h.Residual, h.Status, ""};
}

std::string ResidualCell(CampaignKind kind, const StoredEntry& entry, const EntryVerdict& verdict) {
  // Only an entry in force without a verdict (EntryId 0) is shown as not reduced. A withdrawn
  // entry without one goes to ResidualText.
  if (verdict.EntryId == 0 && entry.State == EntryState::Active) {
    return E(PageText("site.not-reduced"));
  }
  return E(ResidualText(kind, verdict));
}

// The cells of a timing beside its prediction.  The offset and its
// warning are one span: a card's cell lays out its parts side by side, and
// the number is not to be squeezed beside the sentence.
std::string ForecastCells(const EntryForecast& forecast, const Headers& h) {
  std::string offset = E(OffsetText(forecast.Offset));
  if (!forecast.Warning.empty()) {
    // The line break is added only when there is an offset, so a warning alone starts the span.
    offset = "<span>" + offset + (offset.empty() ? "" : "<br>") + "<span class=\"warning\">" +
             E(forecast.Warning) + "</span></span>";
  }
  return Cell(h.Predicted, E(forecast.Predicted.empty()
                                 ? PageText("site.none")
                                 : PageText("site.predicted-ut", {{"time", forecast.Predicted}}))) +
         Cell(h.Offset, offset);
}

}  // namespace

std::string OffsetText(const std::optional<double>& offset) {
  if (!offset) return "";
  char text[64];
  // With one decimal and a forced sign, an offset of 27.94 gives "+27.9 s" and -52.06 gives "-52.1
  // s".
  std::snprintf(text, sizeof text, "%+.*f s", OffsetDecimals, *offset);
  return text;
}

std::string SiteEntriesTable(CampaignKind kind, const SiteEntryRows& rows) {
  const Headers h;
  const std::vector<std::string> headers = HeaderRow(kind, h);
  std::string html = "<table id=\"entries\" class=\"cards\">\n<tr>";
  for (const std::string& header : headers) html += "<th>" + E(header) + "</th>";
  html += "</tr>\n";
  for (std::size_t i = 0; i < rows.Entries.size(); ++i) {
    const StoredEntry& entry = rows.Entries[i];
    const EntryVerdict& verdict = At(rows.Verdicts, i);
    const std::string id = std::to_string(entry.Id);
    html += "<tr id=\"entry-" + id + "\">" + Cell(h.Entry, id) +
            Cell(h.Entered, E(EntrySummary(kind, entry.Fields)));
    // Forecasts are read only for timings, matching the two extra headers from HeaderRow.
    if (kind == CampaignKind::Timings) html += ForecastCells(At(rows.Forecasts, i), h);
    html += Cell(h.Residual, ResidualCell(kind, entry, verdict)) +
            Cell(h.Status, E(StatusText(verdict.Status))) + Cell("", At(rows.Actions, i)) +
            "</tr>\n";
  }
  return html + "</table>\n";
}

}  // namespace server
