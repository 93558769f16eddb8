#include "server/site_place_html.h"

#include <optional>

#include "campaign/common/xml_text.h"
#include "server/html_pages.h"
#include "server/page_catalog.h"
#include "server/site_map_svg.h"
#include "server/site_session.h"

namespace server {

namespace {

std::string E(std::string_view text) { return campaign::XmlEscaped(text); }

std::string Cell(std::string_view label, std::string_view text) {
  return "<td data-label=\"" + E(label) + "\">" + E(text) + "</td>";
}

std::string PlaceText(const StoredSite& site) {
  return "Latitude " + site.Latitude + ", longitude " + site.Longitude +
         (site.Height.empty() ? "" : ", height " + site.Height + " m");
}

std::string MapHtml(const PlaceView& view) {
  return "<figure style=\"margin:0\">" + SiteMapSvg(view.Site, view.Others) +
         "<figcaption>The site (red) and the campaign's other sites (grey) on the map of the "
         "coastlines.</figcaption></figure>\n";
}

std::string PlaceForm(const std::string& action, const std::vector<FormInput>& inputs,
                      const std::string& error, const std::string& csrf) {
  std::string html;
  if (!error.empty()) html += "<p class=\"error\" id=\"error\">" + E(error) + "</p>\n";
  html += "<form method=\"post\" action=\"" + E(action) + "\" id=\"place-form\">\n";
  if (!csrf.empty()) html += "<input type=\"hidden\" name=\"csrf\" value=\"" + E(csrf) + "\">\n";
  return html + InputsHtml(inputs) +
         "<p><button type=\"submit\">Save the site's place</button></p>\n</form>\n";
}

}  // namespace

std::vector<FormInput> PlaceInputs(const StoredSite& site) {
  std::vector<FormInput> inputs = SiteInputs(site);
  inputs.erase(inputs.begin());  // the name stays: it is the site's identity
  return inputs;
}

std::string PreviewButton() {
  return " <button type=\"submit\" formmethod=\"get\" formaction=\"/register\" name=\"preview\" "
         "value=\"1\">Show on the map</button>";
}

std::string WarningsHtml(const std::vector<std::string>& warnings) {
  if (warnings.empty()) return "";
  std::string html = "<ul id=\"site-warnings\" class=\"error\">\n";
  for (const std::string& warning : warnings) html += "<li>" + E(warning) + "</li>\n";
  return html + "</ul>\n";
}

std::string HistoryTable(const std::vector<SiteVersion>& versions) {
  if (versions.empty()) return "";
  std::string html =
      "<table id=\"site-history\" class=\"cards\">\n<tr><th>time (UT)</th><th>by</th>"
      "<th>latitude</th><th>longitude</th><th>height</th><th>revision</th></tr>\n";
  for (const SiteVersion& v : versions) {
    html += "<tr>" + Cell("time (UT)", v.At.empty() ? "not kept" : v.At) + Cell("by", v.By) +
            Cell("latitude", v.Latitude) + Cell("longitude", v.Longitude) +
            Cell("height", v.Height) + Cell("revision", std::to_string(v.Revision)) + "</tr>\n";
  }
  return html + "</table>\n";
}

std::string PlaceSectionHtml(const PlaceView& view) {
  std::string html = "<h2>Your site on the map</h2>\n" + WarningsHtml(view.Warnings) +
                     MapHtml(view) + "<p><a id=\"correct-place\" href=\"" +
                     std::string(SitePagePath) +
                     "/place\">Correct the latitude, longitude or height</a> (your entries "
                     "follow the site).</p>\n";
  if (view.History.size() > 1) {
    html += "<h3>Earlier versions of the site</h3>\n" + HistoryTable(view.History);
  }
  return html;
}

std::string PlacePage(const CampaignRecord& campaign, const StoredSite& site,
                      const std::string& key, const std::vector<FormInput>& inputs,
                      const std::string& error) {
  const std::string body =
      "<p id=\"place\">" + E(PlaceText(site)) +
      ".</p>\n<p>The name stays the site's identity. Your entries follow the new place into "
      "the result; the site keeps its earlier versions.</p>\n" +
      PlaceForm("/site/" + key + "/place", inputs, error, "") + "<p><a href=\"" +
      std::string(SitePagePath) + "\">Back to your site</a></p>\n";
  return FramedPage(campaign, "Correct " + site.Observer, body);
}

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
  body += "<p id=\"place\">" + E(PlaceText(site)) + ".</p>\n" + WarningsHtml(view.Place.Warnings) +
          MapHtml(view.Place) + "<h2>" + PageHtml("organiser.correct-place") + "</h2>\n" +
          PlaceForm(base + "/place", view.Inputs, view.Error, view.Csrf) + "<h2>" +
          PageHtml("organiser.private-link") + "</h2>\n<p>" +
          PageHtml("organiser.private-link-why") + "</p>\n" +
          PostButton(base + "/key", PageText("organiser.issue-link"), view.Csrf) + "\n<h2>" +
          PageHtml("organiser.versions") + "</h2>\n" + HistoryTable(view.Place.History) +
          "<p><a href=\"/organiser\">" + PageHtml("organiser.back") + "</a></p>\n";
  return FramedPage(campaign, PageText("organiser.site-heading", {{"name", site.Observer}}), body);
}

std::string RegisterPreview(const PlaceView& view) {
  return "<h2>Your site on the map</h2>\n" + WarningsHtml(view.Warnings) + MapHtml(view);
}

}  // namespace server
