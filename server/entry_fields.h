// A submitted entry checked field by field by the campaign's own readers of
// its CSV (campaign/tables/), each fault named with the field to blame.
#ifndef SERVER_ENTRY_FIELDS_H_
#define SERVER_ENTRY_FIELDS_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "almanac/calendar.h"
#include "almanac/request_resolution.h"
#include "server/campaign_store.h"
#include "server/json_text.h"

namespace server {

// What is wrong with an entry: the text shown and the field it is beside
// ("" when no one field is to blame).
struct FieldProblem {
  std::string What;
  std::string Field;
};

// A field of an entry: its name (the column's in the export, the member's
// in JSON, the input's in a form), its member of EntryFields, whether the
// campaign's reader of the kind requires its column, and the most
// characters (UTF-8 code points) it may hold.
struct FieldPlace {
  std::string_view Name;
  std::string EntryFields::*Text;
  bool Required;
  std::size_t MaxCharacters;
};

// The longest field but the name: a number, a time, a date or a contact,
// written with room to spare.
constexpr std::size_t MaxFieldCharacters = 40;

// The site's fields come first in every kind: observer, latitude,
// longitude, height.
constexpr std::size_t SiteFieldCount = 4;

// FieldsOf: the fields of a kind's entries in the order they are checked,
// shown in the API and listed in the forms: the site's first.
std::span<const FieldPlace> FieldsOf(CampaignKind kind);

// The campaign an entry is checked against.
struct CampaignTransit {
  CampaignKind Kind = CampaignKind::Timings;
  std::string Date;  // YYYY-MM-DD
  almanac::CivilDate Day = {0, 0, 0};
  almanac::ResolvedRequest Transit{};  // the planet and its transit on the day
};

// FieldsFromMembers: the fields of an entry from the members of a body.
// Given:    kind; members, name and text (a JSON body's or a form's).
// Returned: true and fields; else false and problem: a member that is no
//           field of the kind's CSV, or a field missing.
bool FieldsFromMembers(CampaignKind kind, const std::vector<JsonMember>& members,
                       EntryFields& fields, FieldProblem& problem);

// SiteFromMembers: a site's fields from the members of a body.
// Given:    kind; members, name and text.
// Returned: true and site (id 0); else false and problem: a member that is
//           none of the site's fields (observer, latitude, longitude,
//           height), or a required one missing.
bool SiteFromMembers(CampaignKind kind, const std::vector<JsonMember>& members, StoredSite& site,
                     FieldProblem& problem);

// CheckEntry: every field of an entry, as transit-campaign reads its row.
// Given:    campaign; fields.
// Returned: true, fields with the blanks around each trimmed (as the CSV
//           reader trims them) and slot, the contact (0 to 3) or the instant
//           (seconds from the year 0) that one observer has once; else false
//           and problem.
// Notes:    A position must lie within the transit, seen from the geocentre,
//           as the reduction of the whole campaign needs.
bool CheckEntry(const CampaignTransit& campaign, EntryFields& fields, std::int64_t& slot,
                FieldProblem& problem);

// CheckSite: a site's name, latitude, longitude and height, as the
// campaign's reader reads them in a row of its kind (the first fields of
// an entry, in CheckEntry's order).
// Returned: true and site with its fields trimmed; else false and problem.
bool CheckSite(const CampaignTransit& campaign, StoredSite& site, FieldProblem& problem);

}  // namespace server

#endif  // SERVER_ENTRY_FIELDS_H_
