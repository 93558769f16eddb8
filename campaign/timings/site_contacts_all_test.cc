#include "campaign/timings/site_contacts_all.h"

#include <bit>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "almanac/transit_search.h"

namespace campaign {

namespace TRANSIT_TEST_FILE {

// One thread for each SitesPerThread sites (2,048), at least one, at most
// four and the processors reported; none reported is one.
TEST(AllSiteContactsTest, SharesTheSitesAmongAFewThreads) {
  struct Case {
    std::size_t Sites;
    unsigned Processors;
    unsigned Threads;
  };
  const Case cases[] = {{0, 8, 1},     {1, 8, 1},     {2047, 8, 1},  {4095, 8, 1}, {4096, 8, 2},
                        {25000, 8, 4}, {25000, 3, 3}, {25000, 1, 1}, {25000, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Sites << " sites, " << c.Processors << " processors");
    EXPECT_EQ(ContactThreadsFor(c.Sites, c.Processors), c.Threads);
  }
}

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Shared among threads or not, every site's contacts are those that
// FastSiteContacts gives it alone, to the bit: 4,500 sites (two threads
// where the machine has two processors) over the Pacific, Asia and
// Australia, some of which see only part of the transit or none, at a
// scale beside 1, and no sites at all.
TEST(AllSiteContactsTest, EachSiteHasItsOwnContactsToTheBit) {
  almanac::TransitEvent event{};
  ASSERT_TRUE(almanac::TransitOnDate(almanac::Planet::Venus, {2012, 6, 6}, event));
  const almanac::ContactGeometry geometry = almanac::MakeContactGeometry(event);
  std::vector<almanac::Site> sites;
  for (int i = 0; i < 4500; ++i) {
    sites.push_back({.LatitudeDeg = -60.0 + (i % 97) * 1.3,
                     .LongitudeDeg = 60.0 + (i % 89) * 2.7,
                     .DistanceRe = 1.0,
                     .HeightMetres = static_cast<double>(i % 7) * 200.0});
  }
  const double scale = 1.0123;
  const std::vector<almanac::SiteContacts> all = AllSiteContacts(geometry, sites, scale);
  ASSERT_EQ(all.size(), sites.size());
  std::size_t crossing = 0;
  for (std::size_t i = 0; i < sites.size(); ++i) {
    const almanac::SiteContacts alone = almanac::FastSiteContacts(geometry, sites[i], scale);
    ASSERT_EQ(all[i].Crosses, alone.Crosses) << "site " << i;
    crossing += alone.Crosses ? 1 : 0;
    for (std::size_t e = 0; e < alone.Events.size(); ++e) {
      const almanac::SiteEvent& a = all[i].Events[e];
      const almanac::SiteEvent& b = alone.Events[e];
      ASSERT_EQ(a.Exists, b.Exists) << "site " << i << " event " << e;
      ASSERT_EQ(a.Visible, b.Visible) << "site " << i << " event " << e;
      ASSERT_TRUE(SameBits(a.UtMjd, b.UtMjd) && SameBits(a.SunAltitudeDeg, b.SunAltitudeDeg) &&
                  SameBits(a.PositionAngleDeg, b.PositionAngleDeg) &&
                  SameBits(a.ZenithAngleDeg, b.ZenithAngleDeg))
          << "site " << i << " event " << e;
    }
  }
  EXPECT_GT(crossing, sites.size() / 2);
  EXPECT_TRUE(AllSiteContacts(geometry, {}, scale).empty());
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
