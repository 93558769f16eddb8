/*
 * Keeps each site's approval as a row of the approvals table, with the campaign revision it was
 * written at. Under approval rules, ReadPendingSites lists the sites with no such row for the
 * organiser, and LeaveOutPendingSites drops their entries from a snapshot. ApproveSite checks
 * under the desk's lock that the site exists and is pending, then WriteApproval raises the
 * revision and inserts the row in one transaction. Under open rules nothing is read or written.
 */
#include "server/site_approval.h"

#include <algorithm>
#include <string_view>

#include <sqlite3.h>

#include "server/page_catalog.h"
#include "server/store_statement.h"

namespace server {

namespace {

// Whether the campaign's sites count only once approved.
bool ApprovalNeeded(CampaignStore& store, bool& needed, std::string& error) {
  CampaignRules rules;
  if (!ReadRules(store, rules, error)) return false;
  needed = rules.Sites == SiteAdmission::Approved;
  return true;
}

// The sites without an approval, by id.
constexpr std::string_view PendingSitesSql =
    "SELECT id, observer, latitude, longitude, height FROM sites"
    " WHERE id NOT IN (SELECT site FROM approvals) ORDER BY id";

// Sites is cleared first, so after a failure it may hold the rows read before the error.
bool ReadUnapproved(CampaignStore& store, std::vector<StoredSite>& sites, std::string& error) {
  sites.clear();
  Statement read;
  if (!Prepare(store, PendingSitesSql, read, error)) return false;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(read.Handle)) == SQLITE_ROW) {
    sites.push_back({.Id = sqlite3_column_int64(read.Handle, 0),
                     .Observer = ColumnText(read, 1),
                     .Latitude = ColumnText(read, 2),
                     .Longitude = ColumnText(read, 3),
                     .Height = ColumnText(read, 4)});
  }
  // The loop stops at the first step that is not a row; only SQLITE_DONE means every row was read,
  // anything else is a failed read.
  if (step == SQLITE_DONE) return true;
  error = StoreFailure(store, "read the sites awaiting approval");
  return false;
}

// The ids of the entries of sites without an approval, in order.
bool ReadUnapprovedEntries(CampaignStore& store, std::vector<std::int64_t>& ids,
                           std::string& error) {
  // Sorted by id, which the binary search in LeaveOutPendingSites relies on.
  ids.clear();
  Statement read;
  if (!Prepare(store,
               "SELECT id FROM entries WHERE site NOT IN (SELECT site FROM approvals) ORDER BY id",
               read, error)) {
    return false;
  }
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(read.Handle)) == SQLITE_ROW) {
    ids.push_back(sqlite3_column_int64(read.Handle, 0));
  }
  if (step == SQLITE_DONE) return true;
  error = StoreFailure(store, "read the entries awaiting approval");
  return false;
}

