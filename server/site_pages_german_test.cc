// The register and site pages made in German: no text falls back to
// English, and the texts built of numbers and names read as German.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "campaign/common/transit_date.h"
#include "server/entry_forecast.h"
#include "server/field_problem_text.h"
#include "server/html_pages.h"
#include "server/page_catalog.h"
#include "server/site_place_html.h"
#include "server/site_warnings.h"

namespace server {

namespace TRANSIT_TEST_FILE {

// The pages of this thread in German while it lives.
struct InGerman {
  // Searches the page catalogs for the one whose code is "de" and makes its index the locale's
  // language, with "/site" as the address. SetPageLocale returns the locale it replaces, and the
  // destructor puts that back, so a German test never leaves German pages behind for the next
  // test.
  InGerman() {
    const auto& catalogs = PageCatalogs();
    const auto de = std::find_if(catalogs.begin(), catalogs.end(),
                                 [](const LanguageCatalog& c) { return c.Code == "de"; });
    EXPECT_NE(de, catalogs.end());
    Before = SetPageLocale(
        {.Language = static_cast<std::size_t>(de - catalogs.begin()), .Address = "/site"});
  }
  // Restoring on destruction means each test declares an InGerman local and gets English back on
  // every exit, including a failed ASSERT that returns early.
  ~InGerman() { SetPageLocale(Before); }
  // The locale that was in force before the switch, as SetPageLocale returned it.
  PageLocale Before;
};

// The 2004-06-08 transit of Venus read from the almanac into Day and Transit, which is what
// EntryForecasts needs to predict each contact. If the read fails, the error text is streamed into
// the failure message.
CampaignTransit Campaign2004() {
  CampaignTransit campaign;
  campaign.Kind = CampaignKind::Timings;
  campaign.Date = "2004-06-08";
  std::string error;
  EXPECT_TRUE(campaign::ReadTransitOfDate(campaign.Date, almanac::Planet::Venus, campaign.Day,
                                          campaign.Transit, error))
      << error;
  return campaign;
}

// The campaign record that the forecasts and the pages take: a timings campaign of Venus on the
// same day as Campaign2004.
const CampaignRecord Record{.Title = "Schools",
                            .Date = "2004-06-08",
                            .Planet = "venus",
                            .Kind = CampaignKind::Timings,
                            .TokenHash = ""};

// An entry by "BG Graz" with the given position, contact and time. Height, uncertainty, X and Y
// are left blank, and date is passed only by the case that needs a different day.
EntryFields Timing(const std::string& latitude, const std::string& longitude,
                   const std::string& contact, const std::string& time,
                   const std::string& date = "") {
  return {.Observer = "BG Graz",
          .Latitude = latitude,
          .Longitude = longitude,
          .Height = "",
          .Contact = contact,
          .Time = time,
          .Date = date,
          .Uncertainty = "",
          .X = "",
          .Y = ""};
}

// The warnings of entry_forecast_test's cases (Graz, 47.0707 N 15.4395 E,
// on 2004-06-08: the almanac's III 11:03:57.5, IV 11:23:12.1 UT; New York's
// contact I 05:16:55.7 UT with the Sun at -26.2 degrees), each kind of
// mistake once, in German: the catalog's sentences filled by hand with the
// times worked there.
TEST(SitePagesGerman, EveryKindOfWarningAtEntryIsGerman) {
  // Each case pairs one entry with the exact German warning it must draw. Worked from IV at
  // 11:23:12.1: 12:23:07.3 less one hour is 11:23:07.3; 13:23:15.0 less two hours is 11:23:15.0;
  // 16:53:10.0 less 5.5 hours is 11:23:10.0; 11:25:10.0 less two minutes is 11:23:10.0. 11:03:58.0
  // is half a second after III, and 11:15:42.1 is 7 min 30 s before IV.
  const struct {
    EntryFields Fields;
    std::string Warning;
  } cases[] = {
      {Timing("47.0707", "15.4395", "IV", "12:23:07.3"),
       "eine Stunde später als für Ihren Ort vorhergesagt: Ortszeit? In UT ist das 11:23:07.3."},
      {Timing("47.0707", "15.4395", "IV", "13:23:15.0"),
       "2 Stunden später als für Ihren Ort vorhergesagt: Ortszeit? In UT ist das 11:23:15.0."},
      {Timing("47.0707", "15.4395", "IV", "16:53:10.0"),
       "5.5 Stunden später als für Ihren Ort vorhergesagt: Ortszeit? In UT ist das 11:23:10.0."},
      {Timing("47.0707", "15.4395", "IV", "11:25:10.0"),
       "2 Minuten später als für Ihren Ort vorhergesagt (11:23:12.1 UT): eine Minute vertippt? "
       "11:23:10.0 würde passen."},
      {Timing("47.0707", "15.4395", "IV", "11:03:58.0"),
       "zur Zeit, die für Ihren Ort für Kontakt III vorhergesagt ist, nicht für IV: Kontakt III "
       "als IV eingetragen?"},
      {Timing("47.0707", "15.4395", "IV", "11:23:10.0", "2004-06-09"),
       "einen Tag später als für Ihren Ort vorhergesagt: das Datum falsch? Der Kontakt ist für "
       "2004-06-08 11:23:12.1 UT vorhergesagt."},
      {Timing("47.0707", "15.4395", "IV", "11:15:42.1"),
       "7 min 30 s früher als für Ihren Ort vorhergesagt (11:23:12.1 UT): prüfen Sie Zeit, Datum "
       "und Kontakt."},
      {Timing("40.7", "-74.0", "I", "05:17:00.0"),
       "Kontakt I ist von Ihrem Ort aus nicht zu sehen: die Sonne steht dort unter dem Horizont "
       "(Sonnenhöhe -26.2 Grad)."},
  };
  // The German locale is set before the miss count is read, so the final comparison counts only
  // the lookups this test makes in German.
  const InGerman german;
  const long misses = CatalogMisses();
  std::vector<EntryFields> entries;
  for (const auto& c : cases) entries.push_back(c.Fields);
  // All the cases go through one EntryForecasts call, and the loop below relies on the forecasts
  // coming back in the same order as the entries.
  const std::vector<EntryForecast> forecasts = EntryForecasts(Record, Campaign2004(), entries);
  // This is an ASSERT rather than an EXPECT because the loop indexes cases by the forecasts'
  // positions.
  ASSERT_EQ(forecasts.size(), std::size(cases));
  for (std::size_t i = 0; i < forecasts.size(); ++i) {
    // The entry's time is streamed so that a failing line shows which case it belongs to.
    EXPECT_EQ(forecasts[i].Warning, cases[i].Warning) << cases[i].Fields.Time;
  }
  // Graz typed in the Atlantic: the site's coordinates, with what fits.
  const std::vector<EntryForecast> atlantic =
      EntryForecasts(Record, Campaign2004(), {Timing("47.0707", "-15.4395", "IV", "11:23:12.1")});
  // Only the end of the warning is compared.
  EXPECT_TRUE(atlantic[0].Warning.ends_with(
      "die Koordinaten des Ortes falsch? Mit umgekehrtem Vorzeichen der Länge passt es."))
      << atlantic[0].Warning;
  // An unchanged count means none of the texts above was missing from the German catalog.
  EXPECT_EQ(CatalogMisses(), misses);
}

// Lagos with its longitude's sign wrong (site_warnings_test's distances,
// worked by the haversine: 73 km and 750 km).
TEST(SitePagesGerman, ASitesWarningIsGerman) {
  // The contact geometry is built from the transit event that ReadTransitOfDate fills, the same
  // input that SiteWarnings takes in the server.
  almanac::CivilDate day{};
  almanac::ResolvedRequest transit{};
  std::string error;
  ASSERT_TRUE(
      campaign::ReadTransitOfDate("2004-06-08", almanac::Planet::Venus, day, transit, error));
  const almanac::ContactGeometry geometry = almanac::MakeContactGeometry(transit.Event);
  // German is switched on only after the transit is read, before any text is made.
  const InGerman german;
  // Lagos at -3.4 lies west of both other sites, which sit near +3.4 to +3.9. Read as +3.4 it is
  // 0.65 degrees of latitude from Abeokuta (7.15, 3.35), about 72 km, which rounds to 73. As
  // given, it is about 6.75 degrees of longitude away, near 745 km, shown as 750.
  const std::vector<std::string> warnings = SiteWarnings(
      geometry, day,
      {.Id = 0, .Observer = "Lagos", .Latitude = "6.5", .Longitude = "-3.4", .Height = ""},
      {{.Id = 1, .Observer = "Ibadan", .Latitude = "7.38", .Longitude = "3.93", .Height = ""},
       {.Id = 2, .Observer = "Abeokuta", .Latitude = "7.15", .Longitude = "3.35", .Height = ""}});
  EXPECT_EQ(warnings, std::vector<std::string>{
                          "Mit umgekehrtem Vorzeichen der Länge gelesen liegt (6.5, 3.4) an Land, "
                          "73 km vom nächsten anderen Ort („Abeokuta“) entfernt, statt 750 km wie "
                          "angegeben: prüfen Sie das Vorzeichen der Länge (Ost positiv, West "
                          "negativ)."});
}

// The checks' English of each kind, and the German the page shows; a
// problem of no kind it knows stays as it is.
TEST(SitePagesGerman, FieldProblemsAreSaidInGerman) {
  // Each case maps one English problem sentence to the German the page must show. The last case
  // uses a sentence that has no catalog pattern, so it must come back unchanged.
  const struct {
    std::string English, German;
  } cases[] = {
      {"\"12:7x\" is not a time of day hh:mm:ss, with up to 6 decimals of a second",
       "„12:7x“ ist keine Uhrzeit hh:mm:ss mit bis zu 6 Dezimalen der Sekunde"},
      {"\"95\" is not a latitude from -90 to 90 degrees",
       "„95“ ist keine geographische Breite von -90 bis 90 Grad"},
      {"\"abc\" is not a number", "„abc“ ist keine Zahl"},
      {"\"V\" is not a contact I, II, III, IV or 1 to 4",
       "„V“ ist kein Kontakt I, II, III, IV oder 1 bis 4"},
      {"is not within the transit", "liegt nicht innerhalb des Durchgangs"},
      {"observer 'BG Graz' has already entered this contact (entry 12): correct or withdraw "
       "that one",
       "„BG Graz“ hat diesen Kontakt schon eingetragen (Eintrag 12): korrigieren Sie diesen oder "
       "ziehen Sie ihn zurück"},
      {"this site has 3 positions in force in the minute 06:41 UT already, the most one site "
       "may give (3 a minute): correct or withdraw one, or give another minute",
       "Dieser Ort hat in der Minute 06:41 UT schon 3 gültige Positionen, so viele, wie ein Ort "
       "angeben darf (3 pro Minute): korrigieren Sie eine oder ziehen Sie sie zurück, oder "
       "wählen Sie eine andere Minute"},
      {"the database is locked", "the database is locked"},
  };
  const InGerman german;
  // The English sentence is streamed so that a failure names the problem that was translated
  // wrongly.
  for (const auto& c : cases) EXPECT_EQ(FieldProblemText(c.English), c.German) << c.English;
}

// A stored entry with fixed slot, state and revision around the given fields, so the site page has
// one active entry to list, correct or withdraw.
StoredEntry Entry(std::int64_t id, const EntryFields& fields) {
  return {.Id = id, .Fields = fields, .Slot = 4, .State = EntryState::Active, .Revision = 1};
}

// Each page whole: the registration with a field's error and its preview,
// a site's page with a receipt, its warning, the pending note and the
// correction's form, the owner's page of the place with its history.
TEST(SitePagesGerman, ThePagesHaveNoEnglishLeft) {
  // The baseline of misses is read after the switch to German, as in the warnings test.
  const InGerman german;
  const long misses = CatalogMisses();
  // A latitude of 95 is out of range. MarkInput returns true only when some input takes the
  // problem, and the ASSERT checks that the "latitude" input did.
  std::vector<FormInput> inputs = SiteInputs(
      {.Id = 0, .Observer = "BG Graz", .Latitude = "95", .Longitude = "15.4", .Height = ""});
  ASSERT_TRUE(MarkInput(inputs, {"\"95\" is not a latitude from -90 to 90 degrees", "latitude"}));
  // Graz as stored, used for the preview, the site page and the owner's page.
  const StoredSite graz{.Id = 3,
                        .Observer = "BG Graz",
                        .Latitude = "47.0707",
                        .Longitude = "15.4395",
                        .Height = "350"};
  // Two versions of history are given because PlaceSectionHtml shows the table only when there is
  // more than one. The second version has no time, which makes the "nicht erhalten" cell, and the
  // first version's author makes the "Anmeldung" cell.
  PlaceView place{.Site = graz,
                  .Others = {},
                  .Warnings = {"W"},
                  .History = {{.Revision = 1,
                               .At = "2004-06-01 10:00:00",
                               .By = "registration",
                               .Latitude = "47",
                               .Longitude = "15",
                               .Height = ""},
                              {.Revision = 2,
                               .At = "",
                               .By = "site",
                               .Latitude = "47.0707",
                               .Longitude = "15.4395",
                               .Height = "350"}}};
  // The preview is built from the same PlaceView that the site page uses, so the map button and
  // the warnings come through RegisterPreview.
  const std::string registerPage =
      RegisterPage(Record, inputs, "Not saved.", RegisterPreview(place));
  EXPECT_NE(registerPage.find("<html lang=\"de\">"), std::string::npos);
  EXPECT_NE(registerPage.find("<h1>Beobachtungsort anmelden</h1>"), std::string::npos);
  // The field's error must appear in German beside its input, with the id naming that input.
  EXPECT_NE(registerPage.find("<p class=\"error\" id=\"error-latitude\">„95“ ist keine "
                              "geographische Breite von -90 bis 90 Grad</p>"),
            std::string::npos);
  EXPECT_NE(registerPage.find(">Auf der Karte zeigen</button>"), std::string::npos);

  // The one-hour-late IV entry from the first warning case, used as entry 7.
  const EntryFields far = Timing("47.0707", "15.4395", "IV", "12:23:07.3");
  // IV is given with NoEventTime and no altitude, so its row must say "keine" and "nein".
  // "greatest" must become "Mitte". SavedId, CorrectId and Pending are all set so that the
  // receipt, the correction form and the pending note all appear.
  SitePageView view{.Site = graz,
                    .Key = "KEY",
                    .Contacts = {{"I", "05:19:51.1 UT", "24.9", true},
                                 {"II", "05:39:39.9 UT", "27.8", true},
                                 {"greatest", "08:21:43.3 UT", "55.7", true},
                                 {"III", "11:03:57.5 UT", "61.5", true},
                                 {"IV", std::string(NoEventTime), "", false}},
                    .Entries = {Entry(7, far)},
                    .Verdicts = {},
                    .Inputs = EntryInputs(CampaignKind::Timings, far),
                    .Error = "",
                    .SavedId = 7,
                    .CorrectId = 7,
                    .Pending = true,
                    .PlaceSection = PlaceSectionHtml(place),
                    .Forecasts = EntryForecasts(Record, Campaign2004(), {far})};
  const std::string sitePage = SitePage(Record, view);
  // Each fragment is one German sentence or table cell that the site page must contain word for
  // word, including the receipt's link and the warning's ending.
  for (const std::string& german : {
           std::string("<p id=\"receipt\">Eintrag 7 ist gespeichert. Bewahren Sie den privaten "
                       "Link dieser Seite auf, um Ihre Einträge zu korrigieren oder "
                       "zurückzuziehen: <a href=\"/site/KEY\">/site/KEY</a></p>"),
           std::string("<p id=\"warning\" class=\"warning\">Eintrag 7: eine Stunde später als "
                       "für Ihren Ort vorhergesagt: Ortszeit? In UT ist das 11:23:07.3. Er ist "
                       "so gespeichert, wie Sie ihn angegeben haben: korrigieren Sie ihn "
                       "gegebenenfalls.</p>"),
           std::string("<p>Breite 47.0707, Länge 15.4395, Höhe 350 m.</p>"),
           std::string("<td data-label=\"Ereignis\">Mitte</td>"),
           std::string("<td data-label=\"UT\">keine</td><td data-label=\"Sonnenhöhe\"></td>"
                       "<td data-label=\"sichtbar\">nein</td>"),
           std::string("<h2>Eintrag 7 korrigieren</h2>"),
           std::string("<td data-label=\"eingetragen\">Kontakt IV um 12:23:07.3 UT</td>"),
           std::string("<td data-label=\"Residuum\">noch nicht ausgewertet</td>"),
           std::string(">Zurückziehen</button>"),
           std::string("<td data-label=\"von\">Anmeldung</td>"),
           std::string("<td data-label=\"Zeit (UT)\">nicht erhalten</td>"),
       }) {
    // The missing fragment is streamed into the failure message.
    EXPECT_NE(sitePage.find(german), std::string::npos) << german;
  }
  // The owner's correction page for Graz, with its inputs and no error.
  const std::string placePage = PlacePage(Record, graz, "KEY", PlaceInputs(graz), "");
  EXPECT_NE(placePage.find("<h1>BG Graz korrigieren</h1>"), std::string::npos);
  EXPECT_NE(placePage.find(">Ort speichern</button>"), std::string::npos);
  // No word of the English pages is left (the title and names are the
  // user's, the times and units the same in both).
  for (const std::string& page : {registerPage, sitePage, placePage}) {
    // Padding such as "contact " and " the ", and the "<" after yes and no, make the search match
    // whole English words or cell ends and not parts of German words or names.
    for (const char* english : {"Register", "Latitude", "Predicted", "Your entries", "Save",
                                "Correct", "Withdraw", "contact ", " the ", "yes<", "no<"}) {
      EXPECT_EQ(page.find(english), std::string::npos) << english;
    }
  }
  // After three whole pages, the miss count must still equal the count taken at the start.
  EXPECT_EQ(CatalogMisses(), misses);
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace server
