// The HTML pages of the server: plain forms and tables that work without
// JavaScript and fit a phone's screen, every text a user gave escaped.
#ifndef SERVER_HTML_PAGES_H_
#define SERVER_HTML_PAGES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/campaign_store.h"
#include "server/entry_forecast.h"
#include "server/entry_paging.h"
#include "server/form_inputs.h"
#include "server/live_result.h"
#include "server/site_approval.h"
#include "server/site_forecast.h"

namespace server {

// The pages are made in the language of the thread's page locale
// (page_catalog.h): its <html lang>, its texts, and the links to the other
// languages at the top of each.
// PageStart: a page's head (its title and the campaign's after it, the
// style, a refresh of ResultRefreshSeconds when refresh), a link to the
// campaign's home and the heading.  PageEnd: what closes it.
std::string PageStart(const CampaignRecord& campaign, std::string_view heading,
                      bool refresh = false);
std::string PageEnd();

// Counts: "N entries reduced: N used, N rejected, N not seen." and the
// sites that await approval, if any.
std::string Counts(const LiveResult& result);

// HomePage: the title, the transit, links to /register and /result.
std::string HomePage(const CampaignRecord& campaign, const std::string& transit);

// RegisterPage: the form of a new site, inputs observer, latitude,
// longitude and height, each error after its input.
// preview, after the form: the site on the map and its warnings, when the
// form's "Show on the map" button (site_place_html's PreviewButton) asked
// for them.
std::string RegisterPage(const CampaignRecord& campaign, const std::vector<FormInput>& inputs,
                         const std::string& error, const std::string& preview = "");

// SitePage: a site's page: its predicted contacts (table "contacts"), the
// form of a new entry or of the correction of one (inputs; correctId), the
// receipt of a saved entry (savedId, 0 for none), and the site's own entries
// (table "entries"), each in force with a link that corrects it and a
// withdraw button; a site that awaits approval says so.
struct SitePageView {
  StoredSite Site;
  std::string Key;
  std::vector<ForecastEvent> Contacts;
  std::vector<StoredEntry> Entries;
  std::vector<EntryVerdict> Verdicts;  // one per entry, "" while not yet reduced
  std::vector<FormInput> Inputs;
  std::string Error;  // of the whole entry, "" for none
  std::int64_t SavedId = 0;
  std::int64_t CorrectId = 0;  // the entry the form corrects, 0: the form makes a new one
  bool Pending = false;        // the site awaits the organiser's approval ("pending")
  std::string PlaceSection;    // the site on the map, its warnings and its history, as HTML
  // One per entry: each timing against the site's prediction; the saved
  // entry's warning goes with its receipt ("warning").
  std::vector<EntryForecast> Forecasts = {};
};
std::string SitePage(const CampaignRecord& campaign, const SitePageView& view);

// ResultPage: one page of the live result: "au" the astronomical unit's
// line, "counts", the table of the page's entries ("entries") between the
// links to the other pages ("pages", when there are more than one), and on
// the first page the pictures and the report; refreshed every
// ResultRefreshSeconds.
constexpr int ResultRefreshSeconds = 10;
std::string ResultPage(const CampaignRecord& campaign, const LiveResult& result,
                       const EntryPage& page);

// PendingTable: the sites that await approval, each with its entries in
// force and an Approve button that carries csrf.
std::string PendingTable(CampaignKind kind, const std::vector<PendingSite>& pending,
                         const std::string& csrf);

// MessagePage: a page of one sentence, for an error (the status is the
// caller's).
std::string MessagePage(const CampaignRecord& campaign, const std::string& heading,
                        const std::string& sentence);

// EntrySummary: an entry in a few words: "contact II at 05:40:01.5 UT" or
// "x 0.1, y -0.2 at 05:40:00 UT".
std::string EntrySummary(CampaignKind kind, const EntryFields& fields);

// ContentHtml: PageHtml's text as an element's content: its apostrophes
// and quotation marks as they are, since there they need no escape (and
// the English pages have always written them so).
// Given:    html, with no attribute value that holds an escaped quote.
std::string ContentHtml(std::string html);

// SitePlaceText: "Latitude 52.1, longitude 4.5, height 10 m." (the height
// when the site gives one).
std::string SitePlaceText(const StoredSite& site);

// ResidualText: a residual for a table: seconds with one decimal, solar
// radii with five; "" for none.
std::string ResidualText(CampaignKind kind, const EntryVerdict& verdict);

// FramedPage: a page of heading in the pages' frame (their style, the
// link home) around body, HTML as it is.
std::string FramedPage(const CampaignRecord& campaign, const std::string& heading,
                       const std::string& body);

// InputsHtml: each input with its label, and its error after it.
std::string InputsHtml(const std::vector<FormInput>& inputs);

// PostButton: a form of one button that posts to action, carrying csrf
// (the organiser's forms' token) when given.
std::string PostButton(const std::string& action, const std::string& label,
                       const std::string& csrf = "");

}  // namespace server

#endif  // SERVER_HTML_PAGES_H_
