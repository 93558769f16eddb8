// The table of a site's own entries on its page: each timing beside its
// site's predicted contact, how far from it, what the campaign's
// diagnoses make of it when far, and its residual in the live result.
#ifndef SERVER_SITE_ENTRIES_HTML_H_
#define SERVER_SITE_ENTRIES_HTML_H_

#include <optional>
#include <string>
#include <vector>

#include "server/campaign_store.h"
#include "server/entry_forecast.h"
#include "server/live_result.h"

namespace server {

// A site's entries as its page shows them, each with its parts by index.
struct SiteEntryRows {
  std::vector<StoredEntry> Entries;
  std::vector<EntryVerdict> Verdicts;    // the live result's, EntryId 0 while not reduced
  std::vector<EntryForecast> Forecasts;  // EntryForecasts of the entries
  std::vector<std::string> Actions;      // HTML of each row's buttons, "" for none
};

// SiteEntriesTable: the table "entries" of a site's page.
// Given:    kind; rows, its parts one per entry (a part missing is empty).
// Returned: the HTML of a table of class "cards", each cell's data-label
//           its column's header: entry, entered, and for timings
//           predicted (the site's contact, UT) and from the prediction
//           ("+27.9 s", with the warning of one far from it); residual
//           (the live result's; "not yet reduced" for an entry in force it
//           has not reduced), status, and the actions.
std::string SiteEntriesTable(CampaignKind kind, const SiteEntryRows& rows);

// OffsetText: a timing less its prediction, "+27.9 s", "-52.1 s"; "" for
// none.
std::string OffsetText(const std::optional<double>& offset);

}  // namespace server

#endif  // SERVER_SITE_ENTRIES_HTML_H_
