/*
 * Checks a submitted entry or site field by field with the campaign's CSV readers, and names the
 * field to blame. FieldsFromMembers and SiteFromMembers first copy body members into EntryFields
 * through the FieldPlace member pointers. CheckEntry and CheckSite then trim the fields, turn
 * decimal commas into points where the reader accepts the result, and read each field in FieldsOf
 * order, stopping at the first problem. The order tables are built at compile time from
 * EntryColumns and the campaign's column lists. The four site fields lead each table, so CheckSite
 * reads only the first SiteFieldCount.
 */
#include "server/entry_fields.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "almanac/transit_search.h"
#include "campaign/tables/observation_table.h"
#include "campaign/tables/table_fields.h"
#include "campaign/tables/timing_table.h"
#include "toolkit/blank_text.h"
#include "toolkit/csv_reader.h"
#include "toolkit/shown_text.h"

namespace server {

namespace {

// A field of the kind's entries: its member in the store's columns, and
// whether the campaign's reader of the kind requires its column.
template <typename Row, std::size_t N>
constexpr FieldPlace Place(std::string_view name,
                           const std::array<campaign::TableColumn<Row>, N>& columns) {
  // Observer gets the name limit and every other field gets 40. Text and Required start unset and
  // are filled only by a column of the same name; when several match, the last one found wins.
  FieldPlace place{
      .Name = name,
      .Text = nullptr,
      .Required = false,
      .MaxCharacters = name == "observer" ? campaign::MaxNameCharacters : MaxFieldCharacters};
  for (const EntryColumn& column : EntryColumns) {
    if (column.Name == name) place.Text = column.Member;
  }
  for (const campaign::TableColumn<Row>& column : columns) {
    if (column.Name == name) place.Required = column.Required;
  }
  return place;
}

// The fields of each kind, in the order they are checked: the site's first.
constexpr std::array<FieldPlace, 8> TimingFields = {
    Place("observer", campaign::TimingColumns),  Place("latitude", campaign::TimingColumns),
    Place("longitude", campaign::TimingColumns), Place("height", campaign::TimingColumns),
    Place("contact", campaign::TimingColumns),   Place("time", campaign::TimingColumns),
    Place("date", campaign::TimingColumns),      Place("uncertainty", campaign::TimingColumns)};
constexpr std::array<FieldPlace, 8> PositionFields = {
    Place("observer", campaign::PositionColumns),  Place("latitude", campaign::PositionColumns),
    Place("longitude", campaign::PositionColumns), Place("height", campaign::PositionColumns),
    Place("time", campaign::PositionColumns),      Place("x", campaign::PositionColumns),
    Place("y", campaign::PositionColumns),         Place("date", campaign::PositionColumns)};

constexpr bool EveryFieldStored(const std::array<FieldPlace, 8>& places) {
  for (const FieldPlace& place : places) {
    if (place.Text == nullptr) return false;
  }
  return true;
}
// A field with no EntryColumn would keep a null Text that every check follows; this stops the
// build instead.
static_assert(EveryFieldStored(TimingFields) && EveryFieldStored(PositionFields));

// A field's problem as the table's message says it after the column:
// "TEXT" what, or "TEXT": why for a reason of the almanac.
FieldProblem Problem(std::string_view field, std::string_view text, std::string_view what) {
  // A reason that reads as a phrase joins with a space, as in "\"91\" is not a latitude from -90
  // to 90 degrees"; any other reason joins with ": ".
  const bool phrase = what.starts_with("is ") || what.starts_with("holds ");
  return {"\"" + toolkit::ShownUtf8Excerpt(text) + "\"" + (phrase ? " " : ": ") + std::string(what),
          std::string(field)};
}

// The characters of UTF-8 text: its bytes that begin one.
std::size_t CharacterCount(std::string_view text) {
  // Counts each byte that is not a continuation byte 10xxxxxx. So "é", bytes C3 A9, counts 1, and
  // 100 of them (200 bytes) count 100.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The fields from first to last of the kind, read by the kind's reader, after
// the name's check; the rows take the values.
bool ReadFields(const CampaignTransit& campaign, const EntryFields& fields, std::size_t last,
                campaign::Timing& timing, campaign::Observation& position, FieldProblem& problem) {
  // For each field the checks run in this order, and the first failure returns: UTF-8 first, so
  // that the character count means something, then length, then the name check or the kind's
  // reader.
  const auto& places = FieldsOf(campaign.Kind);
  for (std::size_t f = 0; f < last; ++f) {
    const std::string& text = fields.*places[f].Text;
    if (!toolkit::ValidUtf8(text)) {
      problem = {"is not UTF-8 text", std::string(places[f].Name)};
      return false;
    }
    if (CharacterCount(text) > places[f].MaxCharacters) {
      problem =
          Problem(places[f].Name, text,
                  "is longer than " + std::to_string(places[f].MaxCharacters) + " characters");
      return false;
    }
    // The first field of every kind is the observer, whose name has its own check instead of a
    // reader.
    if (f == 0) {
      const std::string_view what = campaign::NameProblem(text);
      if (what.empty()) continue;
      problem = Problem(places[f].Name, text, what);
      return false;
    }
    // A position without a date is at the campaign's (the export writes it so).
    if (campaign.Kind == CampaignKind::Positions && places[f].Name == "date" && text.empty()) {
      position.Date = campaign.Day;
      continue;
    }
    // The reader fills timing or position as it goes; CheckEntry takes its slot from these rows.
    const std::string what =
        campaign.Kind == CampaignKind::Timings
            ? campaign::ReadTimingField(places[f].Name, text, false, timing)
            : campaign::ReadObservationField(places[f].Name, text, false, position);
    if (!what.empty()) {
      problem = Problem(places[f].Name, text, what);
      return false;
    }
  }
  return true;
}

// Only the kind's fields are trimmed; the others, such as X and Y for timings, stay as given.
void TrimFields(CampaignKind kind, EntryFields& fields) {
  for (const FieldPlace& place : FieldsOf(kind))
    fields.*place.Text = std::string(toolkit::TrimBlanks(fields.*place.Text));
}

// A number or a time typed with a decimal comma (06:43:23,9, 47,0707) is
// stored with the point, as the export's CSV, separated by commas, needs
// it: each field but the name whose commas read as points reads with them
// so.  A field that reads neither way keeps what was typed, for its message.
void PointForComma(const CampaignTransit& campaign, EntryFields& fields, std::size_t last) {
  const auto& places = FieldsOf(campaign.Kind);
  // Starts at 1 to leave the observer alone, so "Anna, Leiden" keeps its comma.
  for (std::size_t f = 1; f < last; ++f) {
    std::string& text = fields.*places[f].Text;
    if (text.find(',') == std::string::npos) continue;
    // The pointed copy is tried on scratch rows. A field such as "4,49,1", which becomes "4.49.1"
    // and still does not read, keeps what was typed, and that text is what its message later
    // shows.
    std::string pointed = text;
    std::replace(pointed.begin(), pointed.end(), ',', '.');
    campaign::Timing timing;
    campaign::Observation position;
    const std::string what =
        campaign.Kind == CampaignKind::Timings
            ? campaign::ReadTimingField(places[f].Name, pointed, false, timing)
            : campaign::ReadObservationField(places[f].Name, pointed, false, position);
    if (what.empty()) text = std::move(pointed);
  }
}

}  // namespace

std::span<const FieldPlace> FieldsOf(CampaignKind kind) {
  // The span views static arrays, so it stays valid after the call returns.
  return kind == CampaignKind::Timings ? TimingFields : PositionFields;
}

bool FieldsFromMembers(CampaignKind kind, const std::vector<JsonMember>& members,
                       EntryFields& fields, FieldProblem& problem) {
  // Cleared so that fields the body leaves out are empty; a member named twice keeps its last
  // text.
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
    // An unknown member is refused before any missing field is looked for.
    if (!known) {
      problem = {std::string("is not a field of a campaign of ") +
                     (kind == CampaignKind::Timings ? "timings" : "positions"),
                 member.Name};
      return false;
    }
  }
  // Missing fields are named in FieldsOf order: a positions body with only observer and latitude
  // is blamed on longitude.
  for (const FieldPlace& place : places) {
    if (place.Required && FindMember(members, place.Name) == nullptr) {
      problem = {"is missing", std::string(place.Name)};
      return false;
    }
  }
  return true;
}

bool SiteFromMembers(CampaignKind kind, const std::vector<JsonMember>& members, StoredSite& site,
                     FieldProblem& problem) {
  // Only the four site fields are accepted, so a member such as time is refused as not a field of
  // a site.
  const auto sitePlaces = FieldsOf(kind).first(SiteFieldCount);
  EntryFields fields;
  for (const JsonMember& member : members) {
    const auto place =
        std::find_if(sitePlaces.begin(), sitePlaces.end(),
                     [&member](const FieldPlace& p) { return p.Name == member.Name; });
    if (place == sitePlaces.end()) {
      problem = {"is not a field of a site", member.Name};
      return false;
    }
    fields.*place->Text = member.Text;
  }
  for (const FieldPlace& place : sitePlaces) {
    if (place.Required && FindMember(members, place.Name) == nullptr) {
      problem = {"is missing", std::string(place.Name)};
      return false;
    }
  }
  // The texts are copied untrimmed; CheckSite trims them.
  site = {.Id = 0,
          .Observer = fields.Observer,
          .Latitude = fields.Latitude,
          .Longitude = fields.Longitude,
          .Height = fields.Height};
  return true;
}

bool CheckEntry(const CampaignTransit& campaign, EntryFields& fields, std::int64_t& slot,
                FieldProblem& problem) {
  // Trimming comes before the comma pass, so " 2,5 " becomes "2,5" and then "2.5".
  TrimFields(campaign.Kind, fields);
  PointForComma(campaign, fields, FieldsOf(campaign.Kind).size());
  campaign::Timing timing;
  campaign::Observation position;
  if (!ReadFields(campaign, fields, FieldsOf(campaign.Kind).size(), timing, position, problem)) {
    return false;
  }
  if (campaign.Kind == CampaignKind::Timings) {
    // The contact the reader found becomes the slot: II gives 1, whether it was written "II" or
    // "2".
    slot = static_cast<std::int64_t>(timing.Contact);
    return true;
  }
  // A position also needs the day to have a transit, and its instant to lie within it; the field
  // blamed is time.
  if (!campaign.Transit.InTransit ||
      !almanac::InTransitAt(campaign.Transit.Event, position.Date, position.SecondsOfDay)) {
    problem = {"is not within the transit", "time"};
    return false;
  }
  // A position's slot is its instant, so one observer holds one entry per instant.
  slot = campaign::InstantKey(position.Date, position.SecondsOfDay);
  return true;
}

bool CheckSite(const CampaignTransit& campaign, StoredSite& site, FieldProblem& problem) {
  // Only the site fields are filled; the rest stay empty because ReadFields reads just the first
  // SiteFieldCount.
  EntryFields fields{.Observer = site.Observer,
                     .Latitude = site.Latitude,
                     .Longitude = site.Longitude,
                     .Height = site.Height,
                     .Contact = "",
                     .Time = "",
                     .Date = "",
                     .Uncertainty = "",
                     .X = "",
                     .Y = ""};
  // The kind still matters, since its reader reads the site's fields as in a row of that kind.
  TrimFields(campaign.Kind, fields);
  PointForComma(campaign, fields, SiteFieldCount);
  campaign::Timing timing;
  campaign::Observation position;
  if (!ReadFields(campaign, fields, SiteFieldCount, timing, position, problem)) return false;
  // The trimmed, pointed text goes back into site only on success; a refused site keeps what it
  // was given.
  site.Observer = fields.Observer;
  site.Latitude = fields.Latitude;
  site.Longitude = fields.Longitude;
  site.Height = fields.Height;
  return true;
}

}  // namespace server
