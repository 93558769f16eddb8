/*
 * Turns an organiser's GET parameters into an OrganiserQuery, writes a query back as URL text, and
 * picks and orders the rows of the entries and sites tables. A status, contact or order that is
 * none of the offered choices becomes "", and free words are cut and trimmed. QueryText writes the
 * non-empty choices in a fixed order, so its text reads back as the same query. SelectedEntries
 * and SelectedSites filter indexes and then stable-sort them, so rows with equal keys stay in
 * index order.
 */
#include "server/organiser_filter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "server/url_encoded.h"
#include "toolkit/blank_text.h"
#include "toolkit/table_columns.h"

namespace server {

namespace {

// Returns the matching choice itself, or "" when given is none of them, so anything outside the
// form's options means all.
template <std::size_t N>
std::string Choice(std::string_view given, const std::array<std::string_view, N>& choices) {
  for (const std::string_view choice : choices) {
    if (given == choice) return std::string(choice);
  }
  return "";
}

std::string Words(std::string_view given) {
  // Cuts to MaxQueryBytes before trimming, so a longer search keeps only its first 400 bytes, less
  // blanks at either end.
  return std::string(toolkit::TrimBlanks(given.substr(0, MaxQueryBytes)));
}

// Whether text holds words, A to Z in any case; "" is in every text.
bool Holds(std::string_view text, const std::string& lowerWords) {
  return lowerWords.empty() || toolkit::LowercaseAscii(text).find(lowerWords) != std::string::npos;
}

// The residual's size, -1 for none: none sorts after every residual.
long double ResidualSize(const EntryVerdict& verdict) {
  return verdict.Residual ? std::fabs(*verdict.Residual) : -1.0L;
}

// A name's place in the order: A to Z in any case, then as written.
std::pair<std::string, std::string> NameKey(const std::string& name) {
  return {toolkit::LowercaseAscii(name), name};
}

}  // namespace

OrganiserQuery QueryOfParams(const std::vector<HttpField>& params) {
  const auto value = [&params](std::string_view name) {
    for (const HttpField& field : params) {
      // The first field of a name wins: status=rejected&status=used gives rejected.
      if (field.Name == name) return std::string(toolkit::TrimBlanks(field.Value));
    }
    return std::string();
  };
  return {.Status = Choice(value("status"), StatusKinds),
          .Contact = Choice(value("contact"), ContactChoices),
          .Reason = Words(value("reason")),
          .Site = Words(value("site")),
          .Sort = Choice(value("sort"), SortChoices)};
}

std::string QueryText(const OrganiserQuery& query) {
  std::string text;
  const auto add = [&text](std::string_view name, const std::string& value) {
    if (value.empty()) return;
    // Only non-empty choices are written, '?' before the first and '&' before the rest; Status
    // "used" with Sort "time" alone gives ?status=used&sort=time.
    text += (text.empty() ? "?" : "&") + std::string(name) + "=" + UrlEncoded(value);
  };
  add("status", query.Status);
  add("contact", query.Contact);
  add("reason", query.Reason);
  add("site", query.Site);
  add("sort", query.Sort);
  return text;
}

std::string QueryOfParamsText(const std::vector<HttpField>& params) {
  std::string text;
  for (const HttpField& field : params) {
    // Unlike QueryText, every field is written as it came, empty values and repeats included, in
    // their order.
    text += (text.empty() ? "?" : "&") + UrlEncoded(field.Name) + "=" + UrlEncoded(field.Value);
  }
  return text;
}

// With no ':' find gives npos and the whole status is kept, so "rejected by the organiser" never
// matches the kind "rejected".
std::string_view StatusKind(std::string_view status) { return status.substr(0, status.find(':')); }

std::vector<std::size_t> SelectedEntries(CampaignKind kind, const LiveResult& shown,
                                         const std::vector<std::string>& reasons,
                                         const OrganiserQuery& query) {
  const std::string site = toolkit::LowercaseAscii(query.Site);
  const std::string reason = toolkit::LowercaseAscii(query.Reason);
  // An index past Verdicts gets this empty verdict: empty status and no residual.
  const EntryVerdict none{};
  const auto verdictOf = [&](std::size_t i) -> const EntryVerdict& {
    return i < shown.Verdicts.size() ? shown.Verdicts[i] : none;
  };
  const auto reasonOf = [&](std::size_t i) { return i < reasons.size() ? reasons[i] : ""; };
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < shown.All.size(); ++i) {
    const StoredEntry& entry = shown.All[i];
    const std::string& status = verdictOf(i).Status;
    // Positions have no contact: the choice is the timings' alone.
    const bool contact =
        query.Contact.empty() || kind != CampaignKind::Timings ||
        (entry.Slot == std::find(ContactChoices.begin(), ContactChoices.end(), query.Contact) -
                           ContactChoices.begin());
    // Contact is compared by position: Slot must equal the choice's index in ContactChoices, so
    // "II" keeps Slot 1. An empty reason passes every entry through the status test.
    if ((query.Status.empty() || StatusKind(status) == query.Status) && contact &&
        Holds(entry.Fields.Observer, site) &&
        (Holds(status, reason) || (!reason.empty() && Holds(reasonOf(i), reason)))) {
      kept.push_back(i);
    }
  }
  const auto by = [&](auto key) {
    // Stable, so equal keys keep shown.All order; a Sort of "" or "entry" leaves that order as it
    // is.
    std::stable_sort(kept.begin(), kept.end(),
                     [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
  };
  const auto& all = shown.All;
  // For "residual" the key is the negated size, so the largest comes first and none's -1 becomes
  // 1, after all: residuals -2.5, 40, none, 0.5 give keys -2.5, -40, 1, -0.5 and the order 40,
  // -2.5, 0.5, none.
  if (query.Sort == "site") {
    by([&](std::size_t i) { return NameKey(all[i].Fields.Observer); });
  } else if (query.Sort == "contact") {
    by([&](std::size_t i) {
      return std::tuple(all[i].Slot, all[i].Fields.Date, all[i].Fields.Time);
    });
  } else if (query.Sort == "time") {
    by([&](std::size_t i) { return std::pair(all[i].Fields.Date, all[i].Fields.Time); });
  } else if (query.Sort == "residual") {
    by([&](std::size_t i) { return -ResidualSize(verdictOf(i)); });
  } else if (query.Sort == "status") {
    by([&](std::size_t i) { return verdictOf(i).Status; });
  }
  return kept;
}

std::vector<std::size_t> SelectedSites(const std::vector<SiteRow>& sites,
                                       const OrganiserQuery& query) {
  const std::string words = toolkit::LowercaseAscii(query.Site);
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < sites.size(); ++i) {
    if (Holds(sites[i].Site.Observer, words)) kept.push_back(i);
  }
  if (query.Sort == "site") {
    // Only "site" reorders the sites; every other order leaves them by index.
    std::stable_sort(kept.begin(), kept.end(), [&sites](std::size_t a, std::size_t b) {
      return NameKey(sites[a].Site.Observer) < NameKey(sites[b].Site.Observer);
    });
  }
  return kept;
}

}  // namespace server
