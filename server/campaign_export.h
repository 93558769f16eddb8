// The campaign as transit-campaign reads it: the active entries as the
// campaign's CSV, every field quoted as RFC 4180 quotes it, so that any
// observer's name (one that begins with '#', holds commas, quotes or markup)
// reads back exactly.
#ifndef SERVER_CAMPAIGN_EXPORT_H_
#define SERVER_CAMPAIGN_EXPORT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/campaign_store.h"
#include "toolkit/csv_reader.h"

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
// reduces it, the revision), the header, the active entries by id, and
// after them, as comments, each entry the organiser rejected, by id: a line
// "# entry N rejected by the organiser: REASON" (": REASON" only when one
// was given) and its row after "# ".
std::string CampaignExport(const CampaignRecord& campaign, const CampaignSnapshot& snapshot);

// The export as the campaign's reader takes it, built in memory: what
// parsing CampaignExport's text gives, and each row's entry.
struct ExportTable {
  toolkit::CsvTable Csv;             // the header, then one record per active entry
  std::vector<std::size_t> EntryAt;  // per record after the header: its entry's index
};

// CampaignTable: the records of CampaignExport with no text written and
// parsed: the same fields (blanks and quotes as the reader leaves them),
// each at the line it starts on in the export.
// Returned: the table; EntryAt[k], the index in snapshot.Entries of the
//           entry of Csv.Records[k + 1].
ExportTable CampaignTable(const CampaignRecord& campaign, const CampaignSnapshot& snapshot);

// EntryOfLine: the index in the snapshot's entries of the entry whose
// record starts at line, a row's own Line as the campaign's readers keep it.
// Given:    line, that of one of table's records after the header.
std::size_t EntryOfLine(const ExportTable& table, std::size_t line);

}  // namespace server

#endif  // SERVER_CAMPAIGN_EXPORT_H_
