#include "server/campaign_export.h"

#include <array>

namespace server {

namespace {

std::string Row(std::initializer_list<const std::string*> fields) {
  std::string line;
  for (const std::string* field : fields) {
    if (!line.empty()) line += ',';
    line += CsvQuoted(*field);
  }
  return line + "\n";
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
  return kind == CampaignKind::Timings
             ? "observer,latitude,longitude,height,contact,time,date,uncertainty\n"
             : "observer,latitude,longitude,height,date,time,x,y\n";
}

std::string ExportRow(CampaignKind kind, const EntryFields& f, std::string_view campaignDate) {
  if (kind == CampaignKind::Timings) {
    return Row({&f.Observer, &f.Latitude, &f.Longitude, &f.Height, &f.Contact, &f.Time, &f.Date,
                &f.Uncertainty});
  }
  const std::string date = f.Date.empty() ? std::string(campaignDate) : f.Date;
  return Row({&f.Observer, &f.Latitude, &f.Longitude, &f.Height, &date, &f.Time, &f.X, &f.Y});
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
  return text;
}

}  // namespace server
