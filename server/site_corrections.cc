/*
 * Reads, corrects and re-keys the sites kept in the campaign's SQLite store. Each public function
 * holds desk.Lock for its whole run, and the helpers in the unnamed namespace assume the caller
 * already holds it. CorrectSite finds the site, refuses a new name, checks the given fields with
 * CheckSite and stops early when the place is numerically unchanged. Otherwise it opens a
 * transaction and has WriteCorrection count one campaign revision. Under that revision it rewrites
 * the site's row, appends the site's new version, and gives every entry of the site a new version
 * at the new place. ReissueSiteKey replaces the stored key hash without counting a revision.
 */
#include "server/site_corrections.h"

#include <sqlite3.h>

#include "server/secret_token.h"
#include "server/store_statement.h"
#include "toolkit/field_values.h"

namespace server {

namespace {

// The column order here is the order SiteOfRow reads by index, so the two must change together.
constexpr std::string_view SiteColumns =
    "SELECT id, observer, latitude, longitude, height FROM sites";

StoredSite SiteOfRow(const Statement& read) {
  return {.Id = sqlite3_column_int64(read.Handle, 0),
          .Observer = ColumnText(read, 1),
          .Latitude = ColumnText(read, 2),
          .Longitude = ColumnText(read, 3),
          .Height = ColumnText(read, 4)};
}

// Binds the texts of a statement from place first on, in order.
bool BindTexts(Statement& statement, int first, const std::vector<std::string_view>& texts) {
  // SQLite numbers parameters from 1. texts[i] goes to place first + i, so with first = 2 the
  // texts fill ?2, ?3 and so on. Binding stops at the first failure.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string_views need not outlive the
    // statement.
    if (sqlite3_bind_text(statement.Handle, first + static_cast<int>(i), texts[i].data(),
                          static_cast<int>(texts[i].size()), SQLITE_TRANSIENT) != SQLITE_OK) {
      return false;
    }
  }
  return true;
}

// Runs a statement that returns no rows, its parameters bound: ?1 the
// site's id, then texts.
bool RunOnSite(CampaignStore& store, std::string_view sql, std::int64_t siteId,
               const std::vector<std::string_view>& texts, std::string& error) {
  Statement run;
  if (!Prepare(store, sql, run, error)) return false;
  if (sqlite3_bind_int64(run.Handle, 1, siteId) != SQLITE_OK || !BindTexts(run, 2, texts) ||
      sqlite3_step(run.Handle) != SQLITE_DONE) {
    // A failure to bind or step is reported with the same wording, whichever statement was
    // running.
    error = StoreFailure(store, "correct the site");
    return false;
  }
  return true;
}

bool FindById(CampaignStore& store, std::int64_t siteId, std::optional<StoredSite>& site,
              std::string& error) {
  // The site is cleared first, so a failed read and an absent id both leave no site behind.
  site.reset();
  Statement find;
  if (!Prepare(store, std::string(SiteColumns) + " WHERE id = ?1", find, error)) return false;
  if (sqlite3_bind_int64(find.Handle, 1, siteId) != SQLITE_OK) {
    error = StoreFailure(store, "bind");
    return false;
  }
  const int step = sqlite3_step(find.Handle);
  if (step == SQLITE_ROW) site = SiteOfRow(find);
  // SQLITE_DONE with no row means the id is absent: this is a success with site left empty.
  if (step == SQLITE_ROW || step == SQLITE_DONE) return true;
  error = StoreFailure(store, "read the site");
  return false;
}

bool CountVersions(CampaignStore& store, std::int64_t siteId, std::int64_t& count,
                   std::string& error) {
  Statement read;
  if (!Prepare(store, "SELECT count(*) FROM site_versions WHERE site = ?1", read, error)) {
    return false;
  }
  if (sqlite3_bind_int64(read.Handle, 1, siteId) != SQLITE_OK ||
      sqlite3_step(read.Handle) != SQLITE_ROW) {
    error = StoreFailure(store, "read the site's versions");
    return false;
  }
  count = sqlite3_column_int64(read.Handle, 0);
  return true;
}

// The statements of a correction, in the transaction under way: a site of
// no versions yet keeps its old place as its first (of no known time).
bool WriteCorrection(CampaignStore& store, const StoredSite& old, const StoredSite& site,
                     std::string_view by, std::string& error) {
  std::int64_t versions = 0;
  // A count of 0 means the site has no recorded versions, for example a site from a database made
  // before versions were kept.
  if (!CountVersions(store, old.Id, versions, error)) return false;
  // This runs before the revision is counted, so the kept place carries the campaign's current
  // revision, an empty time and 'registration' as its author. In the test the campaign stands at
  // 3, so this version gets 3 and the correction gets 4.
  if (versions == 0 &&
      !RunOnSite(store,
                 "INSERT INTO site_versions (site, revision, at, by, latitude, longitude, height)"
                 " SELECT ?1, revision, '', 'registration', ?2, ?3, ?4 FROM campaign",
                 old.Id, {old.Latitude, old.Longitude, old.Height}, error)) {
    return false;
  }
  // The entries' new versions copy their latest ones, the place replaced.
  Statement count;
  // Every statement that follows reads campaign.revision, so the count must come first. This one
  // increment covers the site and all of its entries.
  if (!Prepare(store, "UPDATE campaign SET revision = revision + 1", count, error)) return false;
  if (sqlite3_step(count.Handle) != SQLITE_DONE) {
    error = StoreFailure(store, "count the revision");
    return false;
  }
  Release(count);
  // Order matters here. The entries' new versions join on e.latest, so entries.latest is moved
  // only after they are inserted; moved earlier, the join would look for versions at the new
  // revision and copy none. The && chain stops at the first failure, and the caller then abandons
  // the transaction.
  return RunOnSite(store,
                   "UPDATE sites SET latitude = ?2, longitude = ?3, height = ?4 WHERE id = ?1",
                   old.Id, {site.Latitude, site.Longitude, site.Height}, error) &&
         RunOnSite(store,
                   "INSERT INTO site_versions (site, revision, at, by, latitude, longitude, height)"
                   " SELECT ?1, revision, strftime('%Y-%m-%d %H:%M:%S', 'now'), ?2, ?3, ?4, ?5"
                   " FROM campaign",
                   old.Id, {by, site.Latitude, site.Longitude, site.Height}, error) &&
         RunOnSite(store,
                   "INSERT INTO versions (entry, revision, state, observer, latitude, longitude,"
                   " height, contact, time, date, uncertainty, x, y, slot)"
                   " SELECT v.entry, (SELECT revision FROM campaign), v.state, v.observer, ?2, ?3,"
                   " ?4, v.contact, v.time, v.date, v.uncertainty, v.x, v.y, v.slot"
                   " FROM entries e JOIN versions v ON v.entry = e.id AND v.revision = e.latest"
                   " WHERE e.site = ?1",
                   old.Id, {site.Latitude, site.Longitude, site.Height}, error) &&
         RunOnSite(store,
                   "UPDATE entries SET latest = (SELECT revision FROM campaign) WHERE site = ?1",
                   old.Id, {}, error);
}

// Whether two texts of numbers hold the same number (an empty height is 0).
bool SameNumber(const std::string& a, const std::string& b) {
  // An empty text counts as 0, so a blank height and "0" compare equal. A text that does not read
  // makes the result false.
  const std::optional<long double> x = a.empty() ? 0.0L : toolkit::ReadFieldNumber(a, false);
  const std::optional<long double> y = b.empty() ? 0.0L : toolkit::ReadFieldNumber(b, false);
  return x && y && *x == *y;
}

// The problem defaults to empty, for outcomes that carry none.
ChangeResult Outcome(ChangeOutcome outcome, std::int64_t id, FieldProblem problem = {}) {
  ChangeResult result;
  result.Outcome = outcome;
  result.Id = id;
  result.Problem = std::move(problem);
  return result;
}

}  // namespace

