// The organiser's reasons: a few words given with a Reject (or a Restore),
// kept beside the version of the entry that the judgement made, so that
// the entry's history says why, and the export lists each entry the
// organiser rejected with its reason.
#ifndef SERVER_JUDGEMENT_REASONS_H_
#define SERVER_JUDGEMENT_REASONS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/campaign_store.h"
#include "server/entry_fields.h"
#include "server/json_text.h"

namespace server {

// The longest reason, in UTF-8 code points: as long as an observer's name,
// the longest free text of the campaign.
constexpr std::size_t MaxReasonCharacters = 100;

// CheckReason: a reason as given, the blanks around it trimmed.
// Given:    text, a form's field or a JSON member's text.
// Returned: true and reason ("" for none given); else false and problem
//           (field "reason"): not UTF-8, a line break or another control
//           character, or more than MaxReasonCharacters.
bool CheckReason(std::string_view text, std::string& reason, FieldProblem& problem);

// ReasonOfMembers: the reason of a judgement's JSON body.
// Given:    members of the body, read as a flat object.
// Returned: true and reason ("" when the body has no "reason"); else false
//           and problem: a member other than "reason", or CheckReason's.
bool ReasonOfMembers(const std::vector<JsonMember>& members, std::string& reason,
                     FieldProblem& problem);

// WriteReason: the reason of the entry's latest version, in the
// transaction under way; the table is made the first time.
// Returned: false and error on a failed write.
bool WriteReason(CampaignStore& store, std::int64_t entry, std::string_view reason,
                 std::string& error);

// ReadReasons: every reason given, by entry, then revision, in the
// transaction under way; none in a database that has none yet.
bool ReadReasons(CampaignStore& store, std::vector<EntryReason>& reasons, std::string& error);

// LatestReason: the reason given with the version of entry at revision, if
// any.
// Given:    reasons, by entry, then revision (ReadReasons).
std::optional<std::string> LatestReason(const std::vector<EntryReason>& reasons, std::int64_t entry,
                                        std::int64_t revision);

}  // namespace server

#endif  // SERVER_JUDGEMENT_REASONS_H_
