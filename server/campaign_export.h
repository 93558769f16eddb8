// The campaign as transit-campaign reads it: the active entries as the
// campaign's CSV, every field quoted as RFC 4180 quotes it, so that any
// observer's name (one that begins with '#', holds commas, quotes or markup)
// reads back exactly.
#ifndef SERVER_CAMPAIGN_EXPORT_H_
#define SERVER_CAMPAIGN_EXPORT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "server/campaign_store.h"

namespace server {

// The file name the export is offered under, and named in its command.
constexpr std::string_view ExportFileName = "campaign.csv";

// CsvQuoted: text as one quoted field: '"' around it, each '"' doubled.
std::string CsvQuoted(std::string_view text);

// ExportHeader: the header line of a kind's CSV, with its line end.
// Notes:    timings: observer, latitude, longitude, height, contact, time,
//           date, uncertainty; positions: observer, latitude, longitude,
//           height, date, time, x, y.
std::string ExportHeader(CampaignKind kind);

// ExportRow: one entry as a line of the CSV, with its line end.
// Given:    kind; fields; campaignDate, YYYY-MM-DD.
// Notes:    A position without a date is at the campaign's date, written out,
//           since a table of positions has a date in every row or in none.
std::string ExportRow(CampaignKind kind, const EntryFields& fields, std::string_view campaignDate);

// ReduceCommand: "transit-campaign --date DATE --planet PLANET campaign.csv".
std::string ReduceCommand(const CampaignRecord& campaign);

// CampaignExport: the whole file: '#' comments (the title, the command that
// reduces it, the revision), the header, and the active entries by id.
std::string CampaignExport(const CampaignRecord& campaign, const CampaignSnapshot& snapshot);

}  // namespace server

#endif  // SERVER_CAMPAIGN_EXPORT_H_
