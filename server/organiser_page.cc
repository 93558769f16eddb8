#include "server/organiser_page.h"

#include <string_view>

#include "campaign/common/xml_text.h"
#include "server/campaign_export.h"
#include "server/html_pages.h"
#include "server/judgement_reasons.h"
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

std::string HeaderRow(const std::vector<std::string_view>& labels) {
  std::string html = "<tr>";
  for (const std::string_view label : labels) html += "<th>" + E(label) + "</th>";
  return html + "</tr>\n";
}

std::string Hidden(std::string_view name, std::string_view value) {
  return "<input type=\"hidden\" name=\"" + E(name) + "\" value=\"" + E(value) + "\">";
}

// A select of the choices, "" (all) first.
template <std::size_t N>
std::string Select(std::string_view name, std::string_view label, std::string_view all,
                   const std::array<std::string_view, N>& choices, std::string_view chosen) {
  std::string html = std::string(ChoiceStart) + "<label for=\"filter-" + E(name) + "\">" +
                     E(label) + "</label>\n<select id=\"filter-" + E(name) + "\" name=\"" +
                     E(name) + "\">\n<option value=\"\">" + E(all) + "</option>\n";
  for (const std::string_view choice : choices) {
    html += "<option" + std::string(choice == chosen ? " selected" : "") + ">" + E(choice) +
            "</option>\n";
  }
  return html + "</select></span>\n";
}

std::string TextInput(std::string_view name, std::string_view label, std::string_view value) {
  return std::string(ChoiceStart) + "<label for=\"filter-" + E(name) + "\">" + E(label) +
         "</label>\n<input id=\"filter-" + E(name) + "\" name=\"" + E(name) + "\" value=\"" +
         E(value) + "\" size=\"12\"></span>\n";
}

// The form of the choices: a GET, so that the page's address is the view.
std::string FilterForm(CampaignKind kind, const OrganiserQuery& query) {
  std::string html = "<form method=\"get\" action=\"/organiser\" id=\"filters\">\n" +
                     Select("status", "Status", "any", StatusKinds, query.Status);
  if (kind == CampaignKind::Timings) {
    html += Select("contact", "Contact", "any", ContactChoices, query.Contact);
  }
  html += TextInput("reason", "Reason holds", query.Reason) +
          TextInput("site", "Site's name holds", query.Site) +
          Select("sort", "Order", "entry", SortChoices, query.Sort);
  return html +
         "<p><button type=\"submit\">Show</button> <a href=\"/organiser\">Show all</a></p>\n"
         "</form>\n";
}

// The Reject button with its reason beside it, or the Restore button.
std::string EntryActions(const StoredEntry& entry, const OrganiserView& view) {
  if (entry.State == EntryState::Withdrawn) return "";
  const bool reject = entry.State == EntryState::Active;
  const std::string id = std::to_string(entry.Id);
  std::string html = "<form method=\"post\" action=\"/organiser/entries/" + id +
                     (reject ? "/reject" : "/restore") + "\">" + Hidden("csrf", view.Csrf) +
                     Hidden("back", QueryText(view.Query));
  if (reject) {
    html += "<input name=\"reason\" maxlength=\"" + std::to_string(MaxReasonCharacters) +
            "\" size=\"14\" placeholder=\"reason\" aria-label=\"reason for rejecting entry " + id +
            "\"> ";
  }
  return html + "<button type=\"submit\">" + (reject ? "Reject" : "Restore") + "</button></form>";
}

std::string EntriesTable(CampaignKind kind, const OrganiserView& view) {
  const std::vector<std::size_t> rows = SelectedEntries(kind, view.Shown, view.Reasons, view.Query);
  std::string html = "<h2>Entries</h2>\n<p id=\"shown\">" + std::to_string(rows.size()) + " of " +
                     std::to_string(view.Shown.All.size()) + " entries shown.</p>\n";
  const std::vector<std::string_view> labels = {
      "entry", "site",     "latitude", "longitude",          "height",
      "what",  "residual", "status",   "organiser's reason", ""};
  html += "<table id=\"entries\" class=\"cards\">\n" + HeaderRow(labels);
  for (const std::size_t i : rows) {
    const StoredEntry& entry = view.Shown.All[i];
    const EntryVerdict verdict =
        i < view.Shown.Verdicts.size() ? view.Shown.Verdicts[i] : EntryVerdict{};
    const EntryFields& f = entry.Fields;
    const std::string id = std::to_string(entry.Id);
    html += "<tr id=\"entry-" + id + "\"><td data-label=\"" + E(labels[0]) +
            "\"><a href=\"/organiser/entries/" + id + "\">" + id + "</a></td>" +
            Cell(labels[1], f.Observer) + Cell(labels[2], f.Latitude) +
            Cell(labels[3], f.Longitude) + Cell(labels[4], f.Height) +
            Cell(labels[5], EntrySummary(kind, f)) + Cell(labels[6], ResidualText(kind, verdict)) +
            Cell(labels[7], verdict.Status) +
            Cell(labels[8], i < view.Reasons.size() ? view.Reasons[i] : "") +
            "<td data-label=\"\">" + EntryActions(entry, view) + "</td></tr>\n";
  }
  return html + "</table>\n";
}

