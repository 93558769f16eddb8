#include "server/organiser_filter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/url_encoded.h"

namespace server {

namespace TRANSIT_TEST_FILE {

StoredEntry Timing(std::int64_t id, std::string observer, std::int64_t contact, std::string time) {
  return {.Id = id,
          .Fields = {.Observer = std::move(observer),
                     .Latitude = "47",
                     .Longitude = "15",
                     .Height = "",
                     .Contact = std::string(ContactChoices[contact]),
                     .Time = std::move(time),
                     .Date = "",
                     .Uncertainty = "",
                     .X = "",
                     .Y = ""},
          .Slot = contact,
          .State = EntryState::Active,
          .Revision = id};
}

// Six entries of four sites, with the verdicts and reasons a campaign
// gives them.
struct Fixture {
  LiveResult Shown;
  std::vector<std::string> Reasons;
  Fixture() {
    Shown.All = {Timing(1, "BG Graz", 1, "05:40:10"),  Timing(2, "Anna", 0, "05:20:41"),
                 Timing(3, "BRG Graz", 1, "05:40:02"), Timing(4, "Leiden", 3, "11:07:48"),
                 Timing(5, "Anna", 1, "05:39:59"),     Timing(6, "bg graz", 0, "05:21:00")};
    const auto verdict = [](std::int64_t id, std::string status, std::optional<long double> r) {
      return EntryVerdict{.EntryId = id, .Status = std::move(status), .Residual = r};
    };
    Shown.Verdicts = {verdict(1, "used", -2.5L),
                      verdict(2, "rejected: 9.1 sigma", 40.0L),
                      verdict(3, "rejected by the organiser", {}),
                      verdict(4, "not seen: Sun down", {}),
                      verdict(5, "used", 0.5L),
                      verdict(6, "used", -7.0L)};
    Reasons = {"", "", "Clock an hour off", "", "", ""};
  }
};

// The choices of a query's parameters.
OrganiserQuery Q(const std::vector<HttpField>& params) { return QueryOfParams(params); }

std::vector<std::int64_t> Ids(const Fixture& f, const OrganiserQuery& query) {
  std::vector<std::int64_t> ids;
  for (const std::size_t i : SelectedEntries(CampaignKind::Timings, f.Shown, f.Reasons, query)) {
    ids.push_back(f.Shown.All[i].Id);
  }
  return ids;
}

TEST(OrganiserFilter, ChoosesAndOrdersTheEntries) {
  const Fixture f;
  struct Case {
    OrganiserQuery Query;
    std::vector<std::int64_t> Ids;
  };
  const std::vector<Case> cases = {
      {Q({}), {1, 2, 3, 4, 5, 6}},
      {Q({{"status", "used"}}), {1, 5, 6}},
      // "rejected" is the reduction's, apart from the organiser's.
      {Q({{"status", "rejected"}}), {2}},
      {Q({{"status", "rejected by the organiser"}}), {3}},
      {Q({{"contact", "II"}}), {1, 3, 5}},
      {Q({{"site", "GRAZ"}}), {1, 3, 6}},
      {Q({{"status", "used"}, {"contact", "II"}, {"site", "graz"}}), {1}},
      // The reason's words are looked for in the status and in the
      // organiser's reason.
      {Q({{"reason", "sigma"}}), {2}},
      {Q({{"reason", "hour"}}), {3}},
      {Q({{"reason", "sun down"}}), {4}},
      // The largest residual first, none last in their order.
      {Q({{"sort", "residual"}}), {2, 6, 1, 5, 3, 4}},
      // By name in any case, then as written.
      {Q({{"sort", "site"}}), {2, 5, 1, 6, 3, 4}},
      {Q({{"sort", "contact"}}), {2, 6, 5, 3, 1, 4}},
      {Q({{"sort", "time"}}), {2, 6, 5, 3, 1, 4}},
      {Q({{"status", "used"}, {"sort", "residual"}}), {6, 1, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ids(f, c.Query), c.Ids) << QueryText(c.Query);
  }
  // Positions have no contact: the choice is passed over.
  EXPECT_EQ(
      SelectedEntries(CampaignKind::Positions, f.Shown, f.Reasons, Q({{"contact", "IV"}})).size(),
      6u);
}

TEST(OrganiserFilter, ReadsTheQueryAndWritesItBack) {
  const std::vector<HttpField> params = {{"status", "rejected"},  {"contact", "II"},
                                         {"reason", " an hour "}, {"site", "BG Graz & Co"},
                                         {"sort", "residual"},    {"status", "used"}};
  const OrganiserQuery query = QueryOfParams(params);
  EXPECT_EQ(query.Status, "rejected");  // the first of a name
  EXPECT_EQ(query.Contact, "II");
  EXPECT_EQ(query.Reason, "an hour");
  EXPECT_EQ(query.Site, "BG Graz & Co");
  EXPECT_EQ(query.Sort, "residual");
  EXPECT_EQ(QueryText(query),
            "?status=rejected&contact=II&reason=an%20hour&site=BG%20Graz%20%26%20Co&sort=residual");
  // Choices that are none of the form's are all, by id.
  const OrganiserQuery none =
      QueryOfParams({{"status", "lost"}, {"contact", "V"}, {"sort", "id; DROP"}});
  EXPECT_EQ(QueryText(none), "");
  // The text written reads back as the choices.
  std::vector<HttpField> again;
  AppendUrlEncoded(QueryText(query).substr(1), again);
  const OrganiserQuery read = QueryOfParams(again);
  EXPECT_EQ(QueryText(read), QueryText(query));
  EXPECT_EQ(QueryOfParamsText(again), QueryText(query));
  // A form's empty choices, and choices out of order, are not the text.
  EXPECT_EQ(QueryOfParamsText({{"status", "used"}, {"contact", ""}}), "?status=used&contact=");
  EXPECT_EQ(QueryText(QueryOfParams({{"status", "used"}, {"contact", ""}})), "?status=used");
}

TEST(OrganiserFilter, ChoosesTheSitesByName) {
  const auto site = [](std::int64_t id, std::string name) {
    return SiteRow{.Site = {.Id = id,
                            .Observer = std::move(name),
                            .Latitude = "1",
                            .Longitude = "2",
                            .Height = ""},
                   .Given = 0,
                   .InForce = 0,
                   .Pending = false};
  };
  const std::vector<SiteRow> sites = {site(1, "Zagreb"), site(2, "BG Graz"), site(3, "Anna")};
  EXPECT_EQ(SelectedSites(sites, Q({})), (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(SelectedSites(sites, Q({{"sort", "site"}})), (std::vector<std::size_t>{2, 1, 0}));
  EXPECT_EQ(SelectedSites(sites, Q({{"site", "gr"}})), (std::vector<std::size_t>{0, 1}));
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace server
