// The result page, the history's picture and the organiser's pages made in
// German: every text of them is the German catalog's (no look-up falls back
// to English), and a few of them read exactly as de.txt writes them,
// copied here by hand.  The reduction's words (the report, the line of the
// astronomical unit, a status's reason) stay in English.

#include <gtest/gtest.h>

#include "server/history_views.h"
#include "server/html_pages.h"
#include "server/organiser_page.h"
#include "server/page_catalog.h"
#include "server/page_language.h"
#include "server/site_place_html.h"

namespace server {
namespace TRANSIT_TEST_FILE {

// Pages are checked piece by piece, each found anywhere in the text, not as a whole.
bool Has(const std::string& text, std::string_view piece) {
  return text.find(piece) != std::string::npos;
}

// Makes pages in German while it lives.
struct InGerman {
  // The locale in force before, as SetPageLocale gives it back.
  PageLocale Before;
  // The code is dereferenced without a check, so the German catalog has to be known to
  // LanguageOfCode.
  InGerman() : Before(SetPageLocale({.Language = *LanguageOfCode("de"), .Address = "/"})) {}
  // Restoring the earlier locale keeps later tests from running in German.
  ~InGerman() { SetPageLocale(Before); }
};

// The hash is empty because none of these tests presents a token.
const CampaignRecord Campaign = {.Title = "Schulen 2004",
                                 .Date = "2004-06-08",
                                 .Planet = "venus",
                                 .Kind = CampaignKind::Timings,
                                 .TokenHash = ""};

// Every entry shares its place and time and has no date, uncertainty or position. Only the id,
// observer, contact and state differ, and the revision equals the id.
StoredEntry Entry(std::int64_t id, const std::string& observer, const std::string& contact,
                  EntryState state = EntryState::Active) {
  return {.Id = id,
          .Fields = {.Observer = observer,
                     .Latitude = "52.5",
                     .Longitude = "13.4",
                     .Height = "",
                     .Contact = contact,
                     .Time = "05:20:41.5",
                     .Date = "",
                     .Uncertainty = "",
                     .X = "",
                     .Y = ""},
          .Slot = 0,
          .State = state,
          .Revision = id};
}

// Three entries, one of each kind the page translates, and a history of
// two defined results, with km.
LiveResult Result() {
  // The counts agree with the verdicts below: three entries, one used, one rejected and one not
  // seen.
  LiveResult r;
  r.Entries = 3;
  r.Used = 1;
  r.Rejected = 1;
  r.NotSeen = 1;
  r.PendingSites = 2;
  r.AuRe = 23500.0L;
  r.AuReError = 120.0L;
  // These are written in whole km on the page, as 150000000 and 770000.
  r.AuKm = 1.5e8L;
  r.AuKmError = 7.7e5L;
  // The line and the report are English and are expected on the page unchanged.
  r.Line = "Astronomical unit: 23500 RE +/- 120 RE";
  r.Report = "read 3 timings";
  r.All = {Entry(1, "Berlin", "I"), Entry(2, "Graz", "II"), Entry(3, "Kiel", "IV")};
  // Each status starts with an English kind ("used", "rejected:", "not seen:"). The page
  // translates the kind and keeps the reason after the colon in English.
  r.Verdicts = {{.EntryId = 1, .Status = "used", .Residual = 1.25L},
                {.EntryId = 2, .Status = "rejected: beyond 4 sigma", .Residual = 90.0L},
                {.EntryId = 3, .Status = "not seen: Sun down", .Residual = std::nullopt}};
  // Both points are defined, so the history's heading and picture appear. The last point matches
  // the live values and has 3 entries.
  r.History = std::make_shared<const std::vector<HistoryPoint>>(
      std::vector<HistoryPoint>{{.Id = 1,
                                 .Revision = 2,
                                 .Entries = 2,
                                 .Used = 2,
                                 .AuRe = 23000.0L,
                                 .AuReError = 500.0L,
                                 .AuKm = 1.47e8L,
                                 .AuKmError = 3.2e6L,
                                 .Time = "2004-06-08T06:00:00Z"},
                                {.Id = 2,
                                 .Revision = 3,
                                 .Entries = 3,
                                 .Used = 3,
                                 .AuRe = 23500.0L,
                                 .AuReError = 120.0L,
                                 .AuKm = 1.5e8L,
                                 .AuKmError = 7.7e5L,
                                 .Time = "2004-06-08T07:00:00Z"}});
  return r;
}

// The result page: headings, counts with their plural, the page links,
// the table's headers and labels and the statuses' kinds.
TEST(ResultOrganiserGerman, TheResultPageIsGermanButTheReductionsWords) {
  // German holds for this test only and is undone when it ends.
  const InGerman german;
  // The misses counted before and after: an unchanged count shows that no look-up fell back to
  // English.
  const long misses = CatalogMisses();
  // Page 2 of 3, so both the first and previous links lead to page 1, and the next and last links
  // lead to page 3.
  const std::string page =
      ResultPage(Campaign, Result(), {.Number = 2, .Count = 3, .First = 0, .End = 3});
  // The first page is made as well, because the history heading and the report are checked on it.
  const std::string first =
      ResultPage(Campaign, Result(), {.Number = 1, .Count = 1, .First = 0, .End = 3});
  EXPECT_EQ(CatalogMisses(), misses);
  for (const std::string_view piece : {
           "<html lang=\"de\">",
           "<h1>Das bisherige Ergebnis</h1>",
           "<p id=\"au\">Astronomical unit: 23500 RE +/- 120 RE</p>",
           "<p id=\"au-km\">In km: 150000000 km +/- 770000 km</p>",
           "<p id=\"counts\">3 Einträge ausgewertet: 1 verwendet, 1 verworfen, 1 nicht gesehen. 2 "
           "Orte warten auf die Freigabe.</p>",
           "<p id=\"pages\">Seite 2 von 3: <a href=\"/result?page=1\">erste</a> <a "
           "href=\"/result?page=1\">vorige</a> <a href=\"/result?page=3\">nächste</a> <a "
           "href=\"/result?page=3\">letzte</a></p>",
           "<tr><th>Eintrag</th><th>Beobachter</th><th>Angabe</th><th>Residuum</th><th>Status</"
           "th></tr>",
           "<td data-label=\"Status\">verwendet</td>",
           "<td data-label=\"Status\">verworfen: beyond 4 sigma</td>",
           "<td data-label=\"Status\">nicht gesehen: Sun down</td>",
       }) {
    // A failure prints the missing piece and the whole page.
    EXPECT_TRUE(Has(page, piece)) << piece << "\n" << page;
  }
  for (const std::string_view piece : {
           "<h2>Im Lauf der Einträge</h2>",
           "<h2>Bericht</h2>\n<pre id=\"report\">read 3 timings</pre>",
       }) {
    // The report keeps its English text inside the German heading.
    EXPECT_TRUE(Has(first, piece)) << piece << "\n" << first;
  }
}

// One entry and one site awaiting: the singular forms.
TEST(ResultOrganiserGerman, OneEntryAndOneSiteAreSingular) {
  // Only the counts are set: one entry used, no km and no line.
  const InGerman german;
  LiveResult r;
  r.Entries = 1;
  r.Used = 1;
  r.PendingSites = 1;
  // With one entry and one site the page uses the singular nouns and verb, while the zero counts
  // keep their labels.
  EXPECT_EQ(Counts(r),
            "1 Eintrag ausgewertet: 1 verwendet, 0 verworfen, 0 nicht gesehen. 1 Ort "
            "wartet auf die Freigabe.");
  // With no AuRe the au paragraph says that no result is set yet; End 0 gives a page that has no
  // entries.
  EXPECT_TRUE(Has(ResultPage(Campaign, r, {.Number = 1, .Count = 1, .First = 0, .End = 0}),
                  "<p id=\"au\">Noch ist kein Ergebnis bestimmt: es werden zu wenige Einträge "
                  "verwendet.</p>"));
}

TEST(ResultOrganiserGerman, TheHistorysPictureIsGerman) {
  const InGerman german;
  const long misses = CatalogMisses();
  // The picture is made from the same two-point history as the result page.
  const std::string svg = HistorySvg(*Result().History);
  EXPECT_EQ(CatalogMisses(), misses);
  // "2 Ergebnisse" counts the points, and the "zuletzt" line is the last point's values with its 3
  // entries.
  for (const std::string_view piece : {
           "transit-server: die Astronomische Einheit im Lauf der Einträge, 2 Ergebnisse",
           "ausgewertete Einträge",
           "Astronomische Einheit (Erdradien)",
           "zuletzt: 23500 RE +/- 120 RE (150000000 km +/- 770000 km) aus 3 Einträgen",
           "ihr Fehler (eine Standardabweichung)",
       }) {
    EXPECT_TRUE(Has(svg, piece)) << piece << "\n" << svg;
  }
}

// The organiser's page with a refusal, a site awaiting approval, its
// choices (each a value of the query as in English, shown in German), the
// entries and the sites; an entry's history; a site's page.
TEST(ResultOrganiserGerman, TheOrganisersPagesAreGerman) {
  const InGerman german;
  const long misses = CatalogMisses();
  // The reasons line up with the entries, the second being refused "zu spät". One site has given
  // an entry and one is pending with none. The query filters rejected entries sorted by residual,
  // and the error is shown at the top.
  OrganiserView view{
      .Shown = Result(),
      .Reasons = {"", "zu spät", ""},
      .Sites = {{.Site = {.Id = 1,
                          .Observer = "Berlin",
                          .Latitude = "52.5",
                          .Longitude = "13.4",
                          .Height = ""},
                 .Given = 1,
                 .InForce = 1,
                 .Pending = false},
                {.Site = {.Id = 4,
                          .Observer = "Ulm",
                          .Latitude = "48.4",
                          .Longitude = "10.0",
                          .Height = ""},
                 .Given = 0,
                 .InForce = 0,
                 .Pending = true}},
      .Pending = {{.Site = {.Id = 4,
                            .Observer = "Ulm",
                            .Latitude = "48.4",
                            .Longitude = "10.0",
                            .Height = ""},
                   .Entries = {}}},
      .Query = {.Status = "rejected", .Contact = "", .Reason = "", .Site = "", .Sort = "residual"},
      .Csrf = "t",
      .Error = "Nicht geändert, Eintrag 9: es gibt keinen solchen Eintrag."};
  // The third entry becomes the organiser's rejection in both its verdict and its state.
  view.Shown.Verdicts[2].Status = "rejected by the organiser";
  view.Shown.All[2].State = EntryState::Rejected;
  // The page takes its entries and verdicts from the shown result built above.
  const std::string page = OrganiserPage(Campaign, view);
  for (const std::string_view piece : {
           "<h1>Organisation</h1>",
           "<h2>Orte, die auf die Freigabe warten</h2>",
           "<button type=\"submit\">Freigeben</button>",
           "<option value=\"rejected\" selected>verworfen</option>",
           "<option value=\"residual\" selected>Residuum</option>",
           "<label for=\"filter-site\">Name des Ortes enthält</label>",
           "<p id=\"shown\">1 von 3 Einträgen angezeigt.</p>",
           "placeholder=\"Grund\" aria-label=\"Grund für das Verwerfen von Eintrag 2\"",
           "<button type=\"submit\">Verwerfen</button>",
           "<td data-label=\"Grund der Organisation\">zu spät</td>",
           "<td data-label=\"Freigabe\">wartet auf Freigabe</td>",
           "<h2>Orte, die nichts eingetragen haben</h2>",
       }) {
    EXPECT_TRUE(Has(page, piece)) << piece << "\n" << page;
  }

  // Two versions of entry 2, active and then rejected at revision 5. The reason below carries the
  // same revision, so it joins that version.
  std::vector<StoredEntry> versions = {Entry(2, "Graz", "II"),
                                       Entry(2, "Graz", "II", EntryState::Rejected)};
  versions[1].Revision = 5;
  const std::string history =
      EntryHistoryPage(Campaign, versions, {{.Entry = 2, .Revision = 5, .Text = "zu spät"}});
  for (const std::string_view piece :
       {"<h1>Eintrag 2</h1>", "<td data-label=\"Zustand\">gültig</td>",
        "<td data-label=\"Zustand\">verworfen</td>", ">Zurück zur Seite der Organisation</a>"}) {
    EXPECT_TRUE(Has(history, piece)) << piece << "\n" << history;
  }

  // The site page of the first site, given a new private link to show once.
  const OrganiserSiteView site{
      .Place = {.Site = view.Sites[0].Site, .Others = {}, .Warnings = {}, .History = {}},
      .Inputs = {},
      .Error = "",
      .Csrf = "t",
      .NewLink = "http://schule.example/site/KEY"};
  const std::string sitePage = OrganiserSitePage(Campaign, site);
  for (const std::string_view piece : {
           "<h1>Ort Berlin</h1>",
           "<p id=\"new-link\">Der neue private Link des Ortes, nur dieses eine Mal angezeigt: "
           "geben Sie ihn an den Ort weiter. <a href=\"http://schule.example/site/KEY\">"
           "http://schule.example/site/KEY</a> Der alte Link öffnet den Ort nicht mehr.</p>",
           "<h2>Privater Link</h2>",
           "<button type=\"submit\">Neuen privaten Link ausstellen</button>",
       }) {
    EXPECT_TRUE(Has(sitePage, piece)) << piece << "\n" << sitePage;
  }
  // This check covers all three organiser pages made since the count was taken.
  EXPECT_EQ(CatalogMisses(), misses);
}

}  // namespace TRANSIT_TEST_FILE
}  // namespace server
