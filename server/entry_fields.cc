#include "server/entry_fields.h"

#include <array>
#include <string_view>

#include "campaign/observation_table.h"
#include "campaign/timing_table.h"
#include "server/campaign_export.h"
#include "toolkit/clock_time.h"
#include "toolkit/csv_reader.h"

namespace {

constexpr std::int64_t SecondsPerDay = 86400;

struct FieldPlace {
  std::string_view Name;
  std::string EntryFields::*Text;
  bool Required;
};
constexpr std::array<FieldPlace, 8> TimingFields = {{
    {"observer", &EntryFields::Observer, true},
    {"latitude", &EntryFields::Latitude, true},
    {"longitude", &EntryFields::Longitude, true},
    {"height", &EntryFields::Height, false},
    {"contact", &EntryFields::Contact, true},
    {"time", &EntryFields::Time, true},
    {"date", &EntryFields::Date, false},
    {"uncertainty", &EntryFields::Uncertainty, false},
}};
constexpr std::array<FieldPlace, 8> PositionFields = {{
    {"observer", &EntryFields::Observer, true},
    {"latitude", &EntryFields::Latitude, true},
    {"longitude", &EntryFields::Longitude, true},
    {"height", &EntryFields::Height, false},
    {"time", &EntryFields::Time, true},
    {"x", &EntryFields::X, true},
    {"y", &EntryFields::Y, true},
    {"date", &EntryFields::Date, false},
}};

const std::array<FieldPlace, 8>& FieldsOf(CampaignKind kind) {
  return kind == CampaignKind::Timings ? TimingFields : PositionFields;
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

// The field a reader's message "LINE: column 'NAME': ..." blames, and the
// message after it.
FieldProblem ProblemOf(const std::string& error) {
  static constexpr std::string_view Column = "column '";
  const std::size_t at = error.find(Column);
  const std::size_t end = at == std::string::npos ? at : error.find("': ", at + Column.size());
  if (end == std::string::npos) {
    const std::size_t colon = error.find(": ");
    return {colon == std::string::npos ? error : error.substr(colon + 2), ""};
  }
  const std::size_t start = at + Column.size();
  return {error.substr(end + 3), error.substr(start, end - start)};
}

std::int64_t InstantSlot(const CivilDate& date, int secondsOfDay) {
  const std::int64_t day =
      (static_cast<std::int64_t>(date.Year) * 100 + date.Month) * 100 + date.Day;
  return day * SecondsPerDay + secondsOfDay;
}

// The date and time of the greatest transit, seen from the geocentre.
void GreatestTransit(const CampaignTransit& campaign, std::string& date, std::string& time) {
  CivilDate day{};
  int seconds = 0;
  UtDateAndSeconds(campaign.Transit.Event.Greatest, day, seconds);
  date = DateText(day);
  time = TimeOfDayText(seconds);
}

}  // namespace

bool FieldsFromMembers(CampaignKind kind, const std::vector<JsonMember>& members,
                       EntryFields& fields, FieldProblem& problem) {
  fields = {};
  const auto& places = FieldsOf(kind);
  for (const JsonMember& member : members) {
    bool known = false;
    for (const FieldPlace& place : places) {
      if (member.Name == place.Name) {
        fields.*place.Text = member.Text;
        known = true;
      }
    }
    if (!known) {
      problem = {std::string("is not a field of a campaign of ") +
                     (kind == CampaignKind::Timings ? "timings" : "positions"),
                 member.Name};
      return false;
    }
  }
  for (const FieldPlace& place : places) {
    if (place.Required && FindMember(members, place.Name) == nullptr) {
      problem = {"is missing", std::string(place.Name)};
      return false;
    }
  }
  return true;
}

bool CheckEntry(const CampaignTransit& campaign, EntryFields& fields, std::int64_t& slot,
                FieldProblem& problem) {
  for (const FieldPlace& place : FieldsOf(campaign.Kind)) {
    std::string& text = fields.*place.Text;
    text = Trimmed(text);
    if (!ValidUtf8(text)) {
      problem = {"is not UTF-8 text", std::string(place.Name)};
      return false;
    }
  }
  const std::string csvText =
      ExportHeader(campaign.Kind) + ExportRow(campaign.Kind, fields, campaign.Date);
  CsvTable csv;
  std::string error;
  if (!ParseCsv(csvText, csv, error)) {
    problem = ProblemOf(error);
    return false;
  }
  if (campaign.Kind == CampaignKind::Timings) {
    TimingTable table;
    if (!BuildTimingTable(csv, table, error)) {
      problem = ProblemOf(error);
      return false;
    }
    slot = static_cast<std::int64_t>(table.Rows.front().Contact);
    return true;
  }
  ObservationTable table;
  if (!BuildObservationTable(csv, table, error)) {
    problem = ProblemOf(error);
    return false;
  }
  const Observation& row = table.Rows.front();
  if (!campaign.Transit.InTransit ||
      !InTransitAt(campaign.Transit.Event, row.Date, row.SecondsOfDay)) {
    problem = {"is not within the transit", "time"};
    return false;
  }
  slot = InstantSlot(row.Date, row.SecondsOfDay);
  return true;
}

bool CheckSite(const CampaignTransit& campaign, StoredSite& site, FieldProblem& problem) {
  // The site in a row whose other fields read: the first contact, or the
  // planet's place at the centre of the disc at the greatest transit.
  EntryFields fields{.Observer = site.Observer,
                     .Latitude = site.Latitude,
                     .Longitude = site.Longitude,
                     .Height = site.Height,
                     .Contact = std::string(ContactNames.front()),
                     .Time = "",
                     .Date = "",
                     .Uncertainty = "",
                     .X = "0",
                     .Y = "0"};
  GreatestTransit(campaign, fields.Date, fields.Time);
  std::int64_t slot = 0;
  if (!CheckEntry(campaign, fields, slot, problem)) return false;
  site.Observer = fields.Observer;
  site.Latitude = fields.Latitude;
  site.Longitude = fields.Longitude;
  site.Height = fields.Height;
  return true;
}
