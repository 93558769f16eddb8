// The statements the campaign's database runs, for every file that reads or
// writes it: each prepared once for its connection and kept in the store
// (CampaignStore::Prepared), lent to a caller and given back reset.
#ifndef SERVER_STORE_STATEMENT_H_
#define SERVER_STORE_STATEMENT_H_

#include <string>
#include <string_view>

#include "server/campaign_store.h"

namespace server {

// A prepared statement lent from the store's (Kept), or one of the
// caller's own, given back when it goes out of scope (Release).
struct Statement {
  sqlite3_stmt* Handle = nullptr;
  PreparedStatement* Kept = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();
};

// StoreFailure: "PATH: what: SQLite's message".
std::string StoreFailure(const CampaignStore& store, std::string_view what);

// Prepare: the store's statement of this text, prepared on its first use.
// Returned: true and statement; false and error (StoreFailure).
// Notes:    While the kept statement is lent, a statement of the same text
//           nested in its use is prepared as the caller's own.
bool Prepare(CampaignStore& store, std::string_view sql, Statement& statement, std::string& error);

// Release: done with the statement: a kept one reset, its bindings cleared
// and given back to the store, one of the caller's own finalized.  The
// destructor does it for a statement not released before.
void Release(Statement& statement);

// ColumnText: a column of the statement's row as text, "" for NULL.
std::string ColumnText(const Statement& statement, int column);

}  // namespace server

#endif  // SERVER_STORE_STATEMENT_H_
