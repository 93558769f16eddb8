/*
 * Keeps organiser sessions in memory, keyed by a hash of each session id, each with its own form
 * token; opening and looking up both run under the shared lock.
 */
#include "server/organiser_session.h"

#include "server/secret_token.h"

namespace server {

namespace {

void ForgetOldest(OrganiserSessions& sessions) {
  // Drops every session numbered below Count - 500, keeping the newest 500; called only at 1000 or
  // more, when Count is at least the size, so this never goes below zero.
  const std::size_t keepFrom = sessions.Count - MaxSessions / 2;
  for (auto at = sessions.Opened.begin(); at != sessions.Opened.end();) {
    if (at->second < keepFrom) {
      sessions.CsrfBySession.erase(at->first);
      at = sessions.Opened.erase(at);
    } else {
      ++at;
    }
  }
}

}  // namespace

std::string OpenSession(OrganiserSessions& sessions, std::string& csrf) {
  const std::string session = NewSecret();
  csrf = NewSecret();
  const std::string hash = SecretHash(session);
  std::lock_guard<std::mutex> lock(sessions.Lock);
  if (sessions.CsrfBySession.size() >= MaxSessions) ForgetOldest(sessions);
  sessions.CsrfBySession[hash] = csrf;
  sessions.Opened[hash] = sessions.Count++;
  return session;
}

bool SessionCsrf(OrganiserSessions& sessions, const std::string& session, std::string& csrf) {
  const std::string hash = SecretHash(session);
  std::lock_guard<std::mutex> lock(sessions.Lock);
  const auto found = sessions.CsrfBySession.find(hash);
  if (found == sessions.CsrfBySession.end()) return false;
  csrf = found->second;
  return true;
}

}  // namespace server