// Runs one fixed statement; its only callers are the approval's steps, so any failure is reported
// as failing to approve the site.
bool Run(CampaignStore& store, std::string_view sql, std::string& error) {
  if (sqlite3_exec(store.Db, std::string(sql).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
    return true;
  }
  error = StoreFailure(store, "approve the site");
  return false;
}

// Writes the approval under a new revision, in one transaction.
bool WriteApproval(CampaignStore& store, std::int64_t siteId, std::string& error) {
  // BEGIN IMMEDIATE takes the write lock before the revision is raised, so the revision the insert
  // copies from campaign is the one just written.
  if (!Run(store, "BEGIN IMMEDIATE", error)) return false;
  Statement insert;
  const bool written =
      Run(store, "UPDATE campaign SET revision = revision + 1", error) &&
      Prepare(store, "INSERT INTO approvals (site, revision) SELECT ?1, revision FROM campaign",
              insert, error) &&
      sqlite3_bind_int64(insert.Handle, 1, siteId) == SQLITE_OK &&
      sqlite3_step(insert.Handle) == SQLITE_DONE;
  Release(insert);
  if (written && Run(store, "COMMIT", error)) return true;
  // A failed bind or step leaves error empty, so the store's own message is taken then.
  if (error.empty()) error = StoreFailure(store, "approve the site");
  sqlite3_exec(store.Db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

}  // namespace

bool SiteIsPending(CampaignStore& store, const CampaignRules& rules, std::int64_t siteId,
                   bool& pending, std::string& error) {
  // Open rules: no site awaits approval, and nothing is read.
  pending = false;
  if (rules.Sites == SiteAdmission::Open) return true;
  Statement read;
  if (!Prepare(store, "SELECT count(*) FROM approvals WHERE site = ?1", read, error)) return false;
  if (sqlite3_bind_int64(read.Handle, 1, siteId) != SQLITE_OK ||
      sqlite3_step(read.Handle) != SQLITE_ROW) {
    error = StoreFailure(store, "read the site's approval");
    return false;
  }
  // Pending exactly when no approval row names the site.
  pending = sqlite3_column_int64(read.Handle, 0) == 0;
  return true;
}

bool ReadPendingSites(CampaignStore& store, std::vector<PendingSite>& sites, std::string& error) {
  sites.clear();
  bool needed = false;
  if (!ApprovalNeeded(store, needed, error)) return false;
  if (!needed) return true;
  std::vector<StoredSite> unapproved;
  if (!ReadUnapproved(store, unapproved, error)) return false;
  for (StoredSite& site : unapproved) {
    PendingSite pending{.Site = std::move(site), .Entries = {}};
    // A failed read of entries ends the call, with sites keeping those already added.
    if (!SiteEntries(store, pending.Site.Id, pending.Entries, error)) return false;
    sites.push_back(std::move(pending));
  }
  return true;
}

bool LeaveOutPendingSites(CampaignStore& store, CampaignSnapshot& snapshot,
                          std::size_t& pendingSites, std::string& error) {
  pendingSites = 0;
  bool needed = false;
  if (!ApprovalNeeded(store, needed, error)) return false;
  if (!needed) return true;
  std::vector<StoredSite> unapproved;
  std::vector<std::int64_t> ids;
  if (!ReadUnapproved(store, unapproved, error) || !ReadUnapprovedEntries(store, ids, error)) {
    return false;
  }
  pendingSites = unapproved.size();
  // Example: ids {2, 5} and snapshot entries 1, 2 and 3 leave entries 1 and 3.
  std::erase_if(snapshot.Entries, [&ids](const StoredEntry& entry) {
    return std::binary_search(ids.begin(), ids.end(), entry.Id);
  });
  return true;
}

ChangeResult ApproveSite(CampaignDesk& desk, std::int64_t siteId) {
  ChangeResult result;
  result.Id = siteId;
  // Held for the whole approval, so the existence check, the pending check and the write are not
  // split by another approval on this desk.
  std::lock_guard<std::mutex> lock(desk.Lock);
  Statement find;
  std::string error;
  if (!Prepare(desk.Store, "SELECT count(*) FROM sites WHERE id = ?1", find, error) ||
      sqlite3_bind_int64(find.Handle, 1, siteId) != SQLITE_OK ||
      sqlite3_step(find.Handle) != SQLITE_ROW) {
    // Prepare sets error itself; a failed bind or step leaves it empty, and the store's message is
    // taken.
    result.Problem = {error.empty() ? StoreFailure(desk.Store, "read the site") : error, ""};
    return result;
  }
  const bool found = sqlite3_column_int64(find.Handle, 0) != 0;
  sqlite3_reset(find.Handle);  // its read ends before the approval's transaction
  if (!found) {
    result.Outcome = ChangeOutcome::Missing;
    return result;
  }
  bool pending = false;
  // Under open rules this yields not pending, so nothing is written and the outcome is Same.
  if (!SiteIsPending(desk.Store, desk.Rules, siteId, pending, error)) {
    result.Problem = {error, ""};
    return result;
  }
  if (pending && !WriteApproval(desk.Store, siteId, error)) {
    result.Problem = {error, ""};
    return result;
  }
  result.Outcome = ChangeOutcome::Same;
  result.Committed = pending;
  // WriteApproval raised the store's revision by one; the desk's copy follows only when it was
  // written.
  if (pending) ++desk.Revision;
  return result;
}

std::string AwaitingText(std::size_t pendingSites) {
  // Any count but one, zero included, takes the plural text with the number.
  return pendingSites == 1 ? PageText("result.awaiting-one")
                           : PageText("result.awaiting", {{"sites", std::to_string(pendingSites)}});
}

}  // namespace server
