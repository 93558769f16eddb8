// What becomes of an entry submitted, corrected, withdrawn, rejected or
// restored: each checked against the campaign and the entries in force,
// and committed to the database before the answer.
#ifndef SERVER_ENTRY_SUBMISSION_H_
#define SERVER_ENTRY_SUBMISSION_H_

#include <cstdint>
#include <string>

#include "server/campaign_desk.h"
#include "server/campaign_store.h"
#include "server/entry_fields.h"

namespace server {

// How a change ended, as HTTP says it.
enum class ChangeOutcome {
  Created,    // 201: a new entry (or site)
  Same,       // 200: done, or already so
  Invalid,    // 400: Problem says why
  Forbidden,  // 403: the key is not the entry's
  Missing,    // 404: no such entry
  Conflict,   // 409: Problem says why
  Failed,     // 500: the database failed; Problem.What says how
};

struct ChangeResult {
  ChangeOutcome Outcome = ChangeOutcome::Failed;
  std::int64_t Id = 0;
  std::string Key;  // a new entry's or site's private key
  EntryState State = EntryState::Active;
  FieldProblem Problem;
  bool Committed = false;  // a change was written: the result is to be reduced again
};

// SubmitEntry: a new entry, or the one in force when it is the same.
// Given:    desk; fields, as given; siteId, the site it is submitted from,
//           whose key was given.
// Returned: Created with the new id and its key; Same with the id of the
//           active entry of that observer and contact (or instant) with the
//           very same fields; Invalid for a field that does not read;
//           Forbidden when the observer is not the name of site siteId (0:
//           none); Conflict for a name registered at other coordinates, an
//           active entry of that observer and contact (instant) with other
//           fields, or a position in a minute of UT in which the site has
//           desk.Rules.PositionsPerMinute in force already.
ChangeResult SubmitEntry(CampaignDesk& desk, EntryFields fields, std::int64_t siteId);

// CorrectEntry: new fields for an entry, given its key or, with siteId,
// from the page of its site (key then unused).
// Notes:    The observer and the site stay; the entry must be active, its
//           new contact (instant) free of the observer's other entries, and
//           a position's new minute not full (SubmitEntry).
ChangeResult CorrectEntry(CampaignDesk& desk, std::int64_t id, const std::string& key,
                          std::int64_t siteId, EntryFields fields);

// WithdrawEntry: the entry withdrawn, given its key or, with siteId, from
// the page of its site (key then unused).
ChangeResult WithdrawEntry(CampaignDesk& desk, std::int64_t id, const std::string& key,
                           std::int64_t siteId);

// JudgeEntry: the organiser rejects (reject true) or restores an entry,
// with a reason (CheckReason's, "" for none) kept with the version made.
// Notes:    Only an active entry is rejected, only a rejected one restored
//           (each again is Same); a restored entry must not clash with an
//           active one of its observer and contact (instant), nor fill its
//           site's minute past the positions it may give (Conflict).
ChangeResult JudgeEntry(CampaignDesk& desk, std::int64_t id, bool reject,
                        const std::string& reason = "");

// RegisterSite: a new site under a name not yet taken.
// Returned: Created with the site's id and its private key; Invalid for a
//           field that does not read; Conflict when the name is taken.
ChangeResult RegisterSite(CampaignDesk& desk, StoredSite site);

// TakenNameProblem: what is said of a name already registered.
FieldProblem TakenNameProblem(const std::string& observer);

}  // namespace server

#endif  // SERVER_ENTRY_SUBMISSION_H_
