// The organiser's sessions: the secret link sets a session cookie, and
// each session has its own token for the forms (against cross-site
// requests).  They are kept in memory: after a restart the organiser opens
// the link again.
#ifndef SERVER_ORGANISER_SESSION_H_
#define SERVER_ORGANISER_SESSION_H_

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// The most sessions kept: past it, the oldest half is forgotten.
constexpr std::size_t MaxSessions = 1000;

struct OrganiserSessions {
  std::mutex Lock;                                             // guards the members below
  std::unordered_map<std::string, std::string> CsrfBySession;  // by the session's hash
  std::unordered_map<std::string, std::size_t> Opened;         // by the session's hash: order
  std::size_t Count = 0;
};

// OpenSession: a new session.
// Returned: its id, for the cookie; csrf, its forms' token.
std::string OpenSession(OrganiserSessions& sessions, std::string& csrf);

// SessionCsrf: the forms' token of a session.
// Returned: false when session is none of ours.
bool SessionCsrf(OrganiserSessions& sessions, const std::string& session, std::string& csrf);

}  // namespace server

#endif  // SERVER_ORGANISER_SESSION_H_
