// The live result's history in the campaign's database: a table of its
// own, result_history, made when a server first serves the database, one
// row per point, the thinned ones deleted.
#ifndef SERVER_HISTORY_STORE_H_
#define SERVER_HISTORY_STORE_H_

#include <string>
#include <vector>

#include "server/campaign_store.h"
#include "server/result_history.h"

namespace server {

// OpenHistory: makes the table where it is not yet, and reads the history.
// Given:    store, open.
// Returned: true and history, oldest first; false and error.
bool OpenHistory(CampaignStore& store, std::vector<HistoryPoint>& history, std::string& error);

// RecordResult: a result into the history, when it moves it.
// Given:    store; history, as read or recorded so far; point, the newest
//           result (Id 0); maxPoints, the most the history keeps.
// Returned: true and, when the result moves the history (MovesHistory),
//           history with the point (and thinned, ThinHistory) as committed
//           in one transaction; false and error, history as it was.
// Notes:    Nothing is written to a file removed or replaced under the
//           server (SQLite's check of its inode); history stays as it was.
bool RecordResult(CampaignStore& store, std::vector<HistoryPoint>& history,
                  const HistoryPoint& point, std::string& error,
                  std::size_t maxPoints = MaxHistoryPoints);

}  // namespace server

#endif  // SERVER_HISTORY_STORE_H_
