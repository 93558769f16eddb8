/*
 * Builds the HTML of a site's place for three pages: the site page's own section, the registration
 * preview, and the owner's and organiser's correction pages. These pages share the warnings list,
 * the map figure, the correction form and the history table. Every fixed text comes from the page
 * catalog through PageText or PageHtml, and every value from a site or a user is escaped through E
 * before it enters markup. A correction form shows its form-wide error through FieldProblemText,
 * so English problems from the checks appear in the page's language.
 */
#include "server/site_place_html.h"

#include <optional>

#include "campaign/common/xml_text.h"
#include "server/field_problem_text.h"
#include "server/html_pages.h"
#include "server/page_catalog.h"
#include "server/site_map_svg.h"
#include "server/site_session.h"

namespace server {

namespace {

// Escapes text for HTML element content and attribute values alike, since it is used for both.
std::string E(std::string_view text) { return campaign::XmlEscaped(text); }

// The header text is repeated as the cell's data-label, so each cell of a "cards" table carries
// its own caption. Both the label and the text are escaped.
std::string Cell(std::string_view label, std::string_view text) {
  return "<td data-label=\"" + E(label) + "\">" + E(text) + "</td>";
}

// Who wrote a version of the site, in the page's words.
std::string ByText(std::string_view by) {
  if (by == RegisteredBy) return PageText("site.by-registration");
  if (by == OwnerBy) return PageText("site.by-site");
  if (by == OrganiserBy) return PageText("site.by-organiser");
  return std::string(by);
}

// The site is passed as the map's mark, so the map is always the region around it, with the other
// sites as dots. The caption comes from the catalog.
std::string MapHtml(const PlaceView& view) {
  return "<figure style=\"margin:0\">" + SiteMapSvg(view.Site, view.Others) + "<figcaption>" +
         ContentHtml(PageHtml("site.map-caption")) + "</figcaption></figure>\n";
}

// A non-empty error is put through FieldProblemText before escaping, which localises known check
// sentences and passes others through. The hidden csrf field is written only when a token is
// given: the organiser's form has one and the owner's form passes "".
std::string PlaceForm(const std::string& action, const std::vector<FormInput>& inputs,
                      const std::string& error, const std::string& csrf) {
  std::string html;
  if (!error.empty()) {
    html += "<p class=\"error\" id=\"error\">" + E(FieldProblemText(error)) + "</p>\n";
  }
  html += "<form method=\"post\" action=\"" + E(action) + "\" id=\"place-form\">\n";
  if (!csrf.empty()) html += "<input type=\"hidden\" name=\"csrf\" value=\"" + E(csrf) + "\">\n";
  return html + InputsHtml(inputs) + "<p><button type=\"submit\">" +
         ContentHtml(PageHtml("site.place-save")) + "</button></p>\n</form>\n";
}

}  // namespace

// Relies on SiteInputs listing the name first, so dropping the first input leaves the fields a
// correction may change.
std::vector<FormInput> PlaceInputs(const StoredSite& site) {
  std::vector<FormInput> inputs = SiteInputs(site);
  inputs.erase(inputs.begin());  // the name stays: it is the site's identity
  return inputs;
}

// formmethod and formaction override the form for this button only, sending the same fields as GET
// /register with preview=1. RegisterPreviewOf looks for exactly that "preview" parameter.
std::string PreviewButton() {
  return " <button type=\"submit\" formmethod=\"get\" formaction=\"/register\" name=\"preview\" "
         "value=\"1\">" +
         PageHtml("register.preview") + "</button>";
}

// Each warning is escaped into its own item. No warnings gives "", so no empty list appears.
std::string WarningsHtml(const std::vector<std::string>& warnings) {
  if (warnings.empty()) return "";
  std::string html = "<ul id=\"site-warnings\" class=\"error\">\n";
  for (const std::string& warning : warnings) html += "<li>" + E(warning) + "</li>\n";
  return html + "</ul>\n";
}

// The six headers are read once and reused as each row's data-labels, so the captions always match
// the columns. A version without a time shows the catalog's "not kept" text, and the revision
// number is printed as an integer.
std::string HistoryTable(const std::vector<SiteVersion>& versions) {
  if (versions.empty()) return "";
  const std::string headers[] = {PageText("site.history-time"), PageText("site.history-by"),
                                 PageText("site.latitude"),     PageText("site.longitude"),
                                 PageText("site.height"),       PageText("site.revision")};
  std::string html = "<table id=\"site-history\" class=\"cards\">\n<tr>";
  for (const std::string& header : headers) html += "<th>" + E(header) + "</th>";
  html += "</tr>\n";
  for (const SiteVersion& v : versions) {
    html += "<tr>" + Cell(headers[0], v.At.empty() ? PageText("site.not-kept") : v.At) +
            Cell(headers[1], ByText(v.By)) + Cell(headers[2], v.Latitude) +
            Cell(headers[3], v.Longitude) + Cell(headers[4], v.Height) +
            Cell(headers[5], std::to_string(v.Revision)) + "</tr>\n";
  }
  return html + "</table>\n";
}

// The link markup goes into the catalog sentence through the "a" and "/a" placeholders, so each
// language can put the link anywhere in its sentence.
std::string PlaceSectionHtml(const PlaceView& view) {
  const std::string link =
      "<a id=\"correct-place\" href=\"" + std::string(SitePagePath) + "/place\">";
  std::string html = "<h2>" + PageHtml("site.map-heading") + "</h2>\n" +
                     WarningsHtml(view.Warnings) + MapHtml(view) + "<p>" +
                     PageHtml("site.correct-place", {{"a", link}, {"/a", "</a>"}}) + "</p>\n";
  // A single version is only the registration, so the history is shown once the place has been
  // corrected at least once.
  if (view.History.size() > 1) {
    html += "<h3>" + PageHtml("site.history-heading") + "</h3>\n" + HistoryTable(view.History);
  }
  return html;
}

// The form posts to /site/KEY/place, whose route accepts only a 43-character key. No csrf token is
// given, because the key in the path identifies the owner.
std::string PlacePage(const CampaignRecord& campaign, const StoredSite& site,
                      const std::string& key, const std::vector<FormInput>& inputs,
                      const std::string& error) {
  const std::string body = "<p id=\"place\">" + E(SitePlaceText(site)) + "</p>\n<p>" +
                           ContentHtml(PageHtml("site.place-intro")) + "</p>\n" +
                           PlaceForm("/site/" + key + "/place", inputs, error, "") +
                           "<p><a href=\"" + std::string(SitePagePath) + "\">" +
                           PageHtml("site.back") + "</a></p>\n";
  return FramedPage(campaign, PageText("site.place-heading", {{"observer", site.Observer}}), body);
}

// All the organiser's form paths are built from the site's id. The new private link is shown only
// when the view carries one, which happens just after a reissue.
std::string OrganiserSitePage(const CampaignRecord& campaign, const OrganiserSiteView& view) {
  const StoredSite& site = view.Place.Site;
  const std::string base = "/organiser/sites/" + std::to_string(site.Id);
  std::string body;
  if (!view.NewLink.empty()) {
    body +=
        "<p id=\"new-link\">" +
        PageHtml("organiser.new-link",
                 {{"link", "<a href=\"" + E(view.NewLink) + "\">" + E(view.NewLink) + "</a>"}}) +
        "</p>\n";
  }
  // Unlike the owner's section, the organiser's page always shows the history table. HistoryTable
  // gives "" only when there are no versions at all.
  body +=
      "<p id=\"place\">" + E(SitePlaceText(site)) + "</p>\n" + WarningsHtml(view.Place.Warnings) +
      MapHtml(view.Place) + "<h2>" + PageHtml("organiser.correct-place") + "</h2>\n" +
      PlaceForm(base + "/place", view.Inputs, view.Error, view.Csrf) + "<h2>" +
      PageHtml("organiser.private-link") + "</h2>\n<p>" + PageHtml("organiser.private-link-why") +
      "</p>\n" + PostButton(base + "/key", PageText("organiser.issue-link"), view.Csrf) + "\n<h2>" +
      PageHtml("organiser.versions") + "</h2>\n" + HistoryTable(view.Place.History) +
      "<p><a href=\"/organiser\">" + PageHtml("organiser.back") + "</a></p>\n";
  return FramedPage(campaign, PageText("organiser.site-heading", {{"name", site.Observer}}), body);
}

// Only the heading, warnings and map are shown, because the site is not stored yet and so has no
// history or correction link.
std::string RegisterPreview(const PlaceView& view) {
  return "<h2>" + PageHtml("site.map-heading") + "</h2>\n" + WarningsHtml(view.Warnings) +
         MapHtml(view);
}

}  // namespace server
