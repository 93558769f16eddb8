/*
 * Applies changes to a campaign held by a CampaignDesk: registering a site; submitting, correcting
 * and withdrawing an entry; and the organiser's rejecting or re-admitting one. Submitting and
 * correcting read the fields with CheckEntry before desk.Lock is taken, and every call then does
 * its lookups and its write in desk.Store under the lock, so the checks and the write see one
 * state. The answer is a ChangeResult whose Outcome tells what happened, and an entry write that
 * succeeded sets Committed and increments desk.Revision. Submitting, correcting and re-admitting
 * refuse a slot of the observer held by another active entry, and a position that would overfill
 * its site's minute.
 */
#include "server/entry_submission.h"

#include <cstdio>
#include <optional>

#include "server/secret_token.h"
#include "toolkit/field_values.h"
#include "toolkit/shown_text.h"

namespace server {

namespace {

ChangeResult Result(ChangeOutcome outcome, std::int64_t id = 0) {
  ChangeResult result;
  result.Outcome = outcome;
  result.Id = id;
  return result;
}

ChangeResult Problem(ChangeOutcome outcome, std::string what, std::string field) {
  ChangeResult result = Result(outcome);
  result.Problem = {std::move(what), std::move(field)};
  return result;
}

// A store error: its text becomes the problem, with no field to point at.
ChangeResult Failure(const std::string& error) { return Problem(ChangeOutcome::Failed, error, ""); }

// Whether two fields of numbers hold the same number (an empty height is 0).
bool SameNumber(const std::string& a, const std::string& b) {
  // Compared as numbers, not as text: "47.07" and "47.070" match, and an empty field reads as 0,
  // so an empty height matches "0". A field that does not read makes the answer false, even
  // against an identical one.
  const std::optional<long double> x = a.empty() ? 0.0L : toolkit::ReadFieldNumber(a, false);
  const std::optional<long double> y = b.empty() ? 0.0L : toolkit::ReadFieldNumber(b, false);
  return x && y && *x == *y;
}

// Whether two sites are one: the same name at the same place.
bool SamePlace(const std::string& latitude, const std::string& longitude, const std::string& height,
               const EntryFields& fields) {
  return SameNumber(latitude, fields.Latitude) && SameNumber(longitude, fields.Longitude) &&
         SameNumber(height, fields.Height);
}

bool SameSite(const StoredSite& site, const EntryFields& fields) {
  return SamePlace(site.Latitude, site.Longitude, site.Height, fields);
}

bool SameObserver(const EntryFields& a, const EntryFields& b) {
  // The name must match exactly; only the place is compared by number.
  return a.Observer == b.Observer && SamePlace(a.Latitude, a.Longitude, a.Height, b);
}

bool SameFields(const EntryFields& a, const EntryFields& b) {
  // The fields other than the observer's are compared as the strings they hold.
  return SameObserver(a, b) && a.Contact == b.Contact && a.Time == b.Time && a.Date == b.Date &&
         a.Uncertainty == b.Uncertainty && a.X == b.X && a.Y == b.Y;
}

// The field that names what two entries of one observer share: the contact
// of timings, the time of positions.
std::string SlotField(CampaignKind kind) {
  return kind == CampaignKind::Timings ? "contact" : "time";
}

// The Conflict carries the other entry's Id, the entry the message tells the observer to correct
// or withdraw.
ChangeResult SlotTaken(const CampaignDesk& desk, const StoredEntry& other) {
  const std::string what = desk.Campaign.Kind == CampaignKind::Timings
                               ? "observer '" + toolkit::ShownUtf8Excerpt(other.Fields.Observer) +
                                     "' has already entered this contact (entry " +
                                     std::to_string(other.Id) + "): correct or withdraw that one"
                               : "observer '" + toolkit::ShownUtf8Excerpt(other.Fields.Observer) +
                                     "' has already entered a position at this time (entry " +
                                     std::to_string(other.Id) + "): correct or withdraw that one";
  ChangeResult result = Problem(ChangeOutcome::Conflict, what, SlotField(desk.Campaign.Kind));
  result.Id = other.Id;
  return result;
}

// The site of the entry's observer, which must be the site it is
// submitted from (siteId, whose key was given): Same with its id.
ChangeResult FindSiteOf(CampaignDesk& desk, const EntryFields& fields, std::int64_t siteId) {
  std::optional<StoredSite> site;
  std::string error;
  if (!FindSiteByName(desk.Store, fields.Observer, site, error)) return Failure(error);
  // A site id of 0 (no site key given) is always refused. So is a key of a site other than the one
  // registered under the observer's name, or a name that no site has.
  if (siteId == 0 || !site || site->Id != siteId) {
    return Problem(ChangeOutcome::Forbidden,
                   "the key is not the site of observer '" +
                       toolkit::ShownUtf8Excerpt(fields.Observer) +
                       "': give that site's key, or register a site of your own",
                   "observer");
  }
  // The name belongs to this site, but the place differs: the entry would put a second place under
  // one name.
  if (!SameSite(*site, fields)) {
    return Problem(ChangeOutcome::Conflict,
                   "the name '" + toolkit::ShownUtf8Excerpt(fields.Observer) +
                       "' is registered at another site: give that site's latitude, longitude "
                       "and height, or add your town to the name",
                   "observer");
  }
  return Result(ChangeOutcome::Same, site->Id);
}

// A position's instant (its slot) counts in its minute of UT, which starts
// at the slot less its seconds past the minute.
constexpr std::int64_t SecondsPerMinute = 60;
constexpr std::int64_t MinutesPerHour = 60;
constexpr std::int64_t MinutesPerDay = 24 * MinutesPerHour;

// Refuses a position in a minute of UT in which its site has the most
// positions in force already (except, the entry corrected, aside).
ChangeResult MinuteFull(CampaignDesk& desk, std::int64_t siteId, std::int64_t slot,
                        std::int64_t except) {
  if (desk.Campaign.Kind != CampaignKind::Positions) return Result(ChangeOutcome::Same);
  // With slot 3725, first is 3720, and the minute counted is [3720, 3780).
  const std::int64_t first = slot - slot % SecondsPerMinute;
  std::int64_t count = 0;
  std::string error;
  if (!CountSitePositions(desk.Store, siteId, first, first + SecondsPerMinute, except, count,
                          error)) {
    return Failure(error);
  }
  if (count < desk.Rules.PositionsPerMinute) return Result(ChangeOutcome::Same);
  const long most = desk.Rules.PositionsPerMinute;
  // The minute of the UT day, for the message: first 3720 is minute 62, shown as 01:02.
  const std::int64_t minute = first / SecondsPerMinute % MinutesPerDay;
  char hhmm[8];
  std::snprintf(hhmm, sizeof hhmm, "%02d:%02d", static_cast<int>(minute / MinutesPerHour),
                static_cast<int>(minute % MinutesPerHour));
  return Problem(ChangeOutcome::Conflict,
                 "this site has " + std::to_string(count) +
                     (count == 1 ? " position" : " positions") + " in force in the minute " + hhmm +
                     " UT already, the most one site may give (" + std::to_string(most) +
                     " a minute): correct or withdraw one, or give another minute",
                 "time");
}

// The entry of an id and whether key (or the site) may change it.
ChangeResult FindOwnEntry(CampaignDesk& desk, std::int64_t id, const std::string& key,
                          std::int64_t siteId, std::optional<StoredEntry>& entry) {
  std::string keyHash, error;
  std::int64_t entrySite = 0;
  if (!FindEntry(desk.Store, id, entry, keyHash, entrySite, error)) return Failure(error);
  if (!entry) return Result(ChangeOutcome::Missing, id);
  // A site id, when given, decides alone: the entry must be that site's. Otherwise the key must
  // match the hash stored with the entry.
  const bool allowed = siteId != 0 ? entrySite == siteId : SecretMatches(key, keyHash);
  return Result(allowed ? ChangeOutcome::Same : ChangeOutcome::Forbidden, id);
}

ChangeResult NotActive(const StoredEntry& entry) {
  return Problem(ChangeOutcome::Conflict,
                 entry.State == EntryState::Withdrawn ? "the entry is withdrawn"
                                                      : "the entry is rejected by the organiser",
                 "");
}

}  // namespace

FieldProblem TakenNameProblem(const std::string& observer) {
  return {"the name '" + toolkit::ShownUtf8Excerpt(observer) +
              "' is taken by another site: add your town to it (as '" +
              toolkit::ShownUtf8Excerpt(observer) + ", Leiden')",
          "observer"};
}

// Under the lock the order is the site and key, then the observer's slot, then the site's minute,
// then the write.
ChangeResult SubmitEntry(CampaignDesk& desk, EntryFields fields, std::int64_t siteId) {
  std::int64_t slot = 0;
  FieldProblem problem;
  if (!CheckEntry(desk.Transit, fields, slot, problem)) {
    return Problem(ChangeOutcome::Invalid, problem.What, problem.Field);
  }
  std::lock_guard<std::mutex> lock(desk.Lock);
  const ChangeResult site = FindSiteOf(desk, fields, siteId);
  if (site.Outcome != ChangeOutcome::Same) return site;
  std::optional<StoredEntry> active;
  std::string error;
  if (!FindActiveEntry(desk.Store, fields.Observer, slot, active, error)) return Failure(error);
  if (active) {
    // Sending the same entry again answers Same with the stored entry's id, writes nothing and
    // makes no new key. Different fields in that slot are a conflict.
    return SameFields(active->Fields, fields) ? Result(ChangeOutcome::Same, active->Id)
                                              : SlotTaken(desk, *active);
  }
  if (const ChangeResult full = MinuteFull(desk, site.Id, slot, 0);
      full.Outcome != ChangeOutcome::Same) {
    return full;
  }
  ChangeResult result = Result(ChangeOutcome::Created);
  // The key leaves only in this result; only its hash is passed to the store.
  result.Key = NewSecret();
  if (!AddEntry(desk.Store, fields, slot, SecretHash(result.Key), site.Id, result.Id, error)) {
    return Failure(error);
  }
  result.Committed = true;
  ++desk.Revision;
  return result;
}

ChangeResult CorrectEntry(CampaignDesk& desk, std::int64_t id, const std::string& key,
                          std::int64_t siteId, EntryFields fields) {
  std::int64_t slot = 0;
  FieldProblem problem;
  if (!CheckEntry(desk.Transit, fields, slot, problem)) {
    return Problem(ChangeOutcome::Invalid, problem.What, problem.Field);
  }
  std::lock_guard<std::mutex> lock(desk.Lock);
  std::optional<StoredEntry> entry;
  const ChangeResult own = FindOwnEntry(desk, id, key, siteId, entry);
  if (own.Outcome != ChangeOutcome::Same) return own;
  if (entry->State != EntryState::Active) return NotActive(*entry);
  // The observer's name and place must stay as they were; only the other fields may change.
  if (!SameObserver(entry->Fields, fields)) {
    return Problem(ChangeOutcome::Conflict,
                   "a correction keeps the entry's observer and site: withdraw the entry and "
                   "submit a new one",
                   "observer");
  }
  // Nothing changed: the answer is Same without Committed, and Revision stays.
  if (SameFields(entry->Fields, fields)) return Result(ChangeOutcome::Same, id);
  std::optional<StoredEntry> active;
  std::string error;
  if (!FindActiveEntry(desk.Store, fields.Observer, slot, active, error)) return Failure(error);
  // The entry's own slot is no conflict, so a correction may keep its contact or time.
  if (active && active->Id != id) return SlotTaken(desk, *active);
  std::optional<StoredSite> site;
  if (!FindSiteByName(desk.Store, fields.Observer, site, error)) return Failure(error);
  // When no site has the observer's name, the minute is not counted.
  if (site) {
    // The entry being corrected is left out of the count, so its old position does not fill the
    // minute for its new one.
    if (const ChangeResult full = MinuteFull(desk, site->Id, slot, id);
        full.Outcome != ChangeOutcome::Same) {
      return full;
    }
  }
  if (!ChangeEntry(desk.Store, id, fields, slot, EntryState::Active, error)) return Failure(error);
  ChangeResult result = Result(ChangeOutcome::Same, id);
  result.Committed = true;
  ++desk.Revision;
  return result;
}

ChangeResult WithdrawEntry(CampaignDesk& desk, std::int64_t id, const std::string& key,
                           std::int64_t siteId) {
  std::lock_guard<std::mutex> lock(desk.Lock);
  std::optional<StoredEntry> entry;
  ChangeResult own = FindOwnEntry(desk, id, key, siteId, entry);
  if (own.Outcome != ChangeOutcome::Same) return own;
  // The state is set before the check, so withdrawing an entry already withdrawn answers Same and
  // Withdrawn again, with nothing written and Revision unchanged.
  own.State = EntryState::Withdrawn;
  if (entry->State == EntryState::Withdrawn) return own;
  std::string error;
  if (!ChangeEntry(desk.Store, id, entry->Fields, entry->Slot, EntryState::Withdrawn, error)) {
    return Failure(error);
  }
  own.Committed = true;
  ++desk.Revision;
  return own;
}

// Unlike correcting and withdrawing, no key or site is checked here.
ChangeResult JudgeEntry(CampaignDesk& desk, std::int64_t id, bool reject,
                        const std::string& reason) {
  std::lock_guard<std::mutex> lock(desk.Lock);
  std::optional<StoredEntry> entry;
  std::string keyHash, error;
  std::int64_t site = 0;
  if (!FindEntry(desk.Store, id, entry, keyHash, site, error)) return Failure(error);
  if (!entry) return Result(ChangeOutcome::Missing, id);
  ChangeResult result = Result(ChangeOutcome::Same, id);
  result.State = reject ? EntryState::Rejected : EntryState::Active;
  // Asking for the state the entry already has answers Same, uncommitted.
  if (entry->State == result.State) return result;
  // A withdrawn entry stays withdrawn: neither rejecting nor re-admitting applies to it.
  if (entry->State == EntryState::Withdrawn) return NotActive(*entry);
  // Re-admitting must pass the same slot and minute checks as a new entry, since the entry rejoins
  // the active ones; rejecting needs neither. The entry itself is not active here, so any active
  // entry found is another one.
  if (!reject) {
    std::optional<StoredEntry> active;
    if (!FindActiveEntry(desk.Store, entry->Fields.Observer, entry->Slot, active, error)) {
      return Failure(error);
    }
    if (active) return SlotTaken(desk, *active);
    if (const ChangeResult full = MinuteFull(desk, site, entry->Slot, id);
        full.Outcome != ChangeOutcome::Same) {
      return full;
    }
  }
  // The entry keeps its fields and slot; only its state changes, with the organiser's reason
  // passed along.
  if (!ChangeEntry(desk.Store, id, entry->Fields, entry->Slot, result.State, error, reason)) {
    return Failure(error);
  }
  result.Committed = true;
  ++desk.Revision;
  return result;
}

ChangeResult RegisterSite(CampaignDesk& desk, StoredSite site) {
  FieldProblem problem;
  if (!CheckSite(desk.Transit, site, problem)) {
    return Problem(ChangeOutcome::Invalid, problem.What, problem.Field);
  }
  std::lock_guard<std::mutex> lock(desk.Lock);
  std::optional<StoredSite> taken;
  std::string error;
  // Site names are unique: a second site under a taken name is a conflict, worded by
  // TakenNameProblem.
  if (!FindSiteByName(desk.Store, site.Observer, taken, error)) return Failure(error);
  if (taken) {
    const FieldProblem name = TakenNameProblem(site.Observer);
    return Problem(ChangeOutcome::Conflict, name.What, name.Field);
  }
  ChangeResult result = Result(ChangeOutcome::Created);
  // The new site's key is returned in the result, and only its hash goes to the store. Committed
  // and Revision are left as they are.
  result.Key = NewSecret();
  if (!AddSite(desk.Store, site, SecretHash(result.Key), result.Id, error)) return Failure(error);
  return result;
}

}  // namespace server