bool ReadAllSites(CampaignDesk& desk, std::vector<StoredSite>& sites, std::string& error) {
  // The list is cleared even on failure, so the caller never sees the sites of an earlier call.
  sites.clear();
  std::lock_guard<std::mutex> lock(desk.Lock);
  Statement read;
  if (!Prepare(desk.Store, std::string(SiteColumns) + " ORDER BY id", read, error)) return false;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(read.Handle)) == SQLITE_ROW) sites.push_back(SiteOfRow(read));
  if (step == SQLITE_DONE) return true;
  error = StoreFailure(desk.Store, "read the sites");
  return false;
}

bool FindSiteOfId(CampaignDesk& desk, std::int64_t siteId, std::optional<StoredSite>& site,
                  std::string& error) {
  std::lock_guard<std::mutex> lock(desk.Lock);
  return FindById(desk.Store, siteId, site, error);
}

bool ReadSiteHistory(CampaignDesk& desk, std::int64_t siteId, std::vector<SiteVersion>& versions,
                     std::string& error) {
  versions.clear();
  std::lock_guard<std::mutex> lock(desk.Lock);
  Statement read;
  // Ordering by rowid gives insertion order, so a kept registration version comes before the
  // corrections.
  if (!Prepare(desk.Store,
               "SELECT revision, at, by, latitude, longitude, height FROM site_versions"
               " WHERE site = ?1 ORDER BY rowid",
               read, error)) {
    return false;
  }
  if (sqlite3_bind_int64(read.Handle, 1, siteId) != SQLITE_OK) {
    error = StoreFailure(desk.Store, "bind");
    return false;
  }
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(read.Handle)) == SQLITE_ROW) {
    versions.push_back({.Revision = sqlite3_column_int64(read.Handle, 0),
                        .At = ColumnText(read, 1),
                        .By = ColumnText(read, 2),
                        .Latitude = ColumnText(read, 3),
                        .Longitude = ColumnText(read, 4),
                        .Height = ColumnText(read, 5)});
  }
  if (step == SQLITE_DONE) return true;
  error = StoreFailure(desk.Store, "read the site's versions");
  return false;
}

