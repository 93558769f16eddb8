// An entry's status as the pages show it, in the page's language: its kind
// ("rejected" of "rejected: beyond 4 sigma") from the page catalogs, and the
// reason after the kind's ':' as the reduction wrote it.  The reasons are
// the campaign reduction's diagnosis, the words of its report, and stay in
// English: the status the API and the CSV give is the same text.
#ifndef SERVER_STATUS_WORDS_H_
#define SERVER_STATUS_WORDS_H_

#include <string>
#include <string_view>

namespace server {

// StatusKindText: a status kind of the organiser's choices (StatusKinds) in
// the page's language; a kind that is none of them as it is.
std::string StatusKindText(std::string_view kind);

// StatusText: status with its kind in the page's language.
// Given:    status, an entry's (EntryVerdict::Status): a kind, or a kind,
//           ": " and the reduction's reason.
// Returned: the kind's text, and the rest as given.
std::string StatusText(std::string_view status);

}  // namespace server

#endif  // SERVER_STATUS_WORDS_H_
