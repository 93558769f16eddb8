// The pages and page parts of a site's place: the site on the map with its
// warnings, the forms that correct its latitude, longitude and height (the
// owner's and the organiser's), its history, the organiser's list of sites
// and the new private link the organiser issues.
#ifndef SERVER_SITE_PLACE_HTML_H_
#define SERVER_SITE_PLACE_HTML_H_

#include <string>
#include <vector>

#include "server/campaign_store.h"
#include "server/form_inputs.h"
#include "server/site_corrections.h"

namespace server {

// PlaceInputs: the inputs of a correction (latitude, longitude, height),
// showing site's fields.
std::vector<FormInput> PlaceInputs(const StoredSite& site);

// PreviewButton: the registration form's second button, which asks the
// page again (GET /register with the fields) to show the site on the map
// and its warnings before it is registered.
std::string PreviewButton();

// WarningsHtml: <ul id="site-warnings">, one item per warning; "" for none.
std::string WarningsHtml(const std::vector<std::string>& warnings);

// HistoryTable: <table id="site-history" class="cards">: each version of
// the site's place, oldest first, with its time, who wrote it and the
// campaign's revision; "" for none.
std::string HistoryTable(const std::vector<SiteVersion>& versions);

// What a page shows of a site's place.
struct PlaceView {
  StoredSite Site;
  std::vector<StoredSite> Others;  // the campaign's other sites
  std::vector<std::string> Warnings;
  std::vector<SiteVersion> History;
};

// PlaceSectionHtml: the site page's part of its place: the warnings, the
// map, a link to the owner's form of correction (/site/place) and, once it
// has been corrected, the history.
std::string PlaceSectionHtml(const PlaceView& view);

// PlacePage: the owner's form of correction, posting to /site/KEY/place,
// each error beside its input (error: one of the whole form, "" for none).
std::string PlacePage(const CampaignRecord& campaign, const StoredSite& site,
                      const std::string& key, const std::vector<FormInput>& inputs,
                      const std::string& error);

// The organiser's page of one site.
struct OrganiserSiteView {
  PlaceView Place;
  std::vector<FormInput> Inputs;  // of the correction
  std::string Error;              // of the whole form, "" for none
  std::string Csrf;               // the session's forms' token
  std::string NewLink;            // the private link just issued, "" for none
};

// OrganiserSitePage: a site for the organiser: its place, warnings, map and
// history, the form of correction (/organiser/sites/ID/place) and the
// button that issues a new private link (/organiser/sites/ID/key); a link
// just issued is shown once (<p id="new-link">).
std::string OrganiserSitePage(const CampaignRecord& campaign, const OrganiserSiteView& view);

// RegisterPreview: the registration's preview of a site: the map and the
// warnings.
std::string RegisterPreview(const PlaceView& view);

}  // namespace server

#endif  // SERVER_SITE_PLACE_HTML_H_
