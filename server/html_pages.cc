/*
 * Builds the campaign site's HTML pages as strings: the home, registration, site, result and
 * message pages, plus the organiser's table of pending sites. Each page is PageStart, a body, then
 * PageEnd. Wording comes from the page catalogue through PageText and PageHtml. Text from records,
 * forms or the catalogue goes through E before it enters markup; html already made (preview, place
 * section, extra buttons) is appended as given. Tables of rows carry the class "cards", and each
 * of their cells carries its column's header in data-label, so that the phone style in Style can
 * show every row as a card.
 */
#include "server/html_pages.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "campaign/common/xml_text.h"
#include "server/campaign_export.h"
#include "server/field_problem_text.h"
#include "server/page_catalog.h"
#include "server/page_language.h"
#include "server/result_page_parts.h"
#include "server/site_approval.h"
#include "server/site_entries_html.h"
#include "server/site_place_html.h"
#include "server/site_session.h"
#include "server/status_words.h"

namespace server {

namespace {

// Decimals printed for a residual: timings in seconds to one place, other kinds in Earth radii to
// five places.
constexpr int SecondsDecimals = 1;
constexpr int RadiiDecimals = 5;

// The page's style, inline (the security policy allows inline style only).
// On a phone's width (40em, 640 px, and below) a table of rows ("cards")
// shows each row as a card, each cell's header (its data-label) before its
// value; everything a finger touches is at least 44 px high (and wide, when
// alone), at every width.
constexpr std::string_view Style =
    "body{font-family:sans-serif;margin:1em auto;max-width:60em;padding:0 1em;line-height:1.4;"
    "overflow-wrap:break-word}"
    "table{border-collapse:collapse;display:block;overflow-x:auto;margin:1em 0}"
    "td,th{border-bottom:1px solid #ccc;padding:.2em .5em;text-align:left}"
    "label{display:block;margin-top:.6em}input,select{font-size:1em;max-width:100%}"
    ".error{color:#b00;margin:.2em 0}img{max-width:100%;height:auto}"
    // The report's long lines wrap rather than hide past the edge.
    "pre{font-size:.85em;white-space:pre-wrap;overflow-wrap:anywhere}"
    // A private link, a name or a key is one long word: it breaks anywhere,
    // not the page.
    "a,h1,h2,td{overflow-wrap:anywhere}"
    // Touch targets.
    "button,input,select{min-height:44px;box-sizing:border-box}"
    "button{min-width:44px;font-size:1em;padding:.4em 1em;white-space:nowrap;"
    "overflow-wrap:normal}"
    "input,select{padding:.3em .5em}input[type=hidden]{display:none}"
    "a{display:inline-flex;align-items:center;justify-content:center;min-height:44px;"
    "min-width:44px}"
    "li{margin:.2em 0}td form{display:inline-block;margin:.1em 0}"
    // A phone: cards.
    "@media (max-width:40em){"
    "body{padding:0 .6em}h1{font-size:1.6em}"
    "input:not([type=hidden]),select{width:100%}"
    "table.cards,table.cards tbody,table.cards tr,table.cards td{display:block}"
    // The header row, whether a thead holds it or not.
    "table.cards th,table.cards thead,table.cards tr:has(>th){display:none}"
    "table.cards tr{border:1px solid #bbb;border-radius:.4em;margin:.6em 0;padding:.3em 0}"
    "table.cards td{display:flex;gap:.6em;border:none;padding:.15em .6em}"
    "table.cards td::before{content:attr(data-label);flex:0 0 6.5em;font-weight:bold}"
    "table.cards td[data-label=\"\"]{flex-wrap:wrap;align-items:center}"
    "table.cards td[data-label=\"\"]::before{content:none}"
    "}"
    // A timing far from its site's prediction: saved, and told so.
    ".warning{color:#8a4500;font-weight:bold}";

// Every outside text (titles, names, field values, catalogue sentences) passes through this
// escaping before it goes into a tag or attribute.
std::string E(std::string_view text) { return campaign::XmlEscaped(text); }

}  // namespace

// Opens every page: doctype, language, viewport, the optional refresh, title, inline style,
// language links, a link home and the h1. Every page built here pairs it with PageEnd.
std::string PageStart(const CampaignRecord& campaign, std::string_view heading, bool refresh) {
  std::string page = "<!DOCTYPE html>\n<html lang=\"" + E(PageLanguageCode()) +
                     "\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  // Only ResultPage passes refresh in this code, so only the live result reloads itself every
  // ResultRefreshSeconds.
  if (refresh) {
    page +=
        "<meta http-equiv=\"refresh\" content=\"" + std::to_string(ResultRefreshSeconds) + "\">\n";
  }
  // On the home page the heading is the campaign title itself, so the title is not repeated. On
  // other pages the catalogue's frame.title joins the heading and the campaign.
  const std::string title = heading == campaign.Title
                                ? E(heading)
                                : E(PageText("frame.title", {{"heading", std::string(heading)},
                                                             {"campaign", campaign.Title}}));
  // The link home shows the campaign title on every page, above the h1.
  page += "<title>" + title + "</title>\n<style>" + std::string(Style) +
          std::string(LanguageLinksStyle) + "</style>\n</head>\n<body>\n" + LanguageLinks() +
          "\n<p><a href=\"/\">" + E(campaign.Title) + "</a></p>\n<h1>" + E(heading) + "</h1>\n";
  return page;
}

// Closes exactly what PageStart opened.
std::string PageEnd() { return "</body>\n</html>\n"; }

namespace {

// The label is tied to its control by the id "input-<name>". With no Choices the control is a text
// box holding Value. Otherwise it is a select whose option equal to Value is marked selected; if
// none equals it, nothing is marked. An error is shown under the control with the id
// "error-<name>".
std::string InputHtml(const FormInput& input) {
  const std::string id = "input-" + E(input.Name);
  std::string html = "<label for=\"" + id + "\">" + E(input.Label) + "</label>\n";
  if (input.Choices.empty()) {
    html += "<input id=\"" + id + "\" name=\"" + E(input.Name) + "\" value=\"" + E(input.Value) +
            "\">\n";
  } else {
    html += "<select id=\"" + id + "\" name=\"" + E(input.Name) + "\">\n";
    for (const std::string& choice : input.Choices) {
      html += "<option" + std::string(choice == input.Value ? " selected" : "") + ">" + E(choice) +
              "</option>\n";
    }
    html += "</select>\n";
  }
  if (!input.Error.empty()) {
    html += "<p class=\"error\" id=\"error-" + E(input.Name) + "\">" + E(input.Error) + "</p>\n";
  }
  return html;
}

// moreButtons is html appended unescaped after the submit button, inside the same paragraph and
// form, so an extra button posts the same inputs.
std::string FormHtml(const std::string& action, const std::vector<FormInput>& inputs,
                     const std::string& button, const std::string& moreButtons = "") {
  std::string html = "<form method=\"post\" action=\"" + E(action) + "\">\n";
  for (const FormInput& input : inputs) html += InputHtml(input);
  return html + "<p><button type=\"submit\">" + E(button) + "</button>" + moreButtons +
         "</p>\n</form>\n";
}

// A button that posts to action, with the hidden fields given.
std::string ButtonForm(const std::string& action, const std::string& label,
                       const std::string& csrf = "") {
  // The hidden csrf field is added only when a token is given. PendingTable passes one; the site
  // page's withdraw buttons do not.
  std::string html = "<form method=\"post\" action=\"" + E(action) + "\">";
  if (!csrf.empty()) html += "<input type=\"hidden\" name=\"csrf\" value=\"" + E(csrf) + "\">";
  return html + "<button type=\"submit\">" + E(label) + "</button></form>";
}

// A cell of a table of rows: its column's header text goes with it, for
// the card that shows the row on a phone.
std::string Cell(std::string_view label, std::string_view text) {
  // The label is escaped into data-label, where the phone style's td::before reads it through
  // attr(data-label).
  return "<td data-label=\"" + E(label) + "\">" + E(text) + "</td>";
}

// The cell of a row's buttons and links, html already made.
std::string ActionsCell(const std::string& html) { return "<td data-label=\"\">" + html + "</td>"; }

}  // namespace

// The catalogue has a singular sentence for exactly one entry. The awaiting text is appended only
// while some sites are still pending.
std::string Counts(const LiveResult& result) {
  const std::initializer_list<TextValue> counts = {{"entries", std::to_string(result.Entries)},
                                                   {"used", std::to_string(result.Used)},
                                                   {"rejected", std::to_string(result.Rejected)},
                                                   {"notseen", std::to_string(result.NotSeen)}};
  return (result.Entries == 1 ? PageText("result.counts-one", counts)
                              : PageText("result.counts", counts)) +
         (result.PendingSites > 0 ? " " + AwaitingText(result.PendingSites) : "");
}

namespace {

// The table of entries, with actions when make gives them.
template <typename Actions>
std::string EntriesTable(CampaignKind kind, const std::vector<StoredEntry>& entries,
                         const std::vector<EntryVerdict>& verdicts, bool withActions,
                         Actions actions, std::size_t first = 0,
                         std::size_t end = static_cast<std::size_t>(-1)) {
  // The same labels serve as the header cells and as each cell's data-label, so a card shows the
  // same words as the table's header.
  const std::string labels[] = {PageText("result.entry"), PageText("result.observer"),
                                PageText("result.what"), PageText("result.residual"),
                                PageText("result.status")};
  // The header row has no thead; the phone style hides it through tr:has(>th).
  std::string html = "<table id=\"entries\" class=\"cards\">\n<tr>";
  for (const std::string& label : labels) html += "<th>" + E(label) + "</th>";
  // An empty header over the actions column keeps the columns aligned.
  if (withActions) html += "<th></th>";
  html += "</tr>\n";
  // Rows run from first up to end, clipped to the entries' size. The default end, the largest
  // size_t, means every entry. With first 50, end 100 and 70 entries, rows 50 to 69 are drawn.
  for (std::size_t i = first; i < std::min(end, entries.size()); ++i) {
    const StoredEntry& entry = entries[i];
    // A verdict list shorter than the entries leaves the remaining rows with a default-constructed
    // verdict instead of reading past its end.
    const EntryVerdict verdict = i < verdicts.size() ? verdicts[i] : EntryVerdict{};
    html += "<tr id=\"entry-" + std::to_string(entry.Id) + "\">" +
            Cell(labels[0], std::to_string(entry.Id)) + Cell(labels[1], entry.Fields.Observer) +
            Cell(labels[2], EntrySummary(kind, entry.Fields)) +
            Cell(labels[3], ResidualText(kind, verdict)) +
            Cell(labels[4], StatusText(verdict.Status));
    if (withActions) html += ActionsCell(actions(entry));
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

// The links between the pages of entries: to the first, the one before,
// the one after and the last.
std::string PageLinks(const EntryPage& page) {
  const auto link = [](std::size_t number, const std::string& label) {
    return " <a href=\"/result?page=" + std::to_string(number) + "\">" + E(label) + "</a>";
  };
  std::string html =
      "<p id=\"pages\">" + PageHtml("result.pages", {{"number", std::to_string(page.Number)},
                                                     {"count", std::to_string(page.Count)}});
  // First and previous are shown only after page 1, next and last only before the last page. On
  // page 1 of 3 the links go to page 2 and page 3.
  if (page.Number > 1) {
    html += link(1, PageText("result.first")) + link(page.Number - 1, PageText("result.previous"));
  }
  if (page.Number < page.Count) {
    html +=
        link(page.Number + 1, PageText("result.next")) + link(page.Count, PageText("result.last"));
  }
  return html + "</p>\n";
}

// For a timings campaign, both the residuals picture and the map are shown only when the residuals
// picture exists. For other kinds the places picture stands alone and is likewise left out when
// empty.
std::string Pictures(const CampaignRecord& campaign, const LiveResult& result) {
  if (campaign.Kind == CampaignKind::Timings) {
    if (result.ResidualsSvg.empty()) return "";
    return "<p><img src=\"/result/residuals.svg\" alt=\"" + PageHtml("result.residuals-alt") +
           "\"></p>\n<p><img src=\"/result/map.svg\" alt=\"" + PageHtml("result.map-alt") +
           "\"></p>\n";
  }
  if (result.PlacesSvg.empty()) return "";
  return "<p><img src=\"/result/places.svg\" alt=\"" + PageHtml("result.places-alt") + "\"></p>\n";
}

// The warning of the entry just saved, after its receipt: a timing far
// from its site's prediction.
std::string SavedWarning(const SitePageView& view) {
  // Entries and Forecasts are matched by index, so the loop stops at the shorter list. The first
  // entry with the saved id and a non-empty warning gives the paragraph; otherwise nothing is
  // added.
  for (std::size_t i = 0; i < view.Entries.size() && i < view.Forecasts.size(); ++i) {
    if (view.Entries[i].Id != view.SavedId || view.Forecasts[i].Warning.empty()) continue;
    return "<p id=\"warning\" class=\"warning\">" +
           PageHtml("site.saved-warning", {{"id", std::to_string(view.SavedId)},
                                           {"warning", E(view.Forecasts[i].Warning)}}) +
           "</p>\n";
  }
  return "";
}

// The site's predicted contacts, one row each: the event, its time, the
// Sun's altitude there and whether it is seen.
std::string ContactsTable(const std::vector<ForecastEvent>& contacts) {
  const std::string event = PageText("site.event"), ut = PageText("site.ut"),
                    altitude = PageText("site.sun-altitude"), visible = PageText("site.visible");
  std::string html = "<table id=\"contacts\" class=\"cards\">\n<tr><th>" + E(event) + "</th><th>" +
                     E(ut) + "</th><th>" + E(altitude) + "</th><th>" + E(visible) + "</th></tr>\n";
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    const ForecastEvent& row = contacts[i];
    // Rows are read in the order of SiteEventKind. The row whose index equals Greatest is labelled
    // with the catalogue's greatest text instead of its own event name.
    const bool greatest = i == static_cast<std::size_t>(almanac::SiteEventKind::Greatest);
    html += "<tr>" + Cell(event, greatest ? PageText("site.greatest") : row.Event) +
            Cell(ut, row.Ut == NoEventTime ? PageText("site.none") : row.Ut) +
            Cell(altitude, row.SunAltitude) +
            Cell(visible, row.Visible ? PageText("site.yes") : PageText("site.no")) + "</tr>\n";
  }
  return html + "</table>\n";
}

}  // namespace

// Turns the named entities &apos; and &quot; in the given html back into plain quote characters
// and leaves every other entity alone. Each replacement shortens the text to one character, so the
// search resumes one place past it.
std::string ContentHtml(std::string html) {
  for (const auto& [entity, mark] : {std::pair{"&apos;", '\''}, std::pair{"&quot;", '"'}}) {
    const std::string_view named = entity;
    for (std::size_t at = html.find(named); at != std::string::npos;
         at = html.find(named, at + 1)) {
      html.replace(at, named.size(), 1, mark);
    }
  }
  return html;
}

// The sentence with height is chosen only when a height was given.
std::string SitePlaceText(const StoredSite& site) {
  const std::initializer_list<TextValue> values = {
      {"latitude", site.Latitude}, {"longitude", site.Longitude}, {"height", site.Height}};
  return site.Height.empty() ? PageText("site.place", values)
                             : PageText("site.place-height", values);
}

// The "a" and "/a" values are raw tags that the catalogue sentence wraps around its link words.
// The register sentence differs by campaign kind.
std::string HomePage(const CampaignRecord& campaign, const std::string& transit) {
  const std::initializer_list<TextValue> registerLink = {{"a", "<a href=\"/register\">"},
                                                         {"/a", "</a>"}};
  return PageStart(campaign, campaign.Title) + "<p>" + E(transit) + "</p>\n<ul>\n<li>" +
         (campaign.Kind == CampaignKind::Timings
              ? PageHtml("home.register-timings", registerLink)
              : PageHtml("home.register-positions", registerLink)) +
         "</li>\n<li>" + PageHtml("home.result", {{"a", "<a href=\"/result\">"}, {"/a", "</a>"}}) +
         "</li>\n</ul>\n" + PageEnd();
}

// error holds a problem code that FieldProblemText turns into a sentence. preview is html appended
// after the form.
std::string RegisterPage(const CampaignRecord& campaign, const std::vector<FormInput>& inputs,
                         const std::string& error, const std::string& preview) {
  std::string page = PageStart(campaign, PageText("register.heading"));
  page += "<p>" + ContentHtml(PageHtml("register.intro")) + "</p>\n";
  if (!error.empty()) {
    page += "<p class=\"error\" id=\"error\">" + E(FieldProblemText(error)) + "</p>\n";
  }
  return page + FormHtml("/register", inputs, PageText("register.button"), PreviewButton()) +
         preview + PageEnd();
}

// The page is reached by the site's private path /site/<key>, shown as both the link and its text
// so the observer can keep it.
std::string SitePage(const CampaignRecord& campaign, const SitePageView& view) {
  std::string page = PageStart(campaign, view.Site.Observer);
  const std::string link = "/site/" + view.Key;
  const std::string anchor = "<a href=\"" + E(link) + "\">" + E(link) + "</a>";
  // A nonzero SavedId means an entry was just saved. Its receipt and any warning about it come
  // first.
  if (view.SavedId != 0) {
    page += "<p id=\"receipt\">" +
            ContentHtml(PageHtml("site.receipt",
                                 {{"id", std::to_string(view.SavedId)}, {"link", anchor}})) +
            "</p>\n";
    page += SavedWarning(view);
  }
  page += "<p>" + E(SitePlaceText(view.Site)) + "</p>\n<p id=\"private-link\">" +
          ContentHtml(PageHtml("site.private-link", {{"link", anchor}})) + "</p>\n";
  page += view.PlaceSection;
  if (view.Pending) page += "<p id=\"pending\">" + ContentHtml(PageHtml("site.pending")) + "</p>\n";
  page += "<h2>" + PageHtml("site.contacts") + "</h2>\n" + ContactsTable(view.Contacts);
  // A nonzero CorrectId turns the entry form into a correction of that entry. It changes the
  // heading, posts to the entry's correct path and offers a link back to a new entry.
  const std::string correct = std::to_string(view.CorrectId);
  page += "<h2>" +
          (view.CorrectId != 0 ? PageHtml("site.correct-heading", {{"id", correct}})
           : campaign.Kind == CampaignKind::Timings ? PageHtml("site.enter-timing")
                                                    : PageHtml("site.enter-position")) +
          "</h2>\n";
  if (!view.Error.empty()) {
    page += "<p class=\"error\" id=\"error\">" + E(FieldProblemText(view.Error)) + "</p>\n";
  }
  if (view.CorrectId != 0) {
    page += FormHtml(link + "/entries/" + correct + "/correct", view.Inputs,
                     PageText("site.save-correction"));
    page += "<p><a href=\"" + std::string(SitePagePath) + "\">" + PageHtml("site.new-instead") +
            "</a></p>\n";
  } else {
    page += FormHtml(link + "/entries", view.Inputs, PageText("site.save"));
  }
  page += "<h2>" + PageHtml("site.entries") + "</h2>\n";
  SiteEntryRows rows{.Entries = view.Entries,
                     .Verdicts = view.Verdicts,
                     .Forecasts = view.Forecasts,
                     .Actions = {}};
  for (const StoredEntry& entry : view.Entries) {
    const std::string id = std::to_string(entry.Id);
    // Entries that are no longer active get an empty actions string rather than being skipped, so
    // Actions stays aligned index by index with Entries.
    rows.Actions.push_back(
        entry.State != EntryState::Active
            ? std::string()
            : "<a href=\"" + std::string(SitePagePath) + "?correct=" + id + "\">" +
                  PageHtml("site.correct") + "</a> " +
                  ButtonForm(link + "/entries/" + id + "/withdraw", PageText("site.withdraw")));
  }
  page += SiteEntriesTable(campaign.Kind, rows);
  return page + PageEnd();
}

// The page refreshes itself. Its pictures, history and report appear only on page 1. When there is
// more than one page, the page links are shown above and below the table.
std::string ResultPage(const CampaignRecord& campaign, const LiveResult& result,
                       const EntryPage& page) {
  std::string html = PageStart(campaign, PageText("result.heading"), true);
  // Until the fit gives a value, the catalogue's no-result sentence stands in place of the result
  // line.
  html += "<p id=\"au\">" + (result.AuRe ? E(result.Line) : PageHtml("result.no-result")) +
          "</p>\n" + AuKmParagraph(result) + "<p id=\"counts\">" + E(Counts(result)) + "</p>\n";
  if (page.Number == 1) html += Pictures(campaign, result) + HistoryPicture(result);
  html += "<h2>" + PageHtml("result.entries") + "</h2>\n";
  if (page.Count > 1) html += PageLinks(page);
  // withActions is false, so the lambda is never called and the table has no actions column.
  html += EntriesTable(
      campaign.Kind, result.All, result.Verdicts, false,
      [](const StoredEntry&) { return std::string(); }, page.First, page.End);
  if (page.Count > 1) html += PageLinks(page);
  if (page.Number == 1)
    html += "<h2>" + PageHtml("result.report") + "</h2>\n<pre id=\"report\">" + E(result.Report) +
            "</pre>\n";
  return html + PageEnd();
}

// Each pending site's row lists only its active entries, joined by "; ". Its approve button
// carries the organiser's csrf token.
std::string PendingTable(CampaignKind kind, const std::vector<PendingSite>& pending,
                         const std::string& csrf) {
  const std::string labels[] = {
      PageText("organiser.site"),     PageText("organiser.observer"),
      PageText("organiser.latitude"), PageText("organiser.longitude"),
      PageText("organiser.height"),   PageText("organiser.entries-given")};
  std::string html = "<h2>" + PageHtml("organiser.pending") +
                     "</h2>\n<table id=\"pending\" class=\"cards\">\n<tr>";
  for (const std::string& label : labels) html += "<th>" + E(label) + "</th>";
  html += "<th></th></tr>\n";
  for (const PendingSite& p : pending) {
    std::string entries;
    for (const StoredEntry& entry : p.Entries) {
      if (entry.State != EntryState::Active) continue;
      entries += (entries.empty() ? "" : "; ") + EntrySummary(kind, entry.Fields);
    }
    const std::string id = std::to_string(p.Site.Id);
    html += "<tr id=\"site-" + id + "\">" + Cell(labels[0], id) + Cell(labels[1], p.Site.Observer) +
            Cell(labels[2], p.Site.Latitude) + Cell(labels[3], p.Site.Longitude) +
            Cell(labels[4], p.Site.Height) + Cell(labels[5], entries) +
            ActionsCell(ButtonForm("/organiser/sites/" + id + "/approve",
                                   PageText("organiser.approve"), csrf)) +
            "</tr>\n";
  }
  return html + "</table>\n";
}

std::string MessagePage(const CampaignRecord& campaign, const std::string& heading,
                        const std::string& sentence) {
  return PageStart(campaign, heading) + "<p>" + E(sentence) + "</p>\n" + PageEnd();
}

// A timing's summary has four wordings, chosen by whether a date and an uncertainty were given. A
// position's summary has two, chosen by the date alone.
std::string EntrySummary(CampaignKind kind, const EntryFields& f) {
  const bool dated = !f.Date.empty();
  if (kind == CampaignKind::Timings) {
    const std::initializer_list<TextValue> values = {
        {"contact", f.Contact}, {"time", f.Time}, {"date", f.Date}, {"uncertainty", f.Uncertainty}};
    if (f.Uncertainty.empty()) {
      return dated ? PageText("entry.contact-dated", values) : PageText("entry.contact", values);
    }
    return dated ? PageText("entry.contact-dated-uncertain", values)
                 : PageText("entry.contact-uncertain", values);
  }
  const std::initializer_list<TextValue> values = {
      {"x", f.X}, {"y", f.Y}, {"time", f.Time}, {"date", f.Date}};
  return dated ? PageText("entry.position-dated", values) : PageText("entry.position", values);
}

// Returns "" when there is no residual. Seconds are wrapped in the catalogue's seconds sentence,
// while radii stay a bare number: 2.36 s prints as "2.4", and 0.000123456 Earth radii as
// "0.00012".
std::string ResidualText(CampaignKind kind, const EntryVerdict& verdict) {
  if (!verdict.Residual) return "";
  char text[64];
  const bool timings = kind == CampaignKind::Timings;
  std::snprintf(text, sizeof text, "%.*Lf", timings ? SecondsDecimals : RadiiDecimals,
                *verdict.Residual);
  return timings ? PageText("entry.seconds", {{"seconds", text}}) : std::string(text);
}

// body is html appended unescaped between the page's start and end.
std::string FramedPage(const CampaignRecord& campaign, const std::string& heading,
                       const std::string& body) {
  return PageStart(campaign, heading) + body + PageEnd();
}

// The same inputs as a form has, without the form around them, for callers that build their own
// form.
std::string InputsHtml(const std::vector<FormInput>& inputs) {
  std::string html;
  for (const FormInput& input : inputs) html += InputHtml(input);
  return html;
}

// Exposes the file-local ButtonForm to other files.
std::string PostButton(const std::string& action, const std::string& label,
                       const std::string& csrf) {
  return ButtonForm(action, label, csrf);
}

}  // namespace server
