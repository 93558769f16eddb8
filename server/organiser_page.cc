/*
 * Builds the organiser's HTML pages from data already read: the main page with its filter form,
 * entries table and site tables, and an entry's version history. Text from data passes through E,
 * and translated text comes from PageText or PageHtml. The filter form is a GET to /organiser, so
 * the address carries the view. Each Reject or Restore form posts the session's token and the
 * current choices as QueryText in its field back. BackQuery decodes that field through
 * QueryOfParams, so the answer can show the same view.
 */
#include "server/organiser_page.h"

#include <string_view>

#include "campaign/common/xml_text.h"
#include "server/campaign_export.h"
#include "server/html_pages.h"
#include "server/judgement_reasons.h"
#include "server/page_catalog.h"
#include "server/status_words.h"
#include "server/url_encoded.h"

namespace server {

namespace {

std::string E(std::string_view text) { return campaign::XmlEscaped(text); }

// Each choice of the form with its label above it, side by side while the
// screen is wide enough.
constexpr std::string_view ChoiceStart =
    "<span style=\"display:inline-block;margin-right:1em;vertical-align:bottom\">";

// A table's cell, labelled with its column's header for a phone's card.
std::string Cell(std::string_view label, std::string_view text) {
  return "<td data-label=\"" + E(label) + "\">" + E(text) + "</td>";
}

// An empty label gives an empty header cell, as for the buttons' column.
std::string HeaderRow(const std::vector<std::string>& labels) {
  std::string html = "<tr>";
  for (const std::string& label : labels) html += "<th>" + E(label) + "</th>";
  return html + "</tr>\n";
}

std::string Hidden(std::string_view name, std::string_view value) {
  return "<input type=\"hidden\" name=\"" + E(name) + "\" value=\"" + E(value) + "\">";
}

// A select of the choices, "" (all) first, each shown as its text (a value
// of the query, the same in every language, when the text is another).
template <std::size_t N, typename Text>
std::string Select(std::string_view name, const std::string& label, const std::string& all,
                   const std::array<std::string_view, N>& choices, std::string_view chosen,
                   Text text) {
  // The select's id filter-<name> ties it to its label, and the first option's value "" sends an
  // empty parameter for all, which QueryText leaves out.
  std::string html = std::string(ChoiceStart) + "<label for=\"filter-" + E(name) + "\">" +
                     E(label) + "</label>\n<select id=\"filter-" + E(name) + "\" name=\"" +
                     E(name) + "\">\n<option value=\"\">" + E(all) + "</option>\n";
  for (const std::string_view choice : choices) {
    const std::string shown = text(choice);
    // An option with no value attribute submits its text, so a value is written only when the
    // shown text differs from the choice; with none marked selected the browser shows the first,
    // all.
    html += "<option" + (shown == choice ? std::string() : " value=\"" + E(choice) + "\"") +
            std::string(choice == chosen ? " selected" : "") + ">" + E(shown) + "</option>\n";
  }
  return html + "</select></span>\n";
}

std::string TextInput(std::string_view name, const std::string& label, std::string_view value) {
  // The searched words go back into the input, escaped, so the form keeps what was typed.
  return std::string(ChoiceStart) + "<label for=\"filter-" + E(name) + "\">" + E(label) +
         "</label>\n<input id=\"filter-" + E(name) + "\" name=\"" + E(name) + "\" value=\"" +
         E(value) + "\" size=\"12\"></span>\n";
}

// An order of SortChoices in the page's language.
std::string SortText(std::string_view sort) {
  // In SortChoices' order.
  if (sort == SortChoices[0]) return PageText("organiser.by-entry");
  if (sort == SortChoices[1]) return PageText("organiser.by-site");
  if (sort == SortChoices[2]) return PageText("organiser.by-contact");
  if (sort == SortChoices[3]) return PageText("organiser.by-time");
  if (sort == SortChoices[4]) return PageText("organiser.by-residual");
  if (sort == SortChoices[5]) return PageText("organiser.by-status");
  // A sort outside SortChoices is shown as written.
  return std::string(sort);
}

// The form of the choices: a GET, so that the page's address is the view.
std::string FilterForm(CampaignKind kind, const OrganiserQuery& query) {
  const std::string any = PageText("organiser.any");
  std::string html = "<form method=\"get\" action=\"/organiser\" id=\"filters\">\n" +
                     Select("status", PageText("organiser.choice-status"), any, StatusKinds,
                            query.Status, StatusKindText);
  // Only timings get a contact select, matching SelectedEntries, which passes over Contact for
  // other kinds.
  if (kind == CampaignKind::Timings) {
    html += Select("contact", PageText("organiser.choice-contact"), any, ContactChoices,
                   query.Contact, [](std::string_view c) { return std::string(c); });
  }
  // The order select's all option is labelled with the by-entry text, since Sort "" orders by id.
  html += TextInput("reason", PageText("organiser.choice-reason"), query.Reason) +
          TextInput("site", PageText("organiser.choice-site"), query.Site) +
          Select("sort", PageText("organiser.choice-order"), PageText("organiser.by-entry"),
                 SortChoices, query.Sort, SortText);
  // Show all links to /organiser with no query, clearing every choice.
  return html + "<p><button type=\"submit\">" + PageHtml("organiser.show") +
         "</button> <a href=\"/organiser\">" + PageHtml("organiser.show-all") +
         "</a></p>\n</form>\n";
}

// An entry's state in the page's language.
std::string StateText(EntryState state) {
  switch (state) {
    case EntryState::Active:
      return PageText("organiser.state-active");
    case EntryState::Withdrawn:
      return PageText("organiser.state-withdrawn");
    case EntryState::Rejected:
      return PageText("organiser.state-rejected");
  }
  // Reached only for a state outside the three cases.
  return EntryStateName(state);
}

// The Reject button with its reason beside it, or the Restore button.
std::string EntryActions(const StoredEntry& entry, const OrganiserView& view) {
  // Withdrawn entries get no button; active ones can be rejected with a reason, and any other
  // state gets Restore.
  if (entry.State == EntryState::Withdrawn) return "";
  const bool reject = entry.State == EntryState::Active;
  const std::string id = std::to_string(entry.Id);
  // Posts to /organiser/entries/<id>/reject or /restore with the session's token and the current
  // choices, so its answer can show the page as chosen.
  std::string html = "<form method=\"post\" action=\"/organiser/entries/" + id +
                     (reject ? "/reject" : "/restore") + "\">" + Hidden("csrf", view.Csrf) +
                     Hidden("back", QueryText(view.Query));
  if (reject) {
    html += "<input name=\"reason\" maxlength=\"" + std::to_string(MaxReasonCharacters) +
            "\" size=\"14\" placeholder=\"" + PageHtml("organiser.reason-placeholder") +
            "\" aria-label=\"" + PageHtml("organiser.reason-label", {{"id", id}}) + "\"> ";
  }
  return html + "<button type=\"submit\">" +
         (reject ? PageHtml("organiser.reject") : PageHtml("organiser.restore")) +
         "</button></form>";
}

std::string EntriesTable(CampaignKind kind, const OrganiserView& view) {
  // Indexes into view.Shown.All in the chosen order; the count line shows how many of all entries
  // pass, such as 3 of 6.
  const std::vector<std::size_t> rows = SelectedEntries(kind, view.Shown, view.Reasons, view.Query);
  const std::initializer_list<TextValue> shown = {{"shown", std::to_string(rows.size())},
                                                  {"all", std::to_string(view.Shown.All.size())}};
  // The singular text is picked by the count of all entries, not of the rows shown.
  std::string html = "<h2>" + PageHtml("organiser.entries") + "</h2>\n<p id=\"shown\">" +
                     (view.Shown.All.size() == 1 ? PageHtml("organiser.shown-one", shown)
                                                 : PageHtml("organiser.shown", shown)) +
                     "</p>\n";
  const std::vector<std::string> labels = {
      PageText("organiser.entry"),    PageText("organiser.site"),
      PageText("organiser.latitude"), PageText("organiser.longitude"),
      PageText("organiser.height"),   PageText("organiser.what"),
      PageText("organiser.residual"), PageText("organiser.status"),
      PageText("organiser.reason"),   ""};
  html += "<table id=\"entries\" class=\"cards\">\n" + HeaderRow(labels);
  for (const std::size_t i : rows) {
    const StoredEntry& entry = view.Shown.All[i];
    // A copy, with an empty verdict for an index past Verdicts, as in SelectedEntries.
    const EntryVerdict verdict =
        i < view.Shown.Verdicts.size() ? view.Shown.Verdicts[i] : EntryVerdict{};
    const EntryFields& f = entry.Fields;
    const std::string id = std::to_string(entry.Id);
    // The id cell is built by hand to hold the link to the entry's history; the row id entry-<id>
    // is the anchor the history page links back to.
    html += "<tr id=\"entry-" + id + "\"><td data-label=\"" + E(labels[0]) +
            "\"><a href=\"/organiser/entries/" + id + "\">" + id + "</a></td>" +
            Cell(labels[1], f.Observer) + Cell(labels[2], f.Latitude) +
            Cell(labels[3], f.Longitude) + Cell(labels[4], f.Height) +
            Cell(labels[5], EntrySummary(kind, f)) + Cell(labels[6], ResidualText(kind, verdict)) +
            Cell(labels[7], StatusText(verdict.Status)) +
            Cell(labels[8], i < view.Reasons.size() ? view.Reasons[i] : "") +
            "<td data-label=\"\">" + EntryActions(entry, view) + "</td></tr>\n";
  }
  return html + "</table>\n";
}

std::string SiteCells(const std::vector<std::string>& labels, const SiteRow& row) {
  // Fills the first five columns, id, name, latitude, longitude and height, so the same labels
  // serve both site tables.
  return Cell(labels[0], std::to_string(row.Site.Id)) + Cell(labels[1], row.Site.Observer) +
         Cell(labels[2], row.Site.Latitude) + Cell(labels[3], row.Site.Longitude) +
         Cell(labels[4], row.Site.Height);
}

// Every site, and apart the sites that have given no entry at all.
std::string SiteTables(const OrganiserView& view) {
  // Both tables follow SelectedSites' filter and order, so the silent list holds only sites also
  // shown above.
  const std::vector<std::size_t> rows = SelectedSites(view.Sites, view.Query);
  const std::vector<std::string> labels = {PageText("organiser.site"),
                                           PageText("organiser.name"),
                                           PageText("organiser.latitude"),
                                           PageText("organiser.longitude"),
                                           PageText("organiser.height"),
                                           PageText("organiser.in-force"),
                                           PageText("organiser.given"),
                                           PageText("organiser.approval"),
                                           ""};
  std::string all = "<h2>" + PageHtml("organiser.sites") +
                    "</h2>\n<table id=\"sites\" class=\"cards\">\n" + HeaderRow(labels);
  std::string silent;
  for (const std::size_t i : rows) {
    const SiteRow& row = view.Sites[i];
    // The suffix -<id> gives distinct row ids in both tables: site-row-<id> and silent-<id>.
    const std::string id = "-" + std::to_string(row.Site.Id);
    all +=
        "<tr id=\"site-row" + id + "\">" + SiteCells(labels, row) +
        Cell(labels[5], std::to_string(row.InForce)) + Cell(labels[6], std::to_string(row.Given)) +
        Cell(labels[7], row.Pending ? PageText("organiser.awaits") : PageText("organiser.counts")) +
        "<td data-label=\"\"><a href=\"/organiser/sites/" + std::to_string(row.Site.Id) + "\">" +
        PageHtml("organiser.site-link") + "</a></td></tr>\n";
    // A site with Given 0 has never entered anything, in any state, and is listed again in the
    // second table.
    if (row.Given == 0)
      silent += "<tr id=\"silent" + id + "\">" + SiteCells(labels, row) + "</tr>\n";
  }
  all += "</table>\n";
  // The second table's header takes only the first five labels, matching SiteCells.
  const std::vector<std::string> silentLabels(labels.begin(), labels.begin() + 5);
  // With no silent site shown, a paragraph takes the id no-entries instead of the table.
  return all + "<h2>" + PageHtml("organiser.silent") + "</h2>\n" +
         (silent.empty() ? "<p id=\"no-entries\">" + PageHtml("organiser.none-silent") + "</p>\n"
                         : "<table id=\"no-entries\" class=\"cards\">\n" + HeaderRow(silentLabels) +
                               silent + "</table>\n");
}

}  // namespace

std::string OrganiserPage(const CampaignRecord& campaign, const OrganiserView& view) {
  std::string page = PageStart(campaign, PageText("organiser.heading"));
  if (!view.Error.empty()) page += "<p class=\"error\" id=\"error\">" + E(view.Error) + "</p>\n";
  // The translated export sentence gets its link markup through the a and /a values, while the
  // command is escaped inside code.
  page += "<p id=\"au\">" + E(view.Shown.Line) + "</p>\n<p id=\"counts\">" + E(Counts(view.Shown)) +
          "</p>\n<p>" +
          PageHtml("organiser.export",
                   {{"a", "<a href=\"/organiser/export.csv\">"},
                    {"/a", "</a>"},
                    {"command", "<code>" + E(ReduceCommand(campaign)) + "</code>"}}) +
          "</p>\n";
  // The pending table appears only when some site awaits approval.
  if (!view.Pending.empty()) page += PendingTable(campaign.Kind, view.Pending, view.Csrf);
  page +=
      FilterForm(campaign.Kind, view.Query) + EntriesTable(campaign.Kind, view) + SiteTables(view);
  return page + PageEnd();
}

std::string EntryHistoryPage(const CampaignRecord& campaign,
                             const std::vector<StoredEntry>& versions,
                             const std::vector<EntryReason>& reasons) {
  // versions must not be empty: front() gives the id every version shares.
  const std::int64_t id = versions.front().Id;
  std::string page =
      PageStart(campaign, PageText("organiser.entry-heading", {{"id", std::to_string(id)}}));
  const std::vector<std::string> labels = {
      PageText("organiser.revision"),  PageText("organiser.state"),
      PageText("organiser.what"),      PageText("organiser.latitude"),
      PageText("organiser.longitude"), PageText("organiser.reason")};
  page += "<table id=\"history\" class=\"cards\">\n" + HeaderRow(labels);
  for (const StoredEntry& v : versions) {
    // Each version's reason is what LatestReason gives for this id and revision, "" when it gives
    // none.
    page += "<tr>" + Cell(labels[0], std::to_string(v.Revision)) +
            Cell(labels[1], StateText(v.State)) +
            Cell(labels[2], EntrySummary(campaign.Kind, v.Fields)) +
            Cell(labels[3], v.Fields.Latitude) + Cell(labels[4], v.Fields.Longitude) +
            Cell(labels[5], LatestReason(reasons, id, v.Revision).value_or("")) + "</tr>\n";
  }
  // The back link targets the entry's row on the main page with no query, so the page opens with
  // no choices made.
  return page + "</table>\n<p><a href=\"/organiser#entry-" + std::to_string(id) + "\">" +
         PageHtml("organiser.back") + "</a></p>\n" + PageEnd();
}

OrganiserQuery BackQuery(const HttpRequest& request) {
  std::string back = ParamValue(request, "back");
  // QueryText puts a '?' first, which is dropped before decoding.
  if (back.starts_with('?')) back.erase(0, 1);
  std::vector<HttpField> params;
  AppendUrlEncoded(back, params);
  // Passing through QueryOfParams reads a back field outside the choices as all, as for a fresh
  // request.
  return QueryOfParams(params);
}

}  // namespace server
