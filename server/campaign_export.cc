#include "server/campaign_export.h"

#include <algorithm>
#include <array>
#include <vector>

#include "campaign/common/csv_fields.h"
#include "server/judgement_reasons.h"

namespace server {

namespace {

// The lines of '#' comments above the header: the title, the command, the
// revision.
constexpr std::size_t CommentLines = 3;

// The columns of each kind's export, in the order of its header.
constexpr std::array<std::string_view, 8> TimingExportColumns = {
    "observer", "latitude", "longitude", "height", "contact", "time", "date", "uncertainty"};
constexpr std::array<std::string_view, 8> PositionExportColumns = {
    "observer", "latitude", "longitude", "height", "date", "time", "x", "y"};

const std::array<std::string_view, 8>& ExportColumns(CampaignKind kind) {
  return kind == CampaignKind::Timings ? TimingExportColumns : PositionExportColumns;
}

// The member of an entry's fields that a column holds.
std::string EntryFields::*MemberOf(std::string_view name) {
  for (const EntryColumn& column : EntryColumns) {
    if (column.Name == name) return column.Member;
  }
  return nullptr;
}

// An entry's fields in the order of its kind's header; a position without
// a date at the campaign's date.
std::vector<std::string> RowFields(CampaignKind kind, const EntryFields& f,
                                   std::string_view campaignDate) {
  std::vector<std::string> fields;
  for (const std::string_view name : ExportColumns(kind)) {
    const std::string& text = f.*MemberOf(name);
    const bool undated = kind == CampaignKind::Positions && name == "date" && text.empty();
    // The name is the one cell of free text: every other is a number, a
    // time, a date or a contact, each checked as it was entered.
    fields.push_back(undated              ? std::string(campaignDate)
                     : name == "observer" ? campaign::SpreadsheetText(text)
                                          : text);
  }
  return fields;
}

std::vector<std::string> HeaderFields(CampaignKind kind) {
  const auto& names = ExportColumns(kind);
  return std::vector<std::string>(names.begin(), names.end());
}

}  // namespace

std::string CsvQuoted(std::string_view text) {
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

std::string ExportHeader(CampaignKind kind) {
  std::string line;
  for (const std::string& name : HeaderFields(kind)) line += (line.empty() ? "" : ",") + name;
  return line + "\n";
}

std::string ExportRow(CampaignKind kind, const EntryFields& f, std::string_view campaignDate) {
  std::string line;
  for (const std::string& field : RowFields(kind, f, campaignDate)) {
    if (!line.empty()) line += ',';
    line += CsvQuoted(field);
  }
  return line + "\n";
}

std::string ReduceCommand(const CampaignRecord& campaign) {
  return "transit-campaign --date " + campaign.Date + " --planet " + campaign.Planet + " " +
         std::string(ExportFileName);
}

std::string CampaignExport(const CampaignRecord& campaign, const CampaignSnapshot& snapshot) {
  std::string text = "# " + campaign.Title + "\n# " + ReduceCommand(campaign) + "\n# revision " +
                     std::to_string(snapshot.Revision) + "\n" + ExportHeader(campaign.Kind);
  for (const StoredEntry& entry : snapshot.Entries) {
    if (entry.State == EntryState::Active) {
      text += ExportRow(campaign.Kind, entry.Fields, campaign.Date);
    }
  }
  // After every record, as comments the reader passes over: each entry the
  // organiser rejected, its reason and its row as it would stand.
  for (const StoredEntry& entry : snapshot.Entries) {
    if (entry.State != EntryState::Rejected) continue;
    const std::optional<std::string> reason =
        LatestReason(snapshot.Reasons, entry.Id, entry.Revision);
    text += "# entry " + std::to_string(entry.Id) + " rejected by the organiser" +
            (reason ? ": " + *reason : "") + "\n# " +
            ExportRow(campaign.Kind, entry.Fields, campaign.Date);
  }
  return text;
}

ExportTable CampaignTable(const CampaignRecord& campaign, const CampaignSnapshot& snapshot) {
  ExportTable table;
  table.Csv.Separator = ',';
  table.Csv.Records.push_back({.Line = CommentLines + 1, .Fields = HeaderFields(campaign.Kind)});
  std::size_t line = CommentLines + 2;
  for (std::size_t i = 0; i < snapshot.Entries.size(); ++i) {
    const StoredEntry& entry = snapshot.Entries[i];
    if (entry.State != EntryState::Active) continue;
    table.Csv.Records.push_back(
        {.Line = line, .Fields = RowFields(campaign.Kind, entry.Fields, campaign.Date)});
    table.EntryAt.push_back(i);
    // The next record starts a line below, and below any line break quoted.
    line += 1;
    for (const std::string& field : table.Csv.Records.back().Fields) {
      line += static_cast<std::size_t>(std::count(field.begin(), field.end(), '\n'));
    }
  }
  return table;
}

std::size_t EntryOfLine(const ExportTable& table, std::size_t line) {
  const auto rows = table.Csv.Records.begin() + 1;
  const auto at =
      std::lower_bound(rows, table.Csv.Records.end(), line,
                       [](const toolkit::CsvRecord& r, std::size_t l) { return r.Line < l; });
  return table.EntryAt[static_cast<std::size_t>(at - rows)];
}

}  // namespace server