std::string SiteCells(const std::vector<std::string_view>& labels, const SiteRow& row) {
  return Cell(labels[0], std::to_string(row.Site.Id)) + Cell(labels[1], row.Site.Observer) +
         Cell(labels[2], row.Site.Latitude) + Cell(labels[3], row.Site.Longitude) +
         Cell(labels[4], row.Site.Height);
}

// Every site, and apart the sites that have given no entry at all.
std::string SiteTables(const OrganiserView& view) {
  const std::vector<std::size_t> rows = SelectedSites(view.Sites, view.Query);
  const std::vector<std::string_view> labels = {
      "site", "name", "latitude", "longitude", "height", "in force", "given", "approval", ""};
  std::string all = "<h2>Sites</h2>\n<table id=\"sites\" class=\"cards\">\n" + HeaderRow(labels);
  std::string silent;
  for (const std::size_t i : rows) {
    const SiteRow& row = view.Sites[i];
    const std::string id = "-" + std::to_string(row.Site.Id);
    all += "<tr id=\"site-row" + id + "\">" + SiteCells(labels, row) +
           Cell(labels[5], std::to_string(row.InForce)) +
           Cell(labels[6], std::to_string(row.Given)) +
           Cell(labels[7], row.Pending ? "awaits approval" : "counts") +
           "<td data-label=\"\"><a href=\"/organiser/sites/" + std::to_string(row.Site.Id) +
           "\">Correct, or a new link</a></td></tr>\n";
    if (row.Given == 0)
      silent += "<tr id=\"silent" + id + "\">" + SiteCells(labels, row) + "</tr>\n";
  }
  all += "</table>\n";
  const std::vector<std::string_view> silentLabels(labels.begin(), labels.begin() + 5);
  return all + "<h2>Sites that have entered nothing</h2>\n" +
         (silent.empty() ? "<p id=\"no-entries\">Every site shown has entered something.</p>\n"
                         : "<table id=\"no-entries\" class=\"cards\">\n" + HeaderRow(silentLabels) +
                               silent + "</table>\n");
}

}  // namespace

std::string OrganiserPage(const CampaignRecord& campaign, const OrganiserView& view) {
  std::string page = PageStart(campaign, "Organiser");
  if (!view.Error.empty()) page += "<p class=\"error\" id=\"error\">" + E(view.Error) + "</p>\n";
  page += "<p id=\"au\">" + E(view.Shown.Line) + "</p>\n<p id=\"counts\">" + E(Counts(view.Shown)) +
          "</p>\n<p><a href=\"/organiser/export.csv\">Export the campaign as CSV</a> for <code>" +
          E(ReduceCommand(campaign)) + "</code></p>\n";
  if (!view.Pending.empty()) page += PendingTable(campaign.Kind, view.Pending, view.Csrf);
  page +=
      FilterForm(campaign.Kind, view.Query) + EntriesTable(campaign.Kind, view) + SiteTables(view);
  return page + PageEnd();
}

std::string EntryHistoryPage(const CampaignRecord& campaign,
                             const std::vector<StoredEntry>& versions,
                             const std::vector<EntryReason>& reasons) {
  const std::int64_t id = versions.front().Id;
  std::string page = PageStart(campaign, "Entry " + std::to_string(id));
  const std::vector<std::string_view> labels = {"revision", "state",     "what",
                                                "latitude", "longitude", "organiser's reason"};
  page += "<table id=\"history\" class=\"cards\">\n" + HeaderRow(labels);
  for (const StoredEntry& v : versions) {
    page += "<tr>" + Cell(labels[0], std::to_string(v.Revision)) +
            Cell(labels[1], EntryStateName(v.State)) +
            Cell(labels[2], EntrySummary(campaign.Kind, v.Fields)) +
            Cell(labels[3], v.Fields.Latitude) + Cell(labels[4], v.Fields.Longitude) +
            Cell(labels[5], LatestReason(reasons, id, v.Revision).value_or("")) + "</tr>\n";
  }
  return page + "</table>\n<p><a href=\"/organiser#entry-" + std::to_string(id) +
         "\">Back to the organiser's page</a></p>\n" + PageEnd();
}

OrganiserQuery BackQuery(const HttpRequest& request) {
  std::string back = ParamValue(request, "back");
  if (back.starts_with('?')) back.erase(0, 1);
  std::vector<HttpField> params;
  AppendUrlEncoded(back, params);
  return QueryOfParams(params);
}

}  // namespace server