ChangeResult CorrectSite(CampaignDesk& desk, std::int64_t siteId, StoredSite given,
                         std::string_view by) {
  std::lock_guard<std::mutex> lock(desk.Lock);
  std::optional<StoredSite> old;
  std::string error;
  // The id is not yet known to exist, so this failure reports id 0.
  if (!FindById(desk.Store, siteId, old, error))
    return Outcome(ChangeOutcome::Failed, 0, {error, ""});
  if (!old) return Outcome(ChangeOutcome::Missing, siteId);
  // An empty Observer means the site's own name. Any other name is refused before the place is
  // checked.
  if (!given.Observer.empty() && given.Observer != old->Observer) {
    return Outcome(ChangeOutcome::Invalid, siteId,
                   {"a site's name is its identity and stays: register a new site for another "
                    "name",
                    "observer"});
  }
  given.Observer = old->Observer;
  given.Id = siteId;
  FieldProblem problem;
  // CheckSite sees given with the stored name and id. The texts written later are given's fields
  // as they stand after this call; the test shows them trimmed.
  if (!CheckSite(desk.Transit, given, problem)) {
    return Outcome(ChangeOutcome::Invalid, siteId, problem);
  }
  // The comparison is numeric, so "2" against "2.0" writes nothing and returns Same with Committed
  // left false.
  if (SameNumber(old->Latitude, given.Latitude) && SameNumber(old->Longitude, given.Longitude) &&
      SameNumber(old->Height, given.Height)) {
    return Outcome(ChangeOutcome::Same, siteId);
  }
  if (!BeginChange(desk.Store, error)) return Outcome(ChangeOutcome::Failed, siteId, {error, ""});
  if (!WriteCorrection(desk.Store, *old, given, by, error)) {
    // Any failed statement abandons the transaction, so no part of the correction stays.
    AbandonChange(desk.Store);
    return Outcome(ChangeOutcome::Failed, siteId, {error, ""});
  }
  if (!CommitChange(desk.Store, error)) return Outcome(ChangeOutcome::Failed, siteId, {error, ""});
  // desk.Revision advances only after a successful commit, matching the single increment in the
  // store.
  ++desk.Revision;
  // Same with Committed true tells a written correction apart from an unchanged place.
  ChangeResult result = Outcome(ChangeOutcome::Same, siteId);
  result.Committed = true;
  return result;
}

ChangeResult ReissueSiteKey(CampaignDesk& desk, std::int64_t siteId) {
  // The key is made before the lock is taken. Only SecretHash of it is stored, as a blob.
  const std::string key = NewSecret();
  std::lock_guard<std::mutex> lock(desk.Lock);
  std::optional<StoredSite> site;
  std::string error;
  if (!FindById(desk.Store, siteId, site, error))
    return Outcome(ChangeOutcome::Failed, 0, {error, ""});
  if (!site) return Outcome(ChangeOutcome::Missing, siteId);
  if (!BeginChange(desk.Store, error)) return Outcome(ChangeOutcome::Failed, siteId, {error, ""});
  const std::string hash = SecretHash(key);
  Statement update;
  const bool written =
      Prepare(desk.Store, "UPDATE sites SET key_hash = ?2 WHERE id = ?1", update, error) &&
      sqlite3_bind_int64(update.Handle, 1, siteId) == SQLITE_OK &&
      sqlite3_bind_blob(update.Handle, 2, hash.data(), static_cast<int>(hash.size()),
                        SQLITE_TRANSIENT) == SQLITE_OK &&
      sqlite3_step(update.Handle) == SQLITE_DONE;
  Release(update);
  if (!written) {
    // Prepare may already have filled error; otherwise the store's own message is used.
    if (error.empty()) error = StoreFailure(desk.Store, "write the site's key");
    AbandonChange(desk.Store);
    return Outcome(ChangeOutcome::Failed, siteId, {error, ""});
  }
  if (!CommitChange(desk.Store, error)) return Outcome(ChangeOutcome::Failed, siteId, {error, ""});
  // desk.Revision stays as it is. Key is the only place where the plain key leaves this function.
  ChangeResult result = Outcome(ChangeOutcome::Same, siteId);
  result.Key = key;
  return result;
}

// Every site with that id is dropped, and the others keep their order.
std::vector<StoredSite> OtherSites(const std::vector<StoredSite>& sites, std::int64_t siteId) {
  std::vector<StoredSite> others;
  for (const StoredSite& site : sites) {
    if (site.Id != siteId) others.push_back(site);
  }
  return others;
}

}  // namespace server
